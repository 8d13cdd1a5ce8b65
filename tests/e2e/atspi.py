"""A private accessibility bus, and the program's text and messages read
through it the way a screen reader reads them.

AccessibilityBus starts a D-Bus session bus of its own and asks it for the
address of the accessibility bus, which starts at-spi-bus-launcher, which
starts the accessibility bus; that bus starts the AT-SPI registry when a client
asks for it. Qt only watches for the launcher and never starts it. They all
descend from the session bus and stay in its process group, so stopping that
group stops them all; stop() checks that it did. The bus is started without a
display, so that the launcher leaves no AT_SPI_BUS property on the shared X
display's root window.

Qt talks to the accessibility bus only when it is told that assistive
technology is on: by the launcher's org.a11y.Status, which reads the desktop's
settings, or by QT_LINUX_ACCESSIBILITY_ALWAYS_ON, which program_environment()
sets.

ScreenReader asks through AT-SPI (pyatspi) from a separate python3 that runs
atspi_reader.py, so that the test process itself never connects to any bus.
"""

import json
import os
import signal
import socket
import subprocess
import sys
import time

import processes

START_TIMEOUT = 20.0
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_reader.py")


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def _wait_for_socket(path, proc, log):
    deadline = time.monotonic() + START_TIMEOUT
    while True:
        if proc.poll() is not None:
            raise RuntimeError(f"dbus-daemon exited with {proc.returncode}; see {log}")
        with socket.socket(socket.AF_UNIX) as s:
            try:
                s.connect(path)
                return
            except OSError:
                pass
        if time.monotonic() >= deadline:
            raise RuntimeError(f"dbus-daemon did not open {path}; see {log}")
        time.sleep(0.05)


class AccessibilityBus:
    """A session bus under `folder`, with the accessibility bus behind it.

    Use it as a context manager; `env` is the environment it starts from.
    """

    def __init__(self, env, folder, log_dir):
        self._env = dict(env)
        self._env.pop("DISPLAY", None)
        self._env.pop("NO_AT_BRIDGE", None)
        self._socket = os.path.join(folder, "session-bus")
        self._log = os.path.join(log_dir, "session-bus.log")
        self.address = "unix:path=" + self._socket
        self._env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self._daemon = None

    def __enter__(self):
        self._daemon = processes.spawn(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.address],
            self._env, self._log)
        try:
            _wait_for_socket(self._socket, self._daemon, self._log)
            subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                            "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                           env=self._env, check=True, capture_output=True, timeout=START_TIMEOUT)
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        self.stop()
        return False

    def program_environment(self):
        """What a program needs in its environment to talk to this bus."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def client_environment(self):
        """The environment for a client of the accessibility bus."""
        return dict(self._env)

    def stop(self):
        """Stops the session bus and everything it started, and checks that they are gone."""
        if self._daemon is None:
            return
        pgid = self._daemon.pid
        processes.stop(self._daemon)
        self._daemon = None
        deadline = time.monotonic() + START_TIMEOUT
        while _group_alive(pgid):
            if time.monotonic() >= deadline:
                os.killpg(pgid, signal.SIGKILL)
                raise RuntimeError("processes of the accessibility bus outlived it")
            time.sleep(0.05)


class ScreenReader:
    """Reads the text of the program with process id `pid`, and the labels of
    its dialogs and message boxes, through AT-SPI.

    Use it as a context manager. Each question returns the answer and the
    seconds AT-SPI took to give it.
    """

    def __init__(self, bus, pid, log_dir):
        self._bus = bus
        self._pid = pid
        self._log = os.path.join(log_dir, "atspi-reader.log")
        self._proc = None

    def __enter__(self):
        self._proc = processes.spawn([sys.executable, READER, str(self._pid)], self._bus.client_environment(),
                                     self._log, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            self._ask(["find", START_TIMEOUT])
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        processes.stop(self._proc)
        self._proc.stdin.close()
        self._proc.stdout.close()
        return False

    def _ask(self, question):
        self._proc.stdin.write((json.dumps(question) + "\n").encode("utf-8"))
        self._proc.stdin.flush()
        line = self._proc.stdout.readline()
        if not line:
            with open(self._log, encoding="utf-8", errors="replace") as f:
                raise RuntimeError(f"the AT-SPI reader ended:\n{f.read()}")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"AT-SPI: {answer['error']}")
        return answer["value"], answer["seconds"]

    def character_count(self):
        return self._ask(["count"])

    def caret_offset(self):
        return self._ask(["caret"])

    def text(self, start, end):
        return self._ask(["text", start, end])

    def labels(self, title):
        """The texts of the labels in the program's dialog or message box titled `title`, once it shows."""
        return self._ask(["labels", title, START_TIMEOUT])

    def listen(self):
        """Registers for text changes and caret moves, so that the program sends them."""
        self._ask(["listen"])
