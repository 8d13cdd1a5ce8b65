"""A screen reader's view of the text over a private AT-SPI bus: the character
count, the caret after Ctrl+End, and the text at the end."""

import os
import subprocess
import unittest

from atspi import AccessibilityBus, ScreenReader
from harness import Session


def gb18030(text):
    """The text as iconv writes it in GB18030: CP936's two-byte codes, and four bytes for what CP936 lacks."""
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "GB18030"], input=text.encode("utf-8"),
                          check=True, capture_output=True).stdout


def utf16_length(text):
    """The length Qt's text interface gives: UTF-16 code units."""
    return len(text.encode("utf-16-le")) // 2


def utf16_slice(text, start, end):
    return text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le")


class AccessibilityTest(unittest.TestCase):
    def test_screen_reader_reads_count_caret_and_end_of_text(self):
        # Hanzi, ASCII, CRLF line ends, and near the end a character beyond the basic plane that the file
        # holds in GB18030's four-byte form: it is one character, two code units, and any offset counted in
        # characters is one short after it.
        lines = [f"第{i}段：这是一段用来朗读的中文文字 line {i} with ASCII。" for i in range(2000)]
        text = "\r\n".join(lines) + "\r\n末尾 \U00020000 𠀀 最后十个字：一二三四五六"
        with Session("screen_reader") as s, AccessibilityBus(s.env, s.home, s.artifacts) as bus:
            path = os.path.join(s.home, "朗读.txt")
            with open(path, "wb") as f:
                f.write(gb18030(text))
            s.env.update(bus.program_environment())
            s.start(path)
            s.wait_window()
            with ScreenReader(bus, s.program.pid, s.artifacts) as reader:
                count, _ = reader.character_count()
                self.assertEqual(utf16_length(text), count)
                self.assertEqual(0, reader.caret_offset()[0])

                s.key("ctrl+End")
                s.wait_idle()
                self.assertEqual(count, reader.caret_offset()[0])
                self.assertEqual(utf16_slice(text, count - 10, count), reader.text(count - 10, count)[0])
                self.assertEqual(utf16_slice(text, count - 20, count - 5),
                                 reader.text(count - 20, count - 5)[0])
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())


if __name__ == "__main__":
    unittest.main()
