#!/usr/bin/env bash
# An album of N phone photographs played by the shipped saver: N generated 12 MP photographs
# (4032 x 3024 JPEGs with a camera's grain, about 3.4 MB each, made here and not kept), one per
# slide with 1 s fades and 2 s shown, written by the content tool, embedded in a copy of the
# saver with `saverctl embed` and run full screen (/s) on a 1920 x 1080 screen under Wine. For
# each N: the peak resident memory of the saver's process, the memory per photograph against its
# texture, the time from the loading picture to the first photograph against the decoding of all
# of them alone (vq_bench_album_decode: the same decoder and bound on a device), whether every
# photograph was seen on the screen (each has a colour of its own and its number) and how many
# slides showed none (their picture refused).
#   bench/album/run.sh [build dir] [album sizes...]     (default: build/win32, 10 30 100)
# Where 32-bit programs cannot run, give build/win64. VQ_ALBUM_SAVER=<.scr> measures another
# build of the saver with the same albums (common_res.dll beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${1:-}" ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "32-bit programs cannot run here: measuring the 64-bit build" >&2
  set -- "$root/build/win64"
fi
build=$(cd "${1:-$root/build/win32}" && pwd); shift || true
sizes=("$@"); [ ${#sizes[@]} -gt 0 ] || sizes=(10 30 100)
saver=${VQ_ALBUM_SAVER:-$build/saver/vorniquel.scr}
photo="$root/build/host/bench/album/vq_album_photo"
tool="$root/build/host/tools/content-tool/content-tool"
saverctl="$build/tests/saver/saverctl/saverctl.exe"
decode="$build/bench/album/vq_bench_album_decode.exe"
for f in "$saver" "$photo" "$tool" "$saverctl" "$decode"; do
  [ -f "$f" ] || { echo "build $f first (tools/build.sh host and the Windows build)" >&2; exit 1; }
done
command -v cjpeg >/dev/null || { echo "cjpeg is missing (tools/setup-debian.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
source "$root/bench/session.sh"
trap 'finish_bench_work "$work"' EXIT
loader=$(wine_loader_for "$saver")
"$root/tests/wine/wine-env.sh" setup "$work/wine" "$loader" -screen 0 1920x1080x24 >/dev/null
source "$work/wine/env"
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

# The photographs: photograph k has a colour of its own (hues a golden angle apart, all equally
# bright) and its number.
largest=0; for n in "${sizes[@]}"; do [ "$n" -gt "$largest" ] && largest=$n; done
mkdir -p "$work/photos"
python3 - "$largest" >"$work/colours.json" <<'PY'
import colorsys, json, sys
print(json.dumps([[round(v * 255) for v in colorsys.hsv_to_rgb((k * 0.618034) % 1.0, 0.7, 0.8)]
                  for k in range(int(sys.argv[1]))]))
PY
python3 -c "import json,sys; [print(k + 1, *c) for k, c in enumerate(json.load(open(sys.argv[1])))]" "$work/colours.json" |
  while read -r k r g b; do
    "$photo" 4032 3024 "$r" "$g" "$b" "$k" 10 | cjpeg -quality 85 >"$work/photos/photo$k.jpg"
  done
echo "photographs: $(ls "$work/photos" | wc -l), $(du -sm "$work/photos" | cut -f1) MB"

export VQ_TIMEOUT=${VQ_TIMEOUT:-3600}
results=()
for n in "${sizes[@]}"; do
  run="$work/album-$n"; mkdir -p "$run"
  python3 - "$n" >"$run/album.json" <<'PY'
import json, sys
n = int(sys.argv[1])
print(json.dumps({"slides": [{"name": "Photograph %d" % k, "fade_in": 1, "display": 2, "fade_out": 1,
                              "layer": {"class": "DS_2D_Light", "picture": {"file": "photo%d.jpg" % k}}}
                             for k in range(1, n + 1)]}, indent=1))
PY
  "$tool" "$run/album.json" "$run/album.doc" -I "$work/photos" >/dev/null
  python3 -c "import json,sys; json.dump(json.load(open(sys.argv[1]))[:int(sys.argv[2])], open(sys.argv[3], 'w'))" \
    "$work/colours.json" "$n" "$run/colours.json"
  cp "$(dirname "$saver")/common_res.dll" "$run/"
  "$root/tests/wine/wine-env.sh" run "$work/wine" "$saverctl" embed "$(winpath "$saver")" "$(winpath "$run/album.doc")" \
    "$(winpath "$run/album-$n.scr")" >"$run/embed.log" 2>&1 || { cat "$run/embed.log" >&2; exit 1; }
  echo "album of $n: document $(( $(stat -c %s "$run/album.doc") / 1048576 )) MB"

  # The decoding alone, on a device of the same build, with the bound of a 1920 x 1080 screen.
  photos=(); for k in $(seq "$n"); do photos+=("$(winpath "$work/photos/photo$k.jpg")"); done
  "$root/tests/wine/wine-env.sh" run "$work/wine" "$decode" 1920 "${photos[@]}" >"$run/decode.log" 2>&1 || true
  decoded=$(grep '^decoded' "$run/decode.log" || echo "decoded failed")
  echo "  $decoded"

  # The saver, full screen, until every photograph has been seen or a cycle has passed.
  launched=$(date +%s.%N)
  "$root/tests/wine/wine-env.sh" run "$work/wine" "$run/album-$n.scr" /s >"$run/saver.log" 2>&1 &
  runner=$!
  watched=$(python3 "$root/bench/album/watch.py" "$DISPLAY" "album-$n.scr" "$WINEPREFIX" "$run/colours.json" \
    "$launched" $(( 120 + 8 * n )))
  WINEPREFIX="$WINEPREFIX" timeout 30 wineserver -k >/dev/null 2>&1 || true
  wait "$runner" 2>/dev/null || true
  echo "  saver: $watched"
  results+=("n=$n $decoded $watched")
done

python3 - "${results[@]}" <<'PY'
import re, sys
rows = []
for line in sys.argv[1:]:
    v = dict(re.findall(r"(\w+)=(\S+)", line))
    decoded = re.search(r"decoded \d+ photographs: ([\d.]+) s wall, ([\d.]+) s cpu, textures ([\d.]+) MB", line)
    number = lambda key: float(v[key]) if v.get(key, "none") != "none" else None
    rows.append(dict(n=int(v["n"]), peak=number("peak_mb"), shown=v.get("shown"), missing=v.get("missing"),
                     wall=float(decoded.group(1)) if decoded else None, cpu=float(decoded.group(2)) if decoded else None,
                     textures=float(decoded.group(3)) if decoded else None,
                     startup=number("first") - number("loading") if number("first") is not None and number("loading") is not None else None,
                     startup_cpu=number("startup_cpu")))
print()
print("| photographs | peak memory | their textures | memory per photograph over the smallest album | "
      "loading picture to first photograph, wall / CPU | decoding alone, wall / CPU | ratio, wall / CPU | "
      "photographs seen | slides without their photograph |")
print("|---|---|---|---|---|---|---|---|---|")
base = rows[0]
fmt = lambda x, f: f % x if x is not None else "none"
for r in rows:
    per = "-"
    if r["n"] != base["n"] and None not in (r["peak"], base["peak"], r["textures"]):
        each = (r["peak"] - base["peak"]) / (r["n"] - base["n"])
        per = "%.1f MB (%.2f x its texture of %.1f MB)" % (each, each / (r["textures"] / r["n"]), r["textures"] / r["n"])
    ratio = lambda a, b: "%.2f" % (a / b) if a is not None and b else "none"
    print("| %d | %s | %s | %s | %s / %s | %s / %s | %s / %s | %s of %d | %s |" % (
        r["n"], fmt(r["peak"], "%.0f MB"), fmt(r["textures"], "%.0f MB"), per,
        fmt(r["startup"], "%.1f s"), fmt(r["startup_cpu"], "%.1f s"), fmt(r["wall"], "%.1f s"), fmt(r["cpu"], "%.1f s"),
        ratio(r["startup"], r["wall"]), ratio(r["startup_cpu"], r["cpu"]), r["shown"], r["n"],
        "none" if r["missing"] == "none" else r["missing"]))
PY
