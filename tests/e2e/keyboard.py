"""Key strokes and typed text, Chinese included, on a private X display.

`xdotool type` binds each character that has no key to one scratch key and
unbinds it right after. A Qt program fetches the key map when it is told of a
change, which can be after the map has moved on, so it loses or mistakes
characters. Here every character outside ASCII gets a key of its own before
any key is pressed, and the map stays put while the keys go out.
"""

NAMED_KEYS = {"\n": "Return", "\t": "Tab"}


def keysym(ch):
    # X11 names any character as U and its hexadecimal code point.
    return f"U{ord(ch):04X}"


class Keyboard:
    """Presses keys on the display that `run` talks to.

    `run(argv)` runs a command against the display and returns its output;
    `wait_idle(quiet)` returns once the program has handled its events.
    """

    def __init__(self, run, wait_idle):
        self.attach(run, wait_idle)
        self._spare = None
        self._key_of = {}
        self._pending = []

    def attach(self, run, wait_idle):
        """Sends the keys of a new program on the same display.

        The bindings made so far stay in the display's key map, so they are
        kept too.
        """
        self._run = run
        self._wait_idle = wait_idle

    def press(self, *keys, delay=60):
        """Presses keys such as "ctrl+a" or "F3", one after the other."""
        if keys:
            self._run(["xdotool", "key", "--clearmodifiers", "--delay", str(delay), *keys],
                      timeout=20 + len(keys))

    def type(self, text):
        """Types text as one key stroke for each character."""
        if any(ord(ch) > 0xFFFF for ch in text):
            # The key map accepts them, but Qt drops them on the way in.
            raise ValueError("characters beyond U+FFFF cannot be typed; paste them instead")
        keys = []
        for ch in text:
            if ch in NAMED_KEYS:
                keys.append(NAMED_KEYS[ch])
                continue
            if not " " <= ch <= "~" and ch not in self._key_of:
                if len(self._key_of) == len(self._spare_keys()):
                    self._send(keys)
                    keys = []
                    # Every key already pressed must be read before its
                    # character changes.
                    self._wait_idle(quiet=1.0)
                    self._key_of = {}
                self._bind(ch)
            keys.append(keysym(ch))
        self._send(keys)

    def _send(self, keys):
        if self._pending:
            self._run(["xmodmap", *self._pending])
            self._pending = []
            # Each binding is its own change notice, and the program fetches
            # the whole map for each one; let it finish before keys arrive.
            self._wait_idle(quiet=0.3)
        self.press(*keys, delay=30)

    def _spare_keys(self):
        # Keys that Xvfb's default map leaves empty or gives to multimedia
        # functions that no test presses: 114 of them.
        if self._spare is None:
            self._spare = []
            for line in self._run(["xmodmap", "-pke"]).splitlines():
                words = line.split()
                if len(words) <= 3 or words[3].startswith("XF86"):
                    self._spare.append(int(words[1]))
        return self._spare

    def _bind(self, ch):
        code = self._spare_keys()[len(self._key_of)]
        self._key_of[ch] = code
        self._pending += ["-e", f"keycode {code} = {keysym(ch)} {keysym(ch)}"]
