"""Runs Vantello in a private X session so end-to-end tests can drive it.

A Session gives the program a private home folder, starts the program named by
VANTELLO_BINARY on a private display (Xvfb with openbox), and works it the way
a person would: keys, typed text, the clipboard, window titles, dialogs and
screenshots. Every process it starts is stopped when the session ends, whether
the test passed or not, and also when the test runner is terminated. The
display is started by the first session of a test file and shared by the
sessions after it; it stops when the test process ends.

Only the Python standard library and the command-line tools Xvfb, openbox,
xdotool, xmodmap, xclip, xprop and ImageMagick's import are used.
"""

import atexit
import os
import shutil
import subprocess
import tempfile
import time

import processes
from display import Display
from keyboard import Keyboard

TIMEOUT = 20.0
POLL = 0.1
# Put on the clipboard before a copy, so that a copy that changes nothing can be told apart.
CLIPBOARD_SENTINEL = "clipboard-sentinel-剪贴板"

_LSAN_SUPPRESSIONS = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp"))


def wait_until(check, timeout, what):
    """Calls check until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL)


def cp936(text):
    """The text in code page 936, as iconv writes it."""
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP936"], input=text.encode("utf-8"),
                          check=True, capture_output=True).stdout


class _SharedDisplay:
    """The one display of this test process, with the key map typed text needs."""

    display = None
    keyboard = None
    _root = None

    @classmethod
    def get(cls, run, wait_idle):
        if cls.display is None:
            cls._root = tempfile.mkdtemp(prefix="vantello-e2e-display-")
            env = _private_environment(cls._root)
            display = Display(env, cls._root, cls._root)
            try:
                display.start()
            except BaseException:
                display.stop()
                shutil.rmtree(cls._root, ignore_errors=True)
                raise
            cls.display = display
            cls.keyboard = Keyboard(run, wait_idle)
            atexit.register(cls._stop)
        else:
            cls.keyboard.attach(run, wait_idle)
        return cls.display, cls.keyboard

    @classmethod
    def copy_logs(cls, folder):
        for name in ("xvfb.log", "openbox.log"):
            try:
                shutil.copy(os.path.join(cls._root, name), folder)
            except OSError:
                pass

    @classmethod
    def _stop(cls):
        cls.display.stop()
        shutil.rmtree(cls._root, ignore_errors=True)


def _private_environment(root):
    """The environment with private home and XDG folders under `root`."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                 "SESSION_MANAGER", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                 "QT_QPA_PLATFORM", "QT_IM_MODULE", "XMODIFIERS", "LANGUAGE"):
        env.pop(name, None)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                      ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                      ("XDG_STATE_HOME", "state"), ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(root, sub)
        os.mkdir(path, 0o700)
        env[name] = path
    # zh_CN.UTF-8 may not be generated on the machine; C.UTF-8 always is,
    # and it is all that Chinese file names, titles and typing need.
    env["LANG"] = env["LC_ALL"] = "C.UTF-8"
    env["QT_QPA_PLATFORM"] = "xcb"
    env["NO_AT_BRIDGE"] = "1"
    lsan = env.get("LSAN_OPTIONS", "")
    if "suppressions=" not in lsan:
        env["LSAN_OPTIONS"] = ":".join(
            part for part in (lsan, "suppressions=" + _LSAN_SUPPRESSIONS) if part)
    return env


class Session:
    """One private X display with a window manager and the program under test.

    Use it as a context manager. `name` names the folder for screenshots and
    logs under $VANTELLO_E2E_ARTIFACTS (or under a new temporary folder); the
    folder is kept when the block fails, and otherwise only the screenshots
    taken with keep=True stay.
    """

    def __init__(self, name):
        self.name = name
        self.artifacts = None
        self.program = None
        self.window = None
        self.keyboard = None
        self._display = None
        self._clipboard_server = None
        self._kept = set()

    def __enter__(self):
        base = os.environ.get("VANTELLO_E2E_ARTIFACTS")
        # Without a folder from the build, a fresh one for each session keeps
        # two runs of the same test from clearing each other's files.
        self._temporary_base = None if base else tempfile.mkdtemp(prefix="vantello-e2e-artifacts-")
        self.artifacts = os.path.join(base or self._temporary_base, self.name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self._root = tempfile.mkdtemp(prefix="vantello-e2e-")
        try:
            self.env = _private_environment(self._root)
            self.home = self.env["HOME"]
            self._display, self.keyboard = _SharedDisplay.get(self._run, self.wait_idle)
            self.env["DISPLAY"] = self._display.env["DISPLAY"]
        except BaseException:
            self._shut_down()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        failed = exc_type is not None
        try:
            if failed and self._display is not None:
                self._try_screenshot("failure")
                _SharedDisplay.copy_logs(self.artifacts)
        finally:
            self._shut_down()
            self._tidy_artifacts(failed)
        return False

    def _shut_down(self):
        # The display stays for the next session; its clients end here.
        for proc in (self.program, self._clipboard_server):
            if proc is not None:
                processes.stop(proc)
        shutil.rmtree(self._root, ignore_errors=True)

    def _tidy_artifacts(self, failed):
        if failed:
            print(f"\nend-to-end artifacts kept in {self.artifacts}", flush=True)
            return
        for entry in os.listdir(self.artifacts):
            if entry not in self._kept:
                os.unlink(os.path.join(self.artifacts, entry))
        if not self._kept:
            os.rmdir(self.artifacts)
            if self._temporary_base is not None:
                os.rmdir(self._temporary_base)

    def _log(self, name):
        return os.path.join(self.artifacts, name)

    def _run(self, argv, check=True, timeout=TIMEOUT):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode("utf-8", errors="replace")

    # The program.

    def start(self, *args, cwd=None):
        """Starts the program with the given arguments; returns its Popen."""
        binary = os.environ.get("VANTELLO_BINARY")
        if not binary:
            raise RuntimeError("VANTELLO_BINARY is not set")
        if self.program is not None and self.program.poll() is None:
            raise RuntimeError("the program is already running in this session")
        self.program = processes.spawn([binary, *args], self.env, self._log("vantello.log"),
                                       cwd=cwd or self.home)
        return self.program

    def program_output(self):
        """Everything the program wrote to stdout and stderr so far."""
        with open(self._log("vantello.log"), encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_window(self, name=None, timeout=TIMEOUT):
        """Waits for a visible window of the program and focuses it.

        `name` is an optional regular expression for the title. Returns the
        X window id as text.
        """
        # xdotool takes the title pattern last, after every option.
        argv = ["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)]
        if name is not None:
            argv += ["--all", "--name", name]

        def found():
            if self.program.poll() is not None:
                raise RuntimeError(f"the program exited with {self.program.returncode} "
                                   f"before showing a window:\n{self.program_output()}")
            ids = self._run(argv, check=False).split()
            return ids[0] if ids else None

        self.window = wait_until(found, timeout, "the program's window")
        self._run(["xdotool", "windowactivate", "--sync", self.window], check=False)
        wait_until(lambda: self._run(["xdotool", "getwindowfocus"], check=False).strip()
                    == self.window, timeout, "the window to take the focus")
        return self.window

    def title(self, window=None):
        return self._run(["xdotool", "getwindowname", window or self.window]).rstrip("\n")

    def run_tool(self, *argv):
        """Runs a desktop tool on the display; its output, stripped, whether or not it succeeded."""
        return self._run(list(argv), check=False, timeout=30).strip()

    def window_shown(self, title):
        """Whether a visible window, of any program, has exactly this title."""
        windows = self.run_tool("xdotool", "search", "--onlyvisible", "--name", ".").split()
        return any(self.run_tool("xdotool", "getwindowname", window) == title for window in windows)

    def wait_for_window(self, title, timeout=TIMEOUT):
        """The id of a visible window, of any program, whose title is exactly `title`."""
        def found():
            for window in self.run_tool("xdotool", "search", "--onlyvisible", "--name", ".").split():
                if self.run_tool("xdotool", "getwindowname", window) == title:
                    return window
            return None

        return wait_until(found, timeout, f"a window titled {title!r}")

    def answer(self, title, key):
        """Waits for the dialog titled `title`, focuses it and presses `key`."""
        window = self.wait_for_window(title)
        self.run_tool("xdotool", "windowactivate", "--sync", window)
        self.key(key)
        self.wait_idle()

    def wait_title(self, expected, timeout=5.0):
        """Waits until the title is `expected`; returns the last title seen."""
        deadline = time.monotonic() + timeout
        while True:
            title = self.title()
            if title == expected or time.monotonic() >= deadline:
                return title
            time.sleep(POLL)

    def key(self, *keys):
        """Presses keys such as "ctrl+a" or "F3", one after the other."""
        self.keyboard.press(*keys)

    def type(self, text):
        """Types text, Chinese included, one key stroke for each character."""
        self.keyboard.type(text)

    def close_window(self):
        """Asks the window manager to close the focused window (Alt+F4)."""
        self.key("alt+F4")

    def wait_idle(self, quiet=0.3, timeout=TIMEOUT):
        """Waits until neither the program nor the X server has used processor
        time for `quiet` seconds.

        A program that has handled every pending event sits still; this is
        the nearest outside sign that the keys sent so far have been read.
        The server counts too, because the program waits on it while it
        fetches a new key map.
        """
        stats = [f"/proc/{p.pid}/stat" for p in (self.program, self._display.xvfb)]

        def cpu():
            total = 0
            for stat in stats:
                try:
                    with open(stat, encoding="ascii") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                    total += int(fields[11]) + int(fields[12])
                except (OSError, IndexError, ValueError):
                    return None
            return total

        deadline = time.monotonic() + timeout
        last, since = cpu(), time.monotonic()
        while last is not None:
            time.sleep(POLL)
            now = cpu()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            if time.monotonic() >= deadline:
                raise TimeoutError(f"the program stayed busy for {timeout:g} s")

    def wait_exit(self, timeout=TIMEOUT):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"the program did not exit within {timeout:g} s") from None

    # The clipboard.

    def clipboard(self):
        """The clipboard's text, or None when nobody offers any."""
        result = subprocess.run(
            ["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
            env=self.env, capture_output=True, timeout=TIMEOUT)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def set_clipboard(self, text):
        """Puts text on the clipboard and waits until it can be read back."""
        if self._clipboard_server is not None:
            processes.stop(self._clipboard_server)
        # In the foreground xclip keeps serving the selection, so it can be
        # stopped by its process id when the session ends.
        self._clipboard_server = processes.spawn(
            ["xclip", "-selection", "clipboard", "-i", "-t", "UTF8_STRING", "-quiet"],
            self.env, self._log("xclip.log"), stdin=subprocess.PIPE)
        self._clipboard_server.stdin.write(text.encode("utf-8"))
        self._clipboard_server.stdin.close()
        wait_until(lambda: self.clipboard() == text, TIMEOUT, "xclip to own the clipboard")

    def wait_clipboard_change(self, old, timeout=5.0):
        """Waits until the clipboard no longer holds `old`; returns what it holds."""
        deadline = time.monotonic() + timeout
        while True:
            now = self.clipboard()
            if now != old or time.monotonic() >= deadline:
                return now
            time.sleep(POLL)

    def copy_all(self, sentinel=CLIPBOARD_SENTINEL):
        """Selects the whole text with Ctrl+A, copies it with Ctrl+C, and
        returns the clipboard's text.

        With nothing selected a copy may leave the clipboard alone, so the
        sentinel comes back for an empty text.
        """
        self.set_clipboard(sentinel)
        self.key("ctrl+a", "ctrl+c")
        return self.wait_clipboard_change(sentinel)

    # Screenshots.

    def screenshot(self, name, keep=False):
        """Saves the whole screen as <name>.png in the artifacts folder.

        With keep=True the picture stays after a passing test too.
        """
        path = self._log(name + ".png")
        self._run(["import", "-window", "root", path], timeout=60)
        if keep:
            self._kept.add(os.path.basename(path))
        return path

    def _try_screenshot(self, name):
        try:
            self.screenshot(name)
        except (OSError, RuntimeError, subprocess.SubprocessError):
            pass
