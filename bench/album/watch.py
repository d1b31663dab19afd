#!/usr/bin/env python3
"""Watches one run of the saver playing an album (bench/album/run.sh): samples a patch of the
screen beside the photographs' numbers and the resident memory of the saver's process, until
every photograph has been seen or the show has had time for all of them.

    watch.py <display> <program file name> <wine prefix> <colours json> <launch time> <timeout>

A photograph counts as shown when the patch has its colour at full brightness (outside the
fades); the first photograph appears when the patch first takes its colour at any brightness.
Prints one line of key=value results.
"""
import json
import os
import re
import subprocess
import sys
import time

display, program, prefix, colours_file, launched, timeout = sys.argv[1:7]
launched, timeout = float(launched), float(timeout)
colours = json.load(open(colours_file))
# Left of and above the digits, inside the picture whether it is fitted or fills the screen.
PATCH = "160x120+300+200"
CENTRE = "64x64+928+508"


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


def sample(area):
    shot = subprocess.run(["import", "-display", display, "-window", "root", "-crop", area, "+repage", "miff:-"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout
    out = subprocess.run(["convert", "-", "-depth", "8", "-scale", "1x1!", "txt:-"], input=shot, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout.decode()
    m = re.search(r"\((\d+(?:\.\d+)?),(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)", out.splitlines()[-1] if out else "")
    return tuple(float(v) for v in m.groups()) if m else None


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


pid = None
deadline = launched + timeout
while pid is None and time.time() < deadline:
    pid = find_process()
    time.sleep(0.2)
if pid is None:
    print("result=no-process")
    sys.exit(1)

loading = first = None
loading_cpu = first_cpu = None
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
    now = time.time()
    c = sample(PATCH)
    if c is None:
        continue
    if first is None and matches(c, colours[0], False):
        first = now - launched
        first_cpu = cpu_seconds(pid)
    if loading is None and first is None:
        # The loading picture, a square in the middle of the screen, is the saver's first frame.
        centre = sample(CENTRE)
        if centre and brightness(centre) > 20:
            loading = time.time() - launched
            loading_cpu = cpu_seconds(pid)
    if first is None and loading is not None:
        time.sleep(0.5)  # the screen is still while the saver loads: fewer grabs of it
    for k, expected in enumerate(colours):
        if k not in seen and matches(c, expected, True):
            seen.add(k)
            last_shown = now
    if len(seen) == len(colours):
        break
    # Every slide shows within 4 s of the one before: 12 s without a new one is the end of a cycle.
    if first is not None and now - last_shown > 12 and now - launched > first + 4 * len(colours) + 12:
        break
m = memory(pid)
peak = max(peak, m.get("VmHWM", 0.0))
startup_cpu = first_cpu - loading_cpu if first_cpu is not None and loading_cpu is not None else None
print("result=ok pid=%s startup_cpu=%s loading=%s first=%s shown=%d of=%d missing=%s peak_mb=%.1f rss_mb=%.1f" % (
    pid, "%.2f" % startup_cpu if startup_cpu is not None else "none",
    "%.2f" % loading if loading is not None else "none", "%.2f" % first if first is not None else "none",
    len(seen), len(colours), ",".join(str(k + 1) for k in range(len(colours)) if k not in seen) or "none",
    peak, max(rss, m.get("VmRSS", 0.0))))
