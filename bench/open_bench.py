#!/usr/bin/env python3
"""Opening large and long-line files in Vantello and its peers, under Xvfb and openbox.

Each editor (bench/support/editors.py) opens each generated GBK file
(bench/support/textfiles.py) from its command line, `--runs` times (3 by
default), in rounds, so that a busy spell on the machine spreads over every
editor and file instead of spoiling one. The medians are printed with the
ratio of Vantello's figure to FeatherPad's, and against the goals:

  idle       seconds from the launch until the process uses less than 2% of a
             core over half a second, and goes on doing so for 3 s (its
             threads' run time, from /proc/PID/task/*/schedstat); "never"
             when that has not happened within --timeout seconds;
  peak RSS   VmHWM once it is idle;
  focus cpu  processor seconds over 5 s once idle, with the window focused and
             the caret blinking;
  paint      Vantello only: seconds until the loaded text (for a large file,
             its first screen) has been painted and flushed, from its start-up
             probe (app/StartupProbe.h, active when VANTELLO_PROBE_LOG names a
             log file);
  stall      Vantello only: the longest time its event loop could not run once
             the whole text was in and painted, while it wraps.

Needs VANTELLO_BINARY (bench/run.sh sets it), Xvfb, openbox, xdotool,
featherpad and geany. VANTELLO_BASELINE_BINARY, when set, names an earlier
build that runs as one more editor, "vantello-baseline", so that a change is
measured against it in the same run.
"""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The harness's modules are imported from the source tree, which should not collect compiled copies.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "support"))
import processes  # noqa: E402
import textfiles  # noqa: E402
from editors import editors  # noqa: E402
from harness import Session  # noqa: E402
from watch import POLL, check_alive, run_seconds, window_of  # noqa: E402

MB = 1_000_000
QUIET_SPAN = 0.5
QUIET_SHARE = 0.02
CONFIRM_SPAN = 3.0
FOCUS_SPAN = 5.0
PEER = "featherpad"

# file: (Vantello's idle at most this times FeatherPad's, or None; peak RSS in MB at most, or None)
GOALS = {
    "novel-10MB": (0.4, 100),
    "short-5MB": (0.3, None),
    "short-50MB": (0.4, 300),
}
LINE_IDLE_GOAL = 0.5
LINE_QUIET_AFTER_TEXT_GOAL = 0.3
FOCUS_CPU_GOAL = 0.05
PAINT_GOAL = 0.5
STALL_GOAL_MS = 50
EMPTY_WINDOW_GOAL = 0.35


def _peak_rss_mb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024 / MB
    raise RuntimeError(f"no VmHWM in /proc/{pid}/status")


def _read_probe(log):
    """The probe's complete lines as {event: [numbers]}; empty while there are none."""
    try:
        with open(log, encoding="ascii") as f:
            lines = [line.split() for line in f if line.endswith("\n")]
    except FileNotFoundError:
        return {}
    return {fields[0]: [float(x) for x in fields[1:]] for fields in lines if fields}


def _quiet_since(proc, deadline, what):
    """Waits until the process has used less than QUIET_SHARE of a core over every QUIET_SPAN of
    CONFIRM_SPAN; returns when that quiet time began, or infinity when the deadline came first. A program
    that pauses before loading its file, as FeatherPad does, is not taken to be idle in that pause."""
    samples = []
    candidate = 0
    while True:
        check_alive(proc, what)
        now = time.monotonic()
        samples.append((now, run_seconds(proc.pid)))
        while now - samples[candidate][0] >= CONFIRM_SPAN:
            if _stays_quiet(samples, candidate):
                return samples[candidate][0]
            candidate += 1
        if now > deadline:
            return math.inf
        time.sleep(POLL)


def _stays_quiet(samples, first):
    end = samples[first][0] + CONFIRM_SPAN
    for i in range(first, len(samples)):
        start, cpu = samples[i]
        if start > end - QUIET_SPAN:
            return True
        later = next(s for s in samples[i:] if s[0] - start >= QUIET_SPAN)
        if later[1] - cpu >= QUIET_SHARE * (later[0] - start):
            return False
    return True


def open_once(session, editor, path, probe_log, timeout):
    """Opens path in editor once and returns its figures; the editor is stopped again."""
    what = f"{editor.name} on {os.path.basename(path)}"
    env = dict(session.env)
    if editor.name.startswith("vantello"):
        if os.path.exists(probe_log):
            os.unlink(probe_log)
        env["VANTELLO_PROBE_LOG"] = probe_log
    argv = editor.argv(path, session.home)
    launched = time.monotonic()
    proc = processes.spawn(argv, env, os.path.join(session.artifacts, editor.name + ".log"), cwd=session.home)
    try:
        deadline = launched + timeout
        window = window_of(session, proc, deadline, what)
        figures = {"idle": _quiet_since(proc, deadline, what) - launched, "rss": _peak_rss_mb(proc.pid)}
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=session.env,
                       capture_output=True, timeout=10)
        time.sleep(QUIET_SPAN)
        before = run_seconds(proc.pid)
        time.sleep(FOCUS_SPAN)
        figures["focus"] = run_seconds(proc.pid) - before
        if editor.name.startswith("vantello"):
            probe = _read_probe(probe_log)
            figures["window"] = probe["window-shown"][0] - launched
            figures["paint"] = probe["first-paint"][0] - launched if "first-paint" in probe else 0.0
            # A baseline built before the probe counted stalls from the end of the load names them otherwise.
            stall = probe.get("stall-while-settling-ms", probe.get("stall-after-paint-ms", [0.0]))
            figures["stall"] = stall[0]
        return figures
    finally:
        processes.stop(proc)


def _verdict(met):
    return "met" if met else "MISSED"


def report(medians, sizes, runs):
    print(f"open_bench: medians of {runs} runs; load average {os.getloadavg()[0]:.1f} at the end")
    print(f"{'file':11} {'editor':11} {'idle s':>7} {'RSS MB':>7} {'focus cpu s':>11} {'paint s':>8} {'stall ms':>9}")
    for (name, editor), m in medians.items():
        vantello_only = f"{m['paint']:8.2f} {m['stall']:9.0f}" if "paint" in m else f"{'':8} {'':9}"
        idle = f"{m['idle']:7.2f}" if math.isfinite(m["idle"]) else f"{'never':>7}"
        print(f"{name:11} {editor:11} {idle} {m['rss']:7.0f} {m['focus']:11.3f} {vantello_only}")
    print(f"Vantello against {PEER} (idle, RSS):")
    for name in sizes:
        if (name, PEER) in medians:
            ours, peer = medians[(name, "vantello")], medians[(name, PEER)]
            print(f"  {name:11} idle {ours['idle'] / peer['idle']:.2f}x, RSS {ours['rss'] / peer['rss']:.2f}x")
    if any(editor == "vantello-baseline" for _, editor in medians):
        print("Vantello against its baseline build (first paint, idle, RSS):")
        for name in (name for name in sizes if sizes[name]):
            ours, before = medians[(name, "vantello")], medians[(name, "vantello-baseline")]
            print(f"  {name:11} paint {ours['paint'] / before['paint']:.2f}x, idle {ours['idle'] / before['idle']:.2f}x, "
                  f"RSS {ours['rss'] / before['rss']:.2f}x")
    print("goals:")
    for name, (idle_ratio, rss_limit) in GOALS.items():
        if (name, PEER) not in medians:
            continue
        ours, peer = medians[(name, "vantello")], medians[(name, PEER)]
        ratio = ours["idle"] / peer["idle"]
        print(f"  {name} idle <= {idle_ratio} x {PEER} ({ratio:.2f}x): {_verdict(ratio <= idle_ratio)}")
        if rss_limit is not None:
            print(f"  {name} peak RSS <= {rss_limit} MB ({ours['rss']:.0f}): {_verdict(ours['rss'] <= rss_limit)}")
    line = medians[("line-5MB", "vantello")]
    print(f"  line-5MB idle <= {LINE_IDLE_GOAL} s ({line['idle']:.2f}): {_verdict(line['idle'] <= LINE_IDLE_GOAL)}")
    after_text = line["idle"] - line["paint"]
    print(f"  line-5MB idle <= {LINE_QUIET_AFTER_TEXT_GOAL} s after its first text ({after_text:.2f}): "
          f"{_verdict(after_text <= LINE_QUIET_AFTER_TEXT_GOAL)}")
    ours = {name: m for (name, editor), m in medians.items() if editor == "vantello"}
    focus = max(m["focus"] for m in ours.values())
    print(f"  focused idle <= {FOCUS_CPU_GOAL} s cpu in {FOCUS_SPAN:g} s, every file (worst {focus:.3f}): "
          f"{_verdict(focus <= FOCUS_CPU_GOAL)}")
    paint = max(m["paint"] for name, m in ours.items() if sizes[name])
    print(f"  first text on screen <= {PAINT_GOAL} s, every file (worst {paint:.2f}): {_verdict(paint <= PAINT_GOAL)}")
    stall = max(m["stall"] for m in ours.values())
    print(f"  no stall > {STALL_GOAL_MS} ms while wrapping (worst {stall:.0f}): {_verdict(stall <= STALL_GOAL_MS)}")
    window = ours["empty"]["window"]
    print(f"  empty window <= {EMPTY_WINDOW_GOAL} s ({window:.2f}): {_verdict(window <= EMPTY_WINDOW_GOAL)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=120,
                        help="seconds one opening may take to become idle; after that it counts as never")
    parser.add_argument("--files", help="folder for the generated files, kept for the next run")
    parser.add_argument("--only", help="comma-separated editor names to run")
    args = parser.parse_args()
    binary = os.environ.get("VANTELLO_BINARY")
    if not binary:
        sys.exit("open_bench: set VANTELLO_BINARY to the vantello program")
    baseline = os.environ.get("VANTELLO_BASELINE_BINARY")
    chosen = [e for e in editors(binary, baseline) if not args.only or e.name in args.only.split(",")]

    scratch = tempfile.mkdtemp(prefix="vantello-open-bench-")
    try:
        folder = args.files or scratch
        os.makedirs(folder, exist_ok=True)
        paths = textfiles.make_files(folder)
        sizes = {name: os.path.getsize(path) for name, path in paths.items()}
        probe_log = os.path.join(scratch, "probe.log")
        samples = {}
        with Session("open_bench") as session:
            for _ in range(args.runs):
                for name, path in paths.items():
                    for editor in chosen:
                        # The empty file is only the baseline of Vantello's own start-up.
                        if sizes[name] or editor.name == "vantello":
                            figures = open_once(session, editor, path, probe_log, args.timeout)
                            samples.setdefault((name, editor.name), []).append(figures)
        medians = {key: {k: statistics.median(run[k] for run in runs) for k in runs[0]}
                   for key, runs in samples.items()}
        report(medians, sizes, args.runs)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
