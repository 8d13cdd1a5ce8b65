"""A private X display: Xvfb with openbox as its window manager."""

import os
import socket
import subprocess
import time

import processes

SCREEN = "1280x1024x24"
START_TIMEOUT = 20.0

# A minimal set-up, so that no stock key binding can swallow a key meant for
# the program. Alt+F4 closes the focused window and a click focuses one, as on
# a desktop.
_OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
"""


class Display:
    """Starts Xvfb and openbox with `env` and sets DISPLAY in it.

    Logs go to `log_dir`, the openbox set-up to `work_dir`.
    """

    def __init__(self, env, log_dir, work_dir):
        self.env = env
        self.number = None
        self.xvfb = None
        self._openbox = None
        self._log_dir = log_dir
        self._work_dir = work_dir

    def start(self):
        self._start_server()
        self._start_window_manager()

    def stop(self):
        for proc in (self._openbox, self.xvfb):
            if proc is not None:
                processes.stop(proc)
        self._remove_leftovers()

    def _start_server(self):
        # Xvfb picks a free display number itself and writes it to the pipe
        # once it accepts connections.
        read_end, write_end = os.pipe()
        try:
            self.xvfb = processes.spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                 "-nolisten", "tcp", "-noreset"],
                self.env, os.path.join(self._log_dir, "xvfb.log"), pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            while not number.endswith(b"\n"):
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError(f"Xvfb did not start; see {self._log_dir}/xvfb.log")
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.number = int(number)
        self.env["DISPLAY"] = f":{self.number}"

    def _start_window_manager(self):
        rc = os.path.join(self._work_dir, "openbox-rc.xml")
        with open(rc, "w", encoding="utf-8") as f:
            f.write(_OPENBOX_RC)
        self._openbox = processes.spawn(["openbox", "--sm-disable", "--config-file", rc],
                                        self.env, os.path.join(self._log_dir, "openbox.log"))
        deadline = time.monotonic() + START_TIMEOUT
        while not self._window_manager_ready():
            if time.monotonic() >= deadline or self._openbox.poll() is not None:
                raise RuntimeError(f"openbox did not start; see {self._log_dir}/openbox.log")
            time.sleep(0.1)

    def _window_manager_ready(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                env=self.env, capture_output=True, timeout=START_TIMEOUT)
        return b"window id" in result.stdout

    def _remove_leftovers(self):
        # Xvfb removes its lock and socket itself on SIGTERM; after a SIGKILL
        # it cannot, and the next run must not trip over them.
        if self.number is None:
            return
        lock = f"/tmp/.X{self.number}-lock"
        try:
            with open(lock, encoding="ascii") as f:
                if int(f.read().strip() or 0) == self.xvfb.pid:
                    os.unlink(lock)
        except (OSError, ValueError):
            pass
        path = f"/tmp/.X11-unix/X{self.number}"
        if os.path.exists(path) and not _socket_in_use(path):
            try:
                os.unlink(path)
            except OSError:
                pass


def _socket_in_use(path):
    with socket.socket(socket.AF_UNIX) as s:
        try:
            s.connect(path)
            return True
        except OSError:
            return False
