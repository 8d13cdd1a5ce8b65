"""Runs Vantello in a private X session so end-to-end tests can drive it.

A Session starts its own Xvfb and openbox with a private home folder, starts
the program named by VANTELLO_BINARY, and talks to it the way a person would:
keys, typed text, the clipboard, the window title and screenshots. Every
process it starts is stopped when the session ends, whether the test passed
or not, and also when the test runner is terminated.

Only the Python standard library and the command-line tools xdotool, xclip,
xprop and ImageMagick's import are used.
"""

import atexit
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

SCREEN = "1280x1024x24"
TIMEOUT = 20.0
POLL = 0.1

_HERE = os.path.dirname(os.path.abspath(__file__))
_LSAN_SUPPRESSIONS = os.path.normpath(os.path.join(_HERE, "..", "lsan.supp"))

# A minimal window manager set-up, so that no stock key binding can swallow a
# key meant for the program. Alt+F4 closes the focused window, as on a desktop.
_OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse/>
</openbox_config>
"""

_NAMED_KEYS = {"\n": "Return", "\t": "Tab"}


def _keysym(ch):
    # X11 names any character as U and its hexadecimal code point.
    return f"U{ord(ch):04X}"


_live = set()
_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # If the test runner is killed outright (a ctest timeout sends SIGKILL),
    # the kernel still sends SIGTERM to each child, so Xvfb removes its lock.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _spawn(argv, env, log, stdin=subprocess.DEVNULL, cwd=None, pass_fds=()):
    # Each child leads its own process group, so stopping it also stops
    # anything it started in turn. Its output goes to the file `log`.
    with open(log, "wb") as out:
        proc = subprocess.Popen(
            argv, env=env, cwd=cwd, stdin=stdin, pass_fds=pass_fds,
            stdout=out, stderr=subprocess.STDOUT,
            start_new_session=True, preexec_fn=_die_with_parent)
    _live.add(proc)
    return proc


def _stop(proc, grace=5.0):
    if proc.poll() is None:
        for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, grace)):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                break
            try:
                proc.wait(wait)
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
        _stop(proc, grace=2.0)


def _on_termination(signum, _frame):
    # Turn SIGTERM into an exception so that every `with Session` block runs
    # its clean-up on the way out.
    raise SystemExit(128 + signum)


atexit.register(_stop_everything)
signal.signal(signal.SIGTERM, _on_termination)
signal.signal(signal.SIGHUP, _on_termination)


def _wait_until(check, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL)


class Session:
    """One private X display with a window manager and the program under test.

    Use it as a context manager. `name` names the folder for screenshots and
    logs under $VANTELLO_E2E_ARTIFACTS; the folder is kept when the block
    fails, and otherwise only the screenshots taken with keep=True stay.
    """

    def __init__(self, name):
        base = os.environ.get("VANTELLO_E2E_ARTIFACTS") or os.path.join(
            tempfile.gettempdir(), "vantello-e2e-artifacts")
        self.artifacts = os.path.join(base, name)
        self.program = None
        self._kept = set()
        self._xvfb = None
        self._display = None
        self._openbox = None
        self._clipboard_server = None
        self._spare = None
        self._keys_of = {}
        self._pending_binds = []

    # Start and stop.

    def __enter__(self):
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.root = tempfile.mkdtemp(prefix="vantello-e2e-")
        try:
            self.env = self._private_environment()
            self._start_display()
            self._start_window_manager()
        except BaseException:
            self._shut_down()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        failed = exc_type is not None
        try:
            if failed and self._display is not None:
                self._try_screenshot("failure")
        finally:
            self._shut_down()
            self._tidy_artifacts(failed)
        return False

    def _private_environment(self):
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                     "SESSION_MANAGER", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                     "QT_QPA_PLATFORM", "QT_IM_MODULE", "XMODIFIERS", "LANGUAGE", "LC_ALL"):
            env.pop(name, None)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                          ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                          ("XDG_RUNTIME_DIR", "runtime")):
            path = os.path.join(self.root, sub)
            os.mkdir(path, 0o700)
            env[name] = path
        self.home = env["HOME"]
        # zh_CN.UTF-8 may not be generated on the machine; C.UTF-8 always is,
        # and it is all that Chinese file names, titles and typing need.
        env["LANG"] = "C.UTF-8"
        env["LC_ALL"] = "C.UTF-8"
        env["QT_QPA_PLATFORM"] = "xcb"
        env["NO_AT_BRIDGE"] = "1"
        lsan = env.get("LSAN_OPTIONS", "")
        if "suppressions=" not in lsan and os.path.exists(_LSAN_SUPPRESSIONS):
            env["LSAN_OPTIONS"] = ":".join(
                part for part in (lsan, "suppressions=" + _LSAN_SUPPRESSIONS) if part)
        return env

    def _start_display(self):
        # Xvfb picks a free display number itself and writes it to the pipe
        # once it accepts connections.
        read_end, write_end = os.pipe()
        try:
            self._xvfb = _spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                 "-nolisten", "tcp", "-noreset"],
                self.env, self._log_path("xvfb.log"), pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + TIMEOUT
            while not number.endswith(b"\n"):
                if time.monotonic() >= deadline or self._xvfb.poll() is not None:
                    raise RuntimeError("Xvfb did not start; see " + self.artifacts)
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb did not start; see " + self.artifacts)
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self._display = int(number)
        self.env["DISPLAY"] = f":{self._display}"

    def _start_window_manager(self):
        rc = os.path.join(self.root, "openbox-rc.xml")
        with open(rc, "w", encoding="utf-8") as f:
            f.write(_OPENBOX_RC)
        self._openbox = _spawn(["openbox", "--sm-disable", "--config-file", rc],
                               self.env, self._log_path("openbox.log"))
        _wait_until(
            lambda: "window id" in self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                             check=False),
            TIMEOUT, "openbox to manage the display")

    def _shut_down(self):
        # The display goes last, so that its clients end before it does.
        for proc in (self.program, self._clipboard_server, self._openbox, self._xvfb):
            if proc is not None:
                _stop(proc)
        self._remove_display_leftovers()
        shutil.rmtree(self.root, ignore_errors=True)

    def _remove_display_leftovers(self):
        # Xvfb removes these itself on SIGTERM; after a SIGKILL it cannot.
        if self._display is None:
            return
        for path in (f"/tmp/.X{self._display}-lock", f"/tmp/.X11-unix/X{self._display}"):
            try:
                if path.endswith("-lock"):
                    with open(path, encoding="ascii") as f:
                        if int(f.read().strip() or 0) != self._xvfb.pid:
                            continue
                elif self._socket_in_use(path):
                    continue
                os.unlink(path)
            except (OSError, ValueError):
                pass

    @staticmethod
    def _socket_in_use(path):
        with socket.socket(socket.AF_UNIX) as s:
            try:
                s.connect(path)
                return True
            except OSError:
                return False

    def _tidy_artifacts(self, failed):
        if failed:
            print(f"\nend-to-end artifacts kept in {self.artifacts}", flush=True)
            return
        for entry in os.listdir(self.artifacts):
            if entry not in self._kept:
                os.unlink(os.path.join(self.artifacts, entry))
        if not self._kept:
            os.rmdir(self.artifacts)

    def _log_path(self, name):
        return os.path.join(self.artifacts, name)

    def _run(self, argv, check=True, timeout=TIMEOUT, input=None):
        result = subprocess.run(argv, env=self.env, input=input, capture_output=True,
                                timeout=timeout)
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
        self.program = _spawn([binary, *args], self.env, self._log_path("vantello.log"),
                              cwd=cwd or self.home)
        return self.program

    def program_output(self):
        """Everything the program wrote to stdout and stderr so far."""
        with open(self._log_path("vantello.log"), encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_window(self, name=None, timeout=TIMEOUT):
        """Waits for a visible window of the program and focuses it.

        `name` is an optional regular expression for the title. Returns the
        X window id as text.
        """
        argv = ["xdotool", "search", "--onlyvisible"]
        if name is not None:
            argv += ["--all", "--name", name]
        argv += ["--pid", str(self.program.pid)]

        def found():
            if self.program.poll() is not None:
                raise RuntimeError(f"the program exited with {self.program.returncode} "
                                   f"before showing a window:\n{self.program_output()}")
            ids = self._run(argv, check=False).split()
            return ids[0] if ids else None

        self.window = _wait_until(found, timeout, "the program's window")
        self._run(["xdotool", "windowactivate", "--sync", self.window], check=False)
        _wait_until(lambda: self._run(["xdotool", "getwindowfocus"], check=False).strip()
                    == self.window, timeout, "the window to take the focus")
        return self.window

    def title(self, window=None):
        return self._run(["xdotool", "getwindowname", window or self.window]).rstrip("\n")

    def wait_title(self, expected, timeout=5.0):
        """Waits until the title is `expected`; returns the last title seen."""
        last = [None]

        def matches():
            last[0] = self.title()
            return last[0] == expected
        try:
            _wait_until(matches, timeout, "the title")
        except TimeoutError:
            pass
        return last[0]

    def key(self, *keys):
        """Presses keys such as "ctrl+a" or "F3", one after the other."""
        self._run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys])

    def type(self, text):
        """Types text, Chinese included, one key stroke for each character.

        `xdotool type` binds each character that has no key to a scratch key
        and unbinds it right after; the program reads the key map late and
        loses characters. So every such character gets a key of its own first,
        and the map stays put while the keys are pressed.
        """
        keys = []
        for ch in text:
            if ch in _NAMED_KEYS:
                keys.append(_NAMED_KEYS[ch])
                continue
            if not " " <= ch <= "~" and ch not in self._keys_of:
                if len(self._keys_of) == len(self._spare_keycodes()):
                    self._press(keys)
                    keys = []
                    self._unbind_all()
                self._bind(ch)
            keys.append(_keysym(ch))
        self._press(keys)

    def _press(self, keys):
        if self._pending_binds:
            self._run(["xmodmap", *self._pending_binds])
            self._pending_binds = []
            # Each binding is its own change notice, and the program fetches
            # the whole map for each one; let it finish before keys arrive.
            self.wait_idle()
        if keys:
            self._run(["xdotool", "key", "--clearmodifiers", "--delay", "30", *keys],
                      timeout=TIMEOUT + len(keys))

    def _spare_keycodes(self):
        # Keys that Xvfb's default map leaves empty or gives to multimedia
        # functions that no test presses.
        if self._spare is None:
            self._spare = [int(line.split()[1])
                           for line in self._run(["xmodmap", "-pke"]).splitlines()
                           if len(line.split()) <= 3 or line.split()[3].startswith("XF86")]
        return self._spare

    def _bind(self, ch):
        code = self._spare_keycodes()[len(self._keys_of)]
        self._keys_of[ch] = code
        self._pending_binds += ["-e", f"keycode {code} = {_keysym(ch)} {_keysym(ch)}"]

    def _unbind_all(self):
        # The program looks the keys up in the map it fetches when told of a
        # change, so it must have handled every key already pressed first.
        self.wait_idle()
        self._keys_of = {}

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
        stats = [f"/proc/{p.pid}/stat" for p in (self.program, self._xvfb)]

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
            _stop(self._clipboard_server)
        # In the foreground xclip keeps serving the selection, so it can be
        # stopped by its process id when the session ends.
        self._clipboard_server = _spawn(
            ["xclip", "-selection", "clipboard", "-i", "-t", "UTF8_STRING", "-quiet"],
            self.env, self._log_path("xclip.log"), stdin=subprocess.PIPE)
        self._clipboard_server.stdin.write(text.encode("utf-8"))
        self._clipboard_server.stdin.close()
        _wait_until(lambda: self.clipboard() == text, TIMEOUT, "xclip to own the clipboard")

    def wait_clipboard_change(self, old, timeout=5.0):
        """Waits until the clipboard no longer holds `old`; returns what it holds."""
        deadline = time.monotonic() + timeout
        while True:
            now = self.clipboard()
            if now != old or time.monotonic() >= deadline:
                return now
            time.sleep(POLL)

    # Screenshots.

    def screenshot(self, name, keep=False):
        """Saves the whole screen as <name>.png in the artifacts folder.

        With keep=True the picture stays after a passing test too.
        """
        path = os.path.join(self.artifacts, name + ".png")
        self._run(["import", "-window", "root", path], timeout=60)
        if keep:
            self._kept.add(os.path.basename(path))
        return path

    def _try_screenshot(self, name):
        try:
            self.screenshot(name)
        except (OSError, RuntimeError, subprocess.SubprocessError):
            pass
