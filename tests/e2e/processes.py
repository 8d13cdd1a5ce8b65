"""Child processes that never outlive the test that started them.

Each child leads its own process group, so stopping it also stops anything it
started in turn. They are stopped at the latest when the test process exits,
when it is sent SIGTERM or SIGHUP, and, through the kernel, when it is killed
outright.
"""

import atexit
import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)
_live = set()


def _die_with_parent():
    # A ctest timeout kills the test with SIGKILL; the kernel then still sends
    # SIGTERM to each child, so that Xvfb removes its lock and socket.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def spawn(argv, env, log, stdin=subprocess.DEVNULL, cwd=None, pass_fds=(), stdout=None):
    """Starts argv with its output going to the file `log`; returns the Popen.

    With stdout=subprocess.PIPE only its errors go to the file, and its
    output can be read from the Popen.
    """
    with open(log, "wb") as out:
        proc = subprocess.Popen(
            argv, env=env, cwd=cwd, stdin=stdin, pass_fds=pass_fds,
            stdout=out if stdout is None else stdout, stderr=out,
            start_new_session=True, preexec_fn=_die_with_parent)
    _live.add(proc)
    return proc


def stop(proc, grace=5.0):
    """Stops proc's process group: SIGTERM, then SIGKILL after `grace` seconds."""
    if proc.poll() is None:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                break
            try:
                proc.wait(grace)
                break
            except subprocess.TimeoutExpired:
                continue
    else:
        # The leader is gone, but a child it left in the group may remain.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
    _live.discard(proc)


def _stop_everything():
    for proc in list(_live):
        stop(proc, grace=2.0)


def _on_termination(signum, _frame):
    # An exception unwinds every `with` block, so each runs its clean-up.
    raise SystemExit(128 + signum)


atexit.register(_stop_everything)
signal.signal(signal.SIGTERM, _on_termination)
signal.signal(signal.SIGHUP, _on_termination)
