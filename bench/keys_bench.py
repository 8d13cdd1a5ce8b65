#!/usr/bin/env python3
"""Keys typed into the 5 MB single-line file, in Vantello and in Geany, measured from outside each process.

Each editor (bench/support/editors.py; FeatherPad refuses to edit a file with
lines this long) opens line-5MB (bench/support/textfiles.py) from its command
line under Xvfb and openbox. Once it is quiet, real key presses go to its
window: a letter typed at the end of the line, then at its start, and at each
place Backspace. For each key:

  cpu ms   processor time of all the editor's threads from the key until it is
           quiet again (under 2% of a core over 0.2 s);
  quiet s  seconds from the key until that quiet began.

Medians over --keys keys of each kind. bench/long_line_bench measures the same
keys inside Vantello, for the GUI thread alone.

Needs VANTELLO_BINARY (bench/run.sh sets it), Xvfb, openbox, xdotool and geany.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "support"))
import processes  # noqa: E402
import textfiles  # noqa: E402
from editors import editors  # noqa: E402
from harness import Session  # noqa: E402
from watch import POLL, check_alive, run_seconds, window_of  # noqa: E402

QUIET_SPAN = 0.2
QUIET_SHARE = 0.02
EDITORS = ("vantello", "geany-wrap", "geany")


def quiet_since(proc, start, timeout, what):
    """Seconds from start until the process began a QUIET_SPAN with under QUIET_SHARE of a core."""
    samples = [(time.monotonic(), run_seconds(proc.pid))]
    while True:
        check_alive(proc, what)
        time.sleep(POLL)
        now = time.monotonic()
        samples.append((now, run_seconds(proc.pid)))
        first = next(s for s in samples if now - s[0] < QUIET_SPAN + POLL)
        if now - first[0] >= QUIET_SPAN - POLL and samples[-1][1] - first[1] < QUIET_SHARE * (now - first[0]):
            return first[0] - start
        if now - start > timeout:
            raise TimeoutError(f"{what}: never quiet")


def press(session, proc, key, timeout, what):
    """Presses key; the processor time until the editor is quiet again, and the seconds until then."""
    cpu = run_seconds(proc.pid)
    start = time.monotonic()
    subprocess.run(["xdotool", "key", key], env=session.env, check=True, timeout=10)
    quiet = quiet_since(proc, start, timeout, what)
    return (run_seconds(proc.pid) - cpu) * 1e3, quiet


def keys_in(session, editor, path, keys, timeout):
    """{kind: [(cpu ms, quiet s), ...]} for one editor."""
    what = f"{editor.name} on {os.path.basename(path)}"
    proc = processes.spawn(editor.argv(path, session.home), session.env,
                           os.path.join(session.artifacts, editor.name + ".log"), cwd=session.home)
    try:
        launched = time.monotonic()
        window = window_of(session, proc, launched + timeout, what)
        quiet_since(proc, launched, timeout, what)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=session.env,
                       capture_output=True, timeout=10)
        kinds = {}
        for place, go in (("end", "ctrl+End"), ("start", "ctrl+Home")):
            press(session, proc, go, timeout, what)
            kinds[f"a typed at the {place}"] = [press(session, proc, "a", timeout, what) for _ in range(keys)]
            kinds[f"Backspace at the {place}"] = [press(session, proc, "BackSpace", timeout, what)
                                                  for _ in range(keys)]
        return kinds
    finally:
        processes.stop(proc)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--keys", type=int, default=5)
    parser.add_argument("--timeout", type=float, default=120, help="seconds an opening or a key may take")
    parser.add_argument("--files", help="folder for the generated files, kept for the next run")
    args = parser.parse_args()
    binary = os.environ.get("VANTELLO_BINARY")
    if not binary:
        sys.exit("keys_bench: set VANTELLO_BINARY to the vantello program")
    scratch = tempfile.mkdtemp(prefix="vantello-keys-bench-")
    try:
        folder = args.files or scratch
        os.makedirs(folder, exist_ok=True)
        path = textfiles.make_files(folder)["line-5MB"]
        print(f"keys_bench: medians of {args.keys} keys, from the key until the editor is quiet")
        print(f"{'line-5MB':24} {'editor':11} {'cpu ms':>8} {'quiet s':>8}")
        with Session("keys_bench") as session:
            for editor in (e for e in editors(binary) if e.name in EDITORS):
                for kind, figures in keys_in(session, editor, path, args.keys, args.timeout).items():
                    cpu = statistics.median(f[0] for f in figures)
                    quiet = statistics.median(f[1] for f in figures)
                    print(f"{kind:24} {editor.name:11} {cpu:8.0f} {quiet:8.2f}", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
