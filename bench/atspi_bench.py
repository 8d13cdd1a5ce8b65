#!/usr/bin/env python3
"""What a screen reader costs on the 10 MB novel, over a private AT-SPI bus.

Vantello opens the novel (bench/support/textfiles.py) under Xvfb and openbox,
with a private session bus and accessibility bus (tests/e2e/atspi.py) that a
reader registered for text changes and caret moves listens on, as Orca does.
Once the novel is wrapped and idle, at its start and again after Ctrl+End:

  queries    seconds for the character count, the caret offset and the text
             of the last 10 characters, each asked through AT-SPI `--queries`
             times (5 by default); the median, which includes the round trip
             over D-Bus;
  keys       the program's processor time for each of `--keys` keys (20 by
             default), typed characters and then the caret keys Left, Up,
             Right and Down: its threads' run time from /proc, from before
             the key until it has gone quiet again; median and 99th
             percentile.

Needs VANTELLO_BINARY (bench/run.sh sets it), Xvfb, openbox, xdotool,
at-spi2-core and python3-pyatspi.
"""

import argparse
import math
import os
import statistics
import sys
import tempfile

# The harness's modules are imported from the source tree, which should not collect compiled copies.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "support"))
import textfiles  # noqa: E402
from atspi import AccessibilityBus, ScreenReader  # noqa: E402
from harness import Session  # noqa: E402
from watch import run_seconds  # noqa: E402

QUERY_GOAL_MS = 50
KEY_CPU_GOAL_MS = 20
IDLE_TIMEOUT = 300
CARET_KEYS = {"start": ["Right", "Down", "Left", "Up"], "end": ["Left", "Up", "Right", "Down"]}


def _percentile(values, percent):
    ordered = sorted(values)
    return ordered[max(math.ceil(percent / 100 * len(ordered)), 1) - 1]


def queries(reader, repeats):
    """Median milliseconds of each query."""
    count = reader.character_count()[0]
    asks = {
        "character count": reader.character_count,
        "caret offset": reader.caret_offset,
        "last 10 characters": lambda: reader.text(count - 10, count),
    }
    return {name: statistics.median(ask()[1] for _ in range(repeats)) * 1e3 for name, ask in asks.items()}


def keys(session, keys_each, caret_round):
    """Each key's processor time in milliseconds: typed characters, then caret keys."""
    pid = session.program.pid
    typed, moved = [], []
    for i in range(2 * keys_each):
        key = "a" if i < keys_each else caret_round[i % len(caret_round)]
        before = 1e3 * run_seconds(pid)
        session.key(key)
        session.wait_idle(quiet=0.2, timeout=IDLE_TIMEOUT)
        (typed if i < keys_each else moved).append(1e3 * run_seconds(pid) - before)
    return typed, moved


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--queries", type=int, default=5)
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--files", help="folder for the generated files, kept for the next run")
    args = parser.parse_args()
    if not os.environ.get("VANTELLO_BINARY"):
        sys.exit("atspi_bench: set VANTELLO_BINARY to the vantello program")

    with tempfile.TemporaryDirectory(prefix="vantello-atspi-bench-") as scratch:
        folder = args.files or scratch
        os.makedirs(folder, exist_ok=True)
        path = textfiles.make_files(folder, names={"novel-10MB"})["novel-10MB"]
        with Session("atspi_bench") as s, AccessibilityBus(s.env, s.home, s.artifacts) as bus:
            s.env.update(bus.program_environment())
            s.start(path)
            s.wait_window()
            results = {}
            with ScreenReader(bus, s.program.pid, s.artifacts) as reader:
                reader.listen()
                s.wait_idle(quiet=0.5, timeout=IDLE_TIMEOUT)
                for where in ("start", "end"):
                    if where == "end":
                        s.key("ctrl+End")
                        s.wait_idle(quiet=0.5, timeout=IDLE_TIMEOUT)
                    results[where] = (queries(reader, args.queries), *keys(s, args.keys, CARET_KEYS[where]))

    print(f"atspi_bench: the 10 MB novel with a screen reader's registrations on a private AT-SPI bus; "
          f"load average {os.getloadavg()[0]:.1f} at the end")
    print(f"{'query, median ms':28} {'start':>8} {'end':>8}   goal")
    for name in results["start"][0]:
        start, end = results["start"][0][name], results["end"][0][name]
        verdict = "met" if max(start, end) <= QUERY_GOAL_MS else "MISSED"
        print(f"{name:28} {start:8.1f} {end:8.1f}   <= {QUERY_GOAL_MS} ms: {verdict}")
    print(f"{'processor ms a key':28} {'start med':>9} {'p99':>7} {'end med':>9} {'p99':>7}   goal at the end")
    for index, name in ((1, "typed character"), (2, "caret key")):
        start, end = results["start"][index], results["end"][index]
        verdict = "met" if _percentile(end, 99) <= KEY_CPU_GOAL_MS else "MISSED"
        print(f"{name:28} {statistics.median(start):9.1f} {_percentile(start, 99):7.1f} "
              f"{statistics.median(end):9.1f} {_percentile(end, 99):7.1f}   p99 <= {KEY_CPU_GOAL_MS} ms: {verdict}")


if __name__ == "__main__":
    main()
