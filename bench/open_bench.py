#!/usr/bin/env python3
"""Opening files in the real program, under Xvfb and openbox.

Generated files: 5 MB and 50 MB of GBK text (lines of hanzi and lines of
ASCII), and 5 MB of the same text on a single line. Each is opened from the
command line `--runs` times (5 by default), interleaved with an empty file as
the baseline, and the medians are printed with their ratio to the baseline:

  window       the window is first exposed on the display;
  first paint  the loaded text has been painted and flushed;
  idle         Scintilla has no idle-time work left (wrapping);
  cpu          processor seconds the program has used by then, which a
               busy machine does not stretch the way it stretches the rest;
  peak RSS     VmHWM, read once the program is idle, before it is closed;
  stall        the longest time the event loop could not run after the first
               paint; "longest stall" also counts the time before it.

Times are seconds from the launch. The program reports its moments itself
through its start-up probe (app/StartupProbe.h), which is active only when
VANTELLO_PROBE_LOG names a log file. `iconv -f CP936 -t UTF-8` on the same
files shows what share of the opening a plain conversion takes.

Needs VANTELLO_BINARY (bench/run.sh sets it), Xvfb, openbox, xdotool and
iconv.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The harness's modules are imported from the source tree, which should not collect compiled copies.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import processes  # noqa: E402
from harness import Session  # noqa: E402

MB = 1_000_000
POLL = 0.02

# name, size in bytes, line separator (None for the empty file)
FILES = [
    ("empty", 0, None),
    ("gbk-5MB", 5 * MB, b"\r\n"),
    ("gbk-50MB", 50 * MB, b"\r\n"),
    ("line-5MB", 5 * MB, b" "),
]
BASELINE = "empty"


def _gbk_lines(rng, count):
    """Lines of GB2312 hanzi with full-width punctuation, and lines of ASCII."""
    lines = []
    for _ in range(count):
        length = rng.randint(10, 70)
        if rng.randint(0, 1):
            line = bytearray()
            for i in range(1, length + 1):
                if i % 13 == 0:
                    line += b"\xa3\xac"  # full-width comma
                else:
                    line += bytes((rng.randint(0xB0, 0xD6), rng.randint(0xA1, 0xFE)))
            line += b"\xa1\xa3"  # full-width full stop
        else:
            line = bytes(0x20 if rng.randint(0, 6) == 0 else rng.randint(0x21, 0x7E)
                         for _ in range(length))
        lines.append(bytes(line))
    return lines


def make_files(folder):
    """Writes the benchmark files into folder, reusing any already there."""
    rng = random.Random(936)
    pool = None
    paths = {}
    for name, size, separator in FILES:
        path = os.path.join(folder, name + ".txt")
        paths[name] = path
        if os.path.exists(path) and os.path.getsize(path) >= size:
            continue
        text = bytearray()
        if separator is not None:
            # Lines are drawn from a large pool, which is quicker in Python than
            # drawing every character and still gives every screen new text.
            pool = pool or _gbk_lines(rng, 65536)
            while len(text) < size:
                text += rng.choice(pool) + separator
        with open(path, "wb") as f:
            f.write(text)
    return paths


def _read_probe(log):
    """The probe's complete lines as {event: [numbers]}; empty while there are none."""
    try:
        with open(log, encoding="ascii") as f:
            lines = [line.split() for line in f if line.endswith("\n")]
    except FileNotFoundError:
        return {}
    return {fields[0]: [float(x) for x in fields[1:]] for fields in lines if fields}


def _peak_rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024 / MB
    raise RuntimeError("no VmHWM in /proc/%d/status" % pid)


def _cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def open_once(session, path, log, timeout):
    """Opens path once and returns its figures; the program is stopped again."""
    if os.path.exists(log):
        os.unlink(log)
    session.env["VANTELLO_PROBE_LOG"] = log
    launched = time.monotonic()
    program = session.start(path)
    deadline = launched + timeout
    while "stall-after-paint-ms" not in (probe := _read_probe(log)):
        if program.poll() is not None:
            raise RuntimeError(f"the program exited with {program.returncode}:\n"
                               f"{session.program_output()}")
        if time.monotonic() > deadline:
            raise TimeoutError(f"{os.path.basename(path)}: not idle after {timeout:g} s; "
                               f"probe so far: {probe}")
        time.sleep(POLL)
    figures = {
        "window": probe["window-shown"][0] - launched,
        "paint": probe["first-paint"][0] - launched,
        "idle": probe["idle"][0] - launched,
        "cpu": _cpu_seconds(program.pid),
        "rss": _peak_rss_mb(program.pid),
        "stall": probe["stall-after-paint-ms"][0],
        "longest": max(probe["stall-after-paint-ms"][0], probe["stall-before-paint-ms"][0]),
    }
    # Nothing is left to measure, and a key sent to close the window could reach the program as one of
    # its own function keys on a busy machine, so it is simply stopped.
    processes.stop(program)
    return figures


def iconv_seconds(path, runs):
    """Median time of the iconv command converting path, output discarded."""
    times = []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run(["iconv", "-f", "CP936", "-t", "UTF-8", path], check=True,
                       stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - start)
    return statistics.median(times)


def _verdict(met):
    return "met" if met else "MISSED"


def report(medians, sizes, iconv, runs):
    base = medians[BASELINE]
    print(f"open_bench: medians of {runs} runs, seconds from launch; "
          f"load average {os.getloadavg()[0]:.1f} at the end")
    print(f"{'file':10} {'window':>7} {'paint':>7} {'idle':>8} {'cpu':>7} {'RSS MB':>7} {'RSS/size':>8} "
          f"{'stall ms':>9} {'longest ms':>10} {'iconv':>6}")
    for name, _, _ in FILES:
        m = medians[name]
        per_size = f"{m['rss'] * MB / sizes[name]:.1f}x" if sizes[name] else "-"
        conv = f"{iconv[name]:.2f}" if name in iconv else "-"
        print(f"{name:10} {m['window']:7.2f} {m['paint']:7.2f} {m['idle']:8.2f} {m['cpu']:7.2f} {m['rss']:7.0f} "
              f"{per_size:>8} {m['stall']:9.1f} {m['longest']:10.1f} {conv:>6}")
    print(f"ratios to '{BASELINE}':")
    for name, _, _ in FILES:
        if name == BASELINE:
            continue
        m = medians[name]
        print(f"  {name:10} window {m['window'] / base['window']:.1f}x, paint {m['paint'] / base['paint']:.1f}x, "
              f"idle {m['idle'] / base['idle']:.1f}x, cpu {m['cpu'] / base['cpu']:.1f}x, RSS {m['rss'] / base['rss']:.1f}x"
              + (f", paint/iconv {m['paint'] / iconv[name]:.1f}x" if name in iconv else ""))
    big, line = medians["gbk-50MB"], medians["line-5MB"]
    print("targets:")
    slowest_window = max(medians[name]["window"] for name in medians)
    print(f"  window <= 0.2 s (slowest file {slowest_window:.2f} s): {_verdict(slowest_window <= 0.2)}")
    print(f"  50 MB first paint <= 1 s ({big['paint']:.2f} s): {_verdict(big['paint'] <= 1)}")
    print(f"  50 MB idle <= 2 s ({big['idle']:.2f} s): {_verdict(big['idle'] <= 2)}")
    worst_stall = max(m["stall"] for m in medians.values())
    print(f"  no stall > 50 ms after the first paint (worst {worst_stall:.0f} ms): {_verdict(worst_stall <= 50)}")
    rss_ratio = big["rss"] * MB / sizes["gbk-50MB"]
    print(f"  50 MB peak RSS <= 3x the file ({rss_ratio:.1f}x): {_verdict(rss_ratio <= 3)}")
    print(f"  5 MB single line never freezes > 1 s (longest stall {line['longest']:.0f} ms): "
          f"{_verdict(line['longest'] <= 1000)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--timeout", type=float, default=900,
                        help="seconds one opening may take to become idle")
    parser.add_argument("--files", help="folder for the generated files, kept for the next run")
    args = parser.parse_args()
    if not os.environ.get("VANTELLO_BINARY"):
        sys.exit("open_bench: set VANTELLO_BINARY to the vantello program")

    scratch = tempfile.mkdtemp(prefix="vantello-open-bench-")
    try:
        folder = args.files or scratch
        os.makedirs(folder, exist_ok=True)
        paths = make_files(folder)
        sizes = {name: os.path.getsize(path) for name, path in paths.items()}
        iconv = {name: iconv_seconds(path, args.runs) for name, path in paths.items() if sizes[name]}
        log = os.path.join(scratch, "probe.log")
        samples = {name: [] for name in paths}
        with Session("open_bench") as session:
            # Rounds rather than file after file, so a busy spell on the machine
            # spreads over every file instead of spoiling one.
            for _ in range(args.runs):
                for name, path in paths.items():
                    samples[name].append(open_once(session, path, log, args.timeout))
        medians = {name: {key: statistics.median(run[key] for run in runs) for key in runs[0]}
                   for name, runs in samples.items()}
        report(medians, sizes, iconv, args.runs)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
