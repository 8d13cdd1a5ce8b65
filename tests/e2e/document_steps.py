"""Steps the document tests share: dialogs found by title, files waited for."""

import subprocess
import time

OPEN_TITLE = "请输入欲打开的文本文件名："
SAVE_TITLE = "请输入欲保存到的文本文件名："
SAVE_AS_TITLE = "请输入欲另存到的文本文件名："
PROMPT_TITLE = "询问"

# The button bar's 文件 button, in the window's client area, once F5 has shown the bar.
FILE_BUTTON = (16, 10)


def _tool(session, *argv):
    result = subprocess.run(argv, env=session.env, capture_output=True, timeout=30)
    return result.stdout.decode("utf-8", errors="replace").strip()


def wait_for_window(session, title, timeout=20.0):
    """The id of a visible window whose title is exactly `title`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for window in _tool(session, "xdotool", "search", "--onlyvisible", "--name", ".").split():
            if _tool(session, "xdotool", "getwindowname", window) == title:
                return window
        time.sleep(0.1)
    raise TimeoutError(f"no window titled {title!r} appeared")


def window_shown(session, title):
    for window in _tool(session, "xdotool", "search", "--onlyvisible", "--name", ".").split():
        if _tool(session, "xdotool", "getwindowname", window) == title:
            return True
    return False


def answer(session, title, key):
    """Waits for the dialog titled `title`, focuses it and presses `key`."""
    window = wait_for_window(session, title)
    _tool(session, "xdotool", "windowactivate", "--sync", window)
    session.key(key)
    session.wait_idle()


def choose_file(session, title, path):
    """In the file dialog titled `title`, types the path (ASCII) and confirms it."""
    window = wait_for_window(session, title)
    _tool(session, "xdotool", "windowactivate", "--sync", window)
    session.key("ctrl+a")
    session.type(path)
    session.wait_idle()
    # No wait for idle after this: a large file keeps the editor wrapping lines in idle time.
    session.key("Return")


def open_with_f2(session, path, typed=None):
    """Opens the file with F2; `typed` may name it relative to the folder the dialog shows."""
    session.key("F2")
    choose_file(session, OPEN_TITLE, typed or path)
    expected = "Vantello - " + path
    title = session.wait_title(expected)
    if title != expected:
        raise AssertionError(f"the title is {title!r} after opening {path}")


def save_as_from_file_popup(session, path):
    """F5 shows the button bar; 文件 opens the file popup; its fourth item is 另存为(&L)."""
    session.key("F5")
    session.wait_idle()
    _tool(session, "xdotool", "mousemove", "--window", session.window, *map(str, FILE_BUTTON), "click", "1")
    session.wait_idle()
    session.key("Down", "Down", "Down", "Down", "Return")
    choose_file(session, SAVE_AS_TITLE, path)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def wait_for_bytes(path, expected, timeout=10.0):
    """Waits until the file holds exactly `expected`; returns what it holds last."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            now = read_bytes(path)
        except FileNotFoundError:
            now = None
        if now == expected or time.monotonic() >= deadline:
            return now
        time.sleep(0.1)


def cp936(text):
    """The text in code page 936, as iconv writes it."""
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP936"], input=text.encode("utf-8"),
                          check=True, capture_output=True).stdout
