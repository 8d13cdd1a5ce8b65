"""The button bar: F5 shows the seven buttons and records the edit box's height;
F6 gives the box its place back.

Qt's buttons are not X windows of their own, so the test reads the screen: each
button's face and caption, and where the text's first line is drawn.
"""

import os
import unittest

from harness import Session, wait_until
from screen import Picture, window_geometry

# The buttons' places in the client area as the form lays them out: left edge
# and width. All are 20 pixels high.
BUTTONS = {"文件": (0, 32), "编辑": (31, 32), "文本颜色": (62, 56), "格式": (117, 91),
           "字体选择": (207, 56), "文件关联": (262, 56), "帮助": (317, 32)}
BAR_HEIGHT = 20
# The edit box's top in the client area: at start, below the bar, after F6.
BOX_TOP_AT_START = -2
BOX_TOP_BELOW_BAR = 17
BOX_TOP_AFTER_F6 = 0
# A band across the first line of text at start, clear of the rows where the
# bar overlaps the box once it moves down.
FIRST_LINE = (3, 15)
TEXT_COLUMNS = (0, 300)
WHITE = (255, 255, 255)


def drawn_buttons(picture, origin):
    """The buttons on the screen. A button's face holds no white and has a
    caption in dark strokes; the text behind it or the bare window has not both.
    """
    def drawn(left, width):
        face = [picture.pixel(origin[0] + x, origin[1] + y)
                for x in range(left + 2, left + width - 2) for y in range(2, BAR_HEIGHT - 2)]
        return WHITE not in face and any(max(p) < 100 for p in face)

    return [name for name, (left, width) in BUTTONS.items() if drawn(left, width)]


def first_line(picture, origin, shift=0):
    top = origin[1] + FIRST_LINE[0] + shift
    return picture.rows(origin[0] + TEXT_COLUMNS[0], origin[0] + TEXT_COLUMNS[1],
                        top, top + FIRST_LINE[1] - FIRST_LINE[0])


def first_line_shift(picture, origin, at_start, largest=40):
    """How far below its place at start the first line is drawn now, or None."""
    return next((shift for shift in range(largest)
                 if first_line(picture, origin, shift) == at_start), None)


class ButtonBarTest(unittest.TestCase):
    def test_f5_shows_bar_and_records_height_then_f6_restores_box(self):
        with Session("test_button_bar") as s:
            path = os.path.join(s.home, "三行.txt")
            with open(path, "wb") as f:
                f.write("第一行 Vantello 按钮栏\r\n第二行\r\n第三行\r\n".encode("gbk"))
            settings = os.path.join(s.env["XDG_CONFIG_HOME"], "KOVEL.ini")
            s.start(path)
            s.wait_window()
            # The caret blinks; it waits on the empty last line, away from the band compared.
            s.key("ctrl+End")
            s.wait_idle()
            origin, client, frame = window_geometry(s)
            at_start = Picture(s)
            self.assertEqual([], drawn_buttons(at_start, origin))
            self.assertFalse(os.path.exists(settings))

            s.key("F5")
            wait_until(lambda: os.path.exists(settings), 10.0, "the settings file")
            s.wait_idle()
            with_bar = Picture(s)
            s.screenshot("button-bar", keep=True)
            self.assertEqual(list(BUTTONS), drawn_buttons(with_bar, origin))
            self.assertEqual(BOX_TOP_BELOW_BAR - BOX_TOP_AT_START,
                             first_line_shift(with_bar, origin, first_line(at_start, origin)))
            with open(settings, "rb") as f:
                left, right, top, bottom = frame
                self.assertEqual(
                    "[窗口大小]\r\n现行状态=432\r\n".encode("gbk"), f.read(),
                    f"outer frame {client[0] + left + right} x {client[1] + top + bottom}; "
                    f"frame margins left {left}, right {right}, top {top}, bottom {bottom}")

            s.key("F6")
            s.wait_idle()
            restored = Picture(s)
            self.assertEqual([], drawn_buttons(restored, origin))
            self.assertEqual(BOX_TOP_AFTER_F6 - BOX_TOP_AT_START,
                             first_line_shift(restored, origin, first_line(at_start, origin)))
            s.close_window()
            self.assertEqual(0, s.wait_exit(), s.program_output())


if __name__ == "__main__":
    unittest.main()
