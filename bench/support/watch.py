"""Watching an editor the benchmarks started, from outside its process: its processor time and its window."""

import glob
import subprocess
import time

POLL = 0.05


def run_seconds(pid):
    """Processor time of all the process's threads, in seconds."""
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat, encoding="ascii") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def check_alive(proc, what):
    if proc.poll() is not None:
        raise RuntimeError(f"{what} exited with {proc.returncode}")


def window_of(session, proc, deadline, what):
    """The id of the first visible window of proc."""
    while True:
        check_alive(proc, what)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                               env=session.env, capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what}: no window")
        time.sleep(POLL)
