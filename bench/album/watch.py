#!/usr/bin/env python3
"""Watches one run of the saver playing an album (bench/album/run.sh): samples two patches of the
screen beside the photographs' numbers, one on each half of the photograph, and the resident
memory of the saver's process, until every photograph has been seen or the show has had time for
all of them.

    watch.py <display> <program file name> <wine prefix> <colours json> <launch time> <timeout>
             <screen WxH> [<pid of the program's runner> [<screenshot when one was missed>]]

Each photograph has a pair of colours of its own, its left half's and its right half's (the
colours json lists the pairs, in the album's order). A photograph counts as shown when both
patches have its colours at full brightness (outside the fades); the first photograph appears
when they first take its colours at any brightness. The patches are placed in proportion to the
screen. Without the runner, a program that never starts is waited for until the timeout; with a
screenshot file, the screen is saved there at the end when a photograph was not seen.
Prints one line of key=value results.
"""
import json
import os
import re
import subprocess
import sys
import time

display, program, prefix, colours_file, launched, timeout, screen = sys.argv[1:8]
runner = sys.argv[8] if len(sys.argv) > 8 else None
screenshot = sys.argv[9] if len(sys.argv) > 9 else None
launched, timeout = float(launched), float(timeout)
colours = json.load(open(colours_file))
width, height = (int(v) for v in screen.split("x"))
# Above the digits, left and right of them, inside the picture whether it is fitted or fills the
# screen: on a 1920 x 1080 screen 160 x 120 pixels from (300, 200) and from (1460, 200). One grab
# of the strip that holds both, so that both come from the same frame.
PATCH_W, PATCH_H = width // 12, height // 9
PATCH_LEFT, PATCH_TOP = width * 5 // 32, height * 5 // 27
STRIP = (width - 2 * PATCH_LEFT, PATCH_H, PATCH_LEFT, PATCH_TOP)
PATCHES = [(PATCH_W, PATCH_H, 0, 0), (PATCH_W, PATCH_H, STRIP[0] - PATCH_W, 0)]
# The loading picture, a square in the middle of the screen.
CENTRE = (64, 64, (width - 64) // 2, (height - 64) // 2)


def find_process():
    """The saver's own process: the one whose program (its first argument, as Wine sets it) is
    the saver, in our prefix; not the loader or the wrappers that start it."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            argv0 = open("/proc/%s/cmdline" % pid, "rb").read().split(b"\0")[0].decode(errors="replace")
            environ = open("/proc/%s/environ" % pid, "rb").read().decode(errors="replace")
        except OSError:
            continue
        if re.split(r"[\\/]", argv0)[-1].lower() == program.lower() and ("WINEPREFIX=" + prefix) in environ:
            return pid
    return None


def memory(pid):
    values = {}
    try:
        for line in open("/proc/%s/status" % pid):
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) / 1024.0
    except OSError:
        pass
    return values


def cpu_seconds(pid):
    """User and system time of the process so far (Wine's renderer threads included)."""
    try:
        fields = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


def geometry(w, h, x, y):
    return "%dx%d+%d+%d" % (w, h, x, y)


def sample(area, parts):
    """The mean colour of each part (w, h, x, y within the area) of one grab of the screen's area;
    None when the grab fails."""
    shot = subprocess.run(["import", "-display", display, "-window", "root", "-crop", geometry(*area), "+repage",
                           "miff:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout
    command = ["convert", "-", "-write", "mpr:shot", "+delete"]
    for part in parts:
        command += ["(", "mpr:shot", "-crop", geometry(*part), "+repage", "-scale", "1x1!", ")"]
    out = subprocess.run(command + ["+append", "-depth", "8", "txt:-"], input=shot, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout.decode()
    found = re.findall(r"^\d+,0: \((\d+(?:\.\d+)?),(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)", out, re.M)
    return [tuple(float(v) for v in m) for m in found] if len(found) == len(parts) else None


def brightness(c):
    return max(c)


def matches(c, expected, full):
    """Whether colour c is the expected one: its direction (hue and saturation) always, and at
    full brightness when `full`."""
    scale = brightness(c) / max(brightness(expected), 1)
    if scale < 0.15:
        return False
    if any(abs(c[i] / scale - expected[i]) > 14 for i in range(3)):
        return False
    return not full or scale > 0.9


def shows(patches, photograph, full):
    """Whether the patches show the photograph's pair of colours (at full brightness when `full`)."""
    return all(matches(c, expected, full) for c, expected in zip(patches, photograph))


pid = None
deadline = launched + timeout
while pid is None and time.time() < deadline:
    pid = find_process()
    if pid is None and runner is not None and not os.path.exists("/proc/%s" % runner):
        break  # the program ended without its process ever being seen
    time.sleep(0.2)
if pid is None:
    print("result=no-process")
    sys.exit(1)

loading = first = None
loading_cpu = first_cpu = None
before_cpu = None  # the CPU time as the last grab that did not show the first photograph began
seen, peak, rss = set(), 0.0, 0.0
last_shown = time.time()
while time.time() < deadline:
    m = memory(pid)
    if not m:
        pid = find_process()
        if pid is None:
            break  # the process ended
        continue
    peak, rss = max(peak, m.get("VmHWM", 0.0)), m.get("VmRSS", 0.0)
    # The time and the process's CPU time as a grab begins: what the grab sees was on the screen by
    # then. Read after it, they would count the frames the saver draws while the screen is grabbed
    # (at 3840 x 2160 Wine's software renderer takes about 6 CPU seconds a second).
    now, now_cpu = time.time(), cpu_seconds(pid)
    c = sample(STRIP, PATCHES)
    if c is None:
        continue
    if first is None and shows(c, colours[0], False):
        first = now - launched
        first_cpu = now_cpu
    elif first is None and loading is not None:
        before_cpu = now_cpu
    if loading is None and first is None:
        # The loading picture is the saver's first frame.
        at, at_cpu = time.time(), cpu_seconds(pid)
        centre = sample(CENTRE, [(CENTRE[0], CENTRE[1], 0, 0)])
        if centre and brightness(centre[0]) > 20:
            loading = at - launched
            loading_cpu = at_cpu
    for k, expected in enumerate(colours):
        if k not in seen and shows(c, expected, True):
            seen.add(k)
            last_shown = now
    if len(seen) == len(colours):
        break
    # Every slide shows within 4 s of the one before: 12 s without a new one is the end of a cycle.
    if first is not None and now - last_shown > 12 and now - launched > first + 4 * len(colours) + 12:
        break
m = memory(pid) if pid is not None else {}
peak = max(peak, m.get("VmHWM", 0.0))
if screenshot and len(seen) < len(colours):
    subprocess.run(["import", "-display", display, "-window", "root", screenshot], stderr=subprocess.DEVNULL, timeout=60)
startup_cpu = first_cpu - loading_cpu if first_cpu is not None and loading_cpu is not None else None
# The first photograph appeared between the two grabs: the CPU time up to it is at least this.
startup_cpu_low = before_cpu - loading_cpu if before_cpu is not None and startup_cpu is not None else None
print("result=ok pid=%s startup_cpu=%s startup_cpu_low=%s loading=%s first=%s shown=%d of=%d missing=%s peak_mb=%.1f rss_mb=%.1f" % (
    pid, "%.2f" % startup_cpu if startup_cpu is not None else "none",
    "%.2f" % startup_cpu_low if startup_cpu_low is not None else "none",
    "%.2f" % loading if loading is not None else "none", "%.2f" % first if first is not None else "none",
    len(seen), len(colours), ",".join(str(k + 1) for k in range(len(colours)) if k not in seen) or "none",
    peak, max(rss, m.get("VmRSS", 0.0))))
