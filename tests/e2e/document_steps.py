"""Steps the document tests share: files chosen in the file dialogs, files waited for."""

import time

OPEN_TITLE = "请输入欲打开的文本文件名："
SAVE_TITLE = "请输入欲保存到的文本文件名："
SAVE_AS_TITLE = "请输入欲另存到的文本文件名："
PROMPT_TITLE = "询问"

# The button bar's 文件 button, in the window's client area, once F5 has shown the bar.
FILE_BUTTON = (16, 10)


def choose_file(session, title, path):
    """In the file dialog titled `title`, types the path (ASCII) and confirms it."""
    window = session.wait_for_window(title)
    session.run_tool("xdotool", "windowactivate", "--sync", window)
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
    session.run_tool("xdotool", "mousemove", "--window", session.window, *map(str, FILE_BUTTON), "click", "1")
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
