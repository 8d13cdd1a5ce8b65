"""Reads a program's editable text through AT-SPI, as a screen reader does.

Run by atspi.ScreenReader as `python3 atspi_reader.py PID`, with the private
bus in its environment. Each line on standard input is a JSON question, and
each answer is one JSON line on standard output: {"value": ..., "seconds": ...}
or {"error": ...}.
  ["find", TIMEOUT]      waits until the program shows an editable text
  ["count"]              its character count
  ["caret"]              its caret offset
  ["text", START, END]   its text between two offsets
  ["listen"]             registers for text changes and caret moves, as a
                         screen reader does, so that the program sends them
  ["labels", TITLE, TIMEOUT]
                         waits until the program shows a dialog or message
                         box titled TITLE, and gives the texts of its labels
"""

import json
import sys
import time

import pyatspi


def editable_text(pid):
    """The first editable text in the accessible tree of the program `pid`, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        return pyatspi.findDescendant(
            app, lambda node: node is not None and "EditableText" in pyatspi.listInterfaces(node))
    return None


def labels_of_window(pid, title):
    """The texts of the labels in the program's dialog or message box titled `title`, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        window = pyatspi.findDescendant(
            app, lambda node: node is not None and node.name == title
            and node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG))
        if window is None:
            return None
        labels = pyatspi.findAllDescendants(
            window, lambda node: node is not None and node.getRole() == pyatspi.ROLE_LABEL and node.name)
        return [node.name for node in labels]
    return None


def main():
    pid = int(sys.argv[1])
    text = None
    for line in sys.stdin:
        question = json.loads(line)
        try:
            start = time.perf_counter()
            if question[0] == "find":
                deadline = time.monotonic() + question[1]
                node = editable_text(pid)
                while node is None and time.monotonic() < deadline:
                    time.sleep(0.2)
                    node = editable_text(pid)
                if node is None:
                    raise LookupError("the program shows no editable text")
                text = node.queryText()
                value = None
            elif question[0] == "count":
                value = text.characterCount
            elif question[0] == "caret":
                value = text.caretOffset
            elif question[0] == "text":
                value = text.getText(question[1], question[2])
            elif question[0] == "labels":
                deadline = time.monotonic() + question[2]
                value = labels_of_window(pid, question[1])
                while value is None and time.monotonic() < deadline:
                    time.sleep(0.2)
                    value = labels_of_window(pid, question[1])
                if value is None:
                    raise LookupError(f"the program shows no window titled {question[1]!r}")
            elif question[0] == "listen":
                # The events are left unread: only being registered matters here.
                pyatspi.Registry.registerEventListener(
                    lambda event: None, "object:text-changed", "object:text-caret-moved")
                value = None
            else:
                raise ValueError(f"unknown question {question[0]!r}")
            answer = {"value": value, "seconds": time.perf_counter() - start}
        except Exception as error:  # pylint: disable=broad-except
            answer = {"error": f"{type(error).__name__}: {error}"}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
