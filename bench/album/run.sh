#!/usr/bin/env bash
# Albums of N phone photographs played by the shipped saver on screens of several sizes: N
# generated 12 MP photographs (4032 x 3024 JPEGs with a camera's grain, about 3.4 MB each, made
# here once for the largest album and not kept), one per slide with 1 s fades and 2 s shown,
# written by the content tool, embedded in a copy of the saver with `saverctl embed` and run full
# screen (/s) under Wine, one Xvfb screen of each size. For each screen and album: the texture
# each photograph gets (the scene's pictures share one texture budget), the peak resident memory
# of the saver's process, the memory per photograph (over the album before it on the same screen)
# against the texture its output needs, the time from the loading picture to the first photograph
# against the decoding of all of them alone (vq_bench_album_decode: the same decoder, side and
# budget on a device), and whether every photograph was seen on the screen (each has a pair of
# colours of its own and its number). Then the texture an album of 100, 300 and 1000 such photographs gets on
# each screen, as the saver chooses it.
#   bench/album/run.sh [build dir] [WxH:N,N,... ...]
#     (default: build/win32, 1920x1080:10,30,100,300 2560x1440:10,30,100 3840x2160:10,30,100)
# Where 32-bit programs cannot run, give build/win64. VQ_ALBUM_SAVER=<.scr> measures another
# build of the saver with the same albums (common_res.dll beside it). VQ_ALBUM_KEEP=<dir> keeps
# each run's logs there, and a screenshot of the end of a run where a photograph was not seen.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
form='^[1-9][0-9]*x[1-9][0-9]*:[1-9][0-9]*(,[1-9][0-9]*)*$'
build_dir=""
if [ $# -gt 0 ] && ! [[ $1 =~ $form ]]; then build_dir=$1; shift; fi
if [ -z "$build_dir" ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "32-bit programs cannot run here: measuring the 64-bit build" >&2
  build_dir="$root/build/win64"
fi
build=$(cd "${build_dir:-$root/build/win32}" && pwd)
screens=("$@"); [ ${#screens[@]} -gt 0 ] || screens=(1920x1080:10,30,100,300 2560x1440:10,30,100 3840x2160:10,30,100)
for s in "${screens[@]}"; do
  [[ $s =~ $form ]] || { echo "usage: $0 [build dir] [WxH:N,N,... ...] ($s)" >&2; exit 2; }
done
saver=${VQ_ALBUM_SAVER:-$build/saver/vorniquel.scr}
photo="$root/build/host/bench/album/vq_album_photo"
tool="$root/build/host/tools/content-tool/content-tool"
saverctl="$build/tests/saver/saverctl/saverctl.exe"
saverctl64="$root/build/win64/tests/saver/saverctl/saverctl.exe"
decode="$build/bench/album/vq_bench_album_decode.exe"
for f in "$saver" "$photo" "$tool" "$saverctl" "$decode"; do
  [ -f "$f" ] || { echo "build $f first (tools/build.sh host and the Windows build)" >&2; exit 1; }
done
command -v cjpeg >/dev/null || { echo "cjpeg is missing (tools/setup-debian.sh installs it)" >&2; exit 1; }
keep=${VQ_ALBUM_KEEP:-}
[ -z "$keep" ] || { mkdir -p "$keep" && keep=$(cd "$keep" && pwd); }
work=$(mktemp -d)
source "$root/bench/session.sh"
trap '"$root/tests/wine/wine-env.sh" cleanup "$work/wine64"; finish_bench_work "$work"' EXIT
loader=$(wine_loader_for "$saver")
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
export VQ_TIMEOUT=${VQ_TIMEOUT:-3600}

# The photographs: photograph k has a pair of colours of its own, on its left and right halves (a
# few hues far apart, all equally bright, make enough pairs), and its number. Made once, for the
# largest album.
largest=0
for s in "${screens[@]}"; do
  IFS=, read -ra counts <<<"${s#*:}"
  for n in "${counts[@]}"; do [ "$n" -gt "$largest" ] && largest=$n; done
done
mkdir -p "$work/photos"
python3 - "$largest" >"$work/colours.json" <<'PY'
import colorsys, json, math, sys
n = int(sys.argv[1])
hues = max(2, math.ceil(math.sqrt(n)))
palette = [[round(v * 255) for v in colorsys.hsv_to_rgb(j / hues, 0.7, 0.8)] for j in range(hues)]
print(json.dumps([[palette[k % hues], palette[k // hues]] for k in range(n)]))
PY
python3 -c "import json,sys; [print(k + 1, *c[0], *c[1]) for k, c in enumerate(json.load(open(sys.argv[1])))]" \
  "$work/colours.json" |
  photo="$photo" photos="$work/photos" xargs -P "$(nproc)" -L 1 \
    sh -c '"$photo" 4032 3024 "$1" "$2" "$3" "$4" "$5" "$6" "$0" 10 | cjpeg -quality 85 >"$photos/photo$0.jpg"'
made=$(find "$work/photos" -name '*.jpg' -size +1M | wc -l)
[ "$made" -eq "$largest" ] || { echo "made $made photographs of $largest" >&2; exit 1; }
echo "photographs: $made, $(du -sm "$work/photos" | cut -f1) MB"

# embed <wine environment> <saverctl> <n>: album n's document in its copy of the saver.
embed() {
  "$root/tests/wine/wine-env.sh" run "$1" "$2" embed "$(winpath "$saver")" "$(winpath "$work/album-$3/album.doc")" \
    "$(winpath "$work/album-$3/album-$3.scr")"
}

# The album of n photographs, its document embedded in a copy of the saver: made once, in the Wine
# environment of the first screen that plays it. Fails, after saying why, where it cannot be made.
make_album() {
  local n=$1 run="$work/album-$1"
  [ -f "$run/made" ] && return 0
  [ -f "$run/failed" ] && { cat "$run/failed"; return 1; }
  mkdir -p "$run"
  python3 - "$n" >"$run/album.json" <<'PY'
import json, sys
n = int(sys.argv[1])
print(json.dumps({"slides": [{"name": "Photograph %d" % k, "fade_in": 1, "display": 2, "fade_out": 1,
                              "layer": {"class": "DS_2D_Light", "picture": {"file": "photo%d.jpg" % k}}}
                             for k in range(1, n + 1)]}, indent=1))
PY
  python3 -c "import json,sys; json.dump(json.load(open(sys.argv[1]))[:int(sys.argv[2])], open(sys.argv[3], 'w'))" \
    "$work/colours.json" "$n" "$run/colours.json"
  if ! "$tool" "$run/album.json" "$run/album.doc" -I "$work/photos" >"$run/tool.log" 2>&1; then
    echo "the content tool failed: $(tail -1 "$run/tool.log")" | tee "$run/failed"; return 1
  fi
  cp "$(dirname "$saver")/common_res.dll" "$run/"
  local by=""
  if ! embed "$work/wine" "$saverctl" "$n" >"$run/embed.log" 2>&1; then
    # A 32-bit saverctl cannot embed a document of a gigabyte: it holds the document twice and Wine's
    # EndUpdateResourceW maps the whole new file besides. The 64-bit one writes the same copy.
    if [ -f "$saverctl64" ] && /usr/lib/wine/wine64 --version >/dev/null 2>&1 &&
      { [ -f "$work/wine64/env" ] || "$root/tests/wine/wine-env.sh" setup "$work/wine64" /usr/lib/wine/wine64 >/dev/null; } &&
      embed "$work/wine64" "$saverctl64" "$n" >>"$run/embed.log" 2>&1; then
      by=", embedded by the 64-bit saverctl"
    else
      [ -z "$keep" ] || cp "$run/embed.log" "$keep/embed-$n.log"
      echo "cannot embed: $(grep -v '^ALSA' "$run/embed.log" | grep -m1 .)" | tee "$run/failed"; return 1
    fi
  fi
  rm -f "$run/album.doc"  # the copy of the saver holds it
  echo "album of $n: program $(( $(stat -c %s "$run/album-$n.scr") / 1048576 )) MB$by"
  touch "$run/made"
}

results=()
plans=()
for s in "${screens[@]}"; do
  screen=${s%%:*}; width=${screen%x*}; height=${screen#*x}
  side=$(( width > height ? width : height ))
  IFS=, read -ra counts <<<"${s#*:}"
  "$root/tests/wine/wine-env.sh" setup "$work/wine" "$loader" -screen 0 "${screen}x24" >/dev/null
  source "$work/wine/env"
  echo "screen $screen"
  for n in "${counts[@]}"; do
    run="$work/album-$n"; logs="$work/logs-$screen-$n"; mkdir -p "$logs"

    # The decoding alone, on a device of the same build, for an output of this screen's size.
    photos=(); for k in $(seq "$n"); do photos+=("$(winpath "$work/photos/photo$k.jpg")"); done
    "$root/tests/wine/wine-env.sh" run "$work/wine" "$decode" "$side" "${photos[@]}" >"$logs/decode.log" 2>&1 || true
    decoded=$(grep -E '^(output|scene side|decoded) ' "$logs/decode.log" | tr '\n' ' ' || true)
    [ -n "$decoded" ] || decoded="decoding failed"
    echo "  album of $n: $(grep '^scene side' "$logs/decode.log" || echo "decoding failed")"

    # The saver, full screen, until every photograph has been seen or a cycle has passed.
    if album=$(make_album "$n"); then
      [ -z "$album" ] || echo "  $album"
      launched=$(date +%s.%N)
      "$root/tests/wine/wine-env.sh" run "$work/wine" "$run/album-$n.scr" /s >"$logs/saver.log" 2>&1 &
      runner=$!
      watched=$(python3 "$root/bench/album/watch.py" "$DISPLAY" "album-$n.scr" "$WINEPREFIX" "$run/colours.json" \
        "$launched" $(( 120 + 8 * n )) "$screen" "$runner" "$logs/missed.png" || true)
      WINEPREFIX="$WINEPREFIX" timeout 30 wineserver -k >/dev/null 2>&1 || true
      wait "$runner" 2>/dev/null || true
    else
      watched="result=not-run why=$(echo "$album" | tr -s ' =' '__')"
    fi
    echo "  saver: $watched"
    [ -z "$keep" ] || cp -r "$logs" "$keep/"
    results+=("screen=$screen n=$n $decoded $watched")
  done
  # What an album of any length gets on this screen (nothing decoded).
  for n in 100 300 1000; do
    plans+=("screen=$screen n=$n $("$root/tests/wine/wine-env.sh" run "$work/wine" "$decode" "$side" --plan "$n" \
      "$(winpath "$work/photos/photo1.jpg")" 2>&1 | grep -E '^(output|scene side) ' | tr '\n' ' ' || true)")
  done
  "$root/tests/wine/wine-env.sh" cleanup "$work/wine"
done

python3 - "${#results[@]}" "${results[@]}" "${plans[@]}" <<'PY'
import re, sys
count = int(sys.argv[1])
lines, plans = sys.argv[2:2 + count], sys.argv[2 + count:]
texture = r"texture (\d+) x (\d+) \(([\d.]+) MB\)"

def number(v, key):
    return float(v[key]) if v.get(key, "none") not in ("none", "") else None

def ratio(a, b):
    return "%.2f" % (a / b) if a is not None and b else "none"

def fmt(x, f):
    return f % x if x is not None else "none"

rows = []
for line in lines:
    v = dict(re.findall(r"(\w+)=(\S+)", line))
    decoded = re.search(r"decoded \d+ photographs: ([\d.]+) s wall, ([\d.]+) s cpu .*?, each (\d+) x (\d+)", line)
    output = re.search(r"output (\d+): " + texture, line)
    scene = re.search(r"scene side (\d+) for \d+ photographs: " + texture, line)
    r = dict(screen=v["screen"], n=int(v["n"]), peak=number(v, "peak_mb"), shown=v.get("shown"),
             missing=v.get("missing"), result=v.get("result"), why=v.get("why"),
             wall=float(decoded.group(1)) if decoded else None, cpu=float(decoded.group(2)) if decoded else None,
             startup_cpu=number(v, "startup_cpu"))
    first, loading = number(v, "first"), number(v, "loading")
    r["startup"] = first - loading if first is not None and loading is not None else None
    r["needed"] = float(output.group(4)) if output else None
    r["output_side"] = int(output.group(1)) if output else None
    r["side"] = int(scene.group(1)) if scene else None
    if decoded:  # the textures as decoded
        w, h = int(decoded.group(3)), int(decoded.group(4))
        r["texture"] = (w, h, w * h * 4 / 1048576.0)
    elif scene:  # as chosen, where the decoding failed
        r["texture"] = (int(scene.group(2)), int(scene.group(3)), float(scene.group(4)))
    else:
        r["texture"] = None
    rows.append(r)

print()
print("| screen | photographs | shown | texture of each photograph | peak memory | memory per photograph "
      "| its output's texture | ratio | loading picture to first photograph, wall / CPU "
      "| decoding alone, wall / CPU | ratio, wall / CPU |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
previous = {}
for r in rows:
    t = r["texture"]
    tex = "none"
    if t:
        tex = "%d x %d, %.1f MB" % t
        if r["side"] is not None and r["output_side"] is not None and r["side"] < r["output_side"]:
            tex += " (shared budget: side %d)" % r["side"]
    if r["result"] == "ok":
        shown = "%s of %d" % (r["shown"], r["n"])
        if r["missing"] not in (None, "none"):
            shown += " (not seen: %s)" % r["missing"]
    else:
        shown = "not run: %s" % (r["why"] or r["result"]).replace("_", " ")
    per, per_ratio = "-", "-"
    before = previous.get(r["screen"])
    if before and None not in (r["peak"], before["peak"]):
        each = (r["peak"] - before["peak"]) / (r["n"] - before["n"])
        per, per_ratio = "%.1f MB over %d" % (each, before["n"]), ratio(each, r["needed"])
    if r["peak"] is not None:
        previous[r["screen"]] = r
    print("| %s | %d | %s | %s | %s | %s | %s | %s | %s / %s | %s / %s | %s / %s |" % (
        r["screen"], r["n"], shown, tex, fmt(r["peak"], "%.0f MB"), per, fmt(r["needed"], "%.1f MB"), per_ratio,
        fmt(r["startup"], "%.1f s"), fmt(r["startup_cpu"], "%.1f s"), fmt(r["wall"], "%.1f s"), fmt(r["cpu"], "%.1f s"),
        ratio(r["startup"], r["wall"]), ratio(r["startup_cpu"], r["cpu"])))

print()
print("What an album gets (the side chosen for the scene's budget, and each photograph's texture):")
for line in plans:
    v = dict(re.findall(r"(\w+)=(\S+)", line))
    scene = re.search(r"scene side (\d+) for \d+ photographs: " + texture, line)
    print("  %s, %s photographs: %s" % (v["screen"], v["n"], "side %s, %s x %s, %s MB" % scene.groups() if scene else "none"))
PY
