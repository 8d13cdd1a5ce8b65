"""Saving survives the program being killed at any moment.

Each round opens the file, then types a few letters and presses F3 over and
over while the program is killed with SIGKILL at a random moment. Afterwards
the file must hold exactly a text the editor held at some save: the text it
was opened with, followed by a prefix of what was typed. A save cut short
would leave a truncated, empty or mixed file instead.
"""

import glob
import os
import random
import signal
import time
import unittest

from document_steps import cp936, open_with_f2, read_bytes
from harness import Session

ROUNDS = 50
# Large enough that a save takes a noticeable time, so kills often land inside one.
LINE = "第{:06d}行 这是一段用来测试保存的中文文本 0123456789\r\n"
LINES = 150000


class SaveCrashTest(unittest.TestCase):
    def test_killed_while_saving_leaves_old_or_new_text(self):
        rng = random.Random(int(os.environ.get("VANTELLO_CRASH_SEED", time.time_ns())))
        with Session("save_crash") as s:
            path = os.path.join(s.home, "a.txt")
            with open(path, "wb") as f:
                f.write(cp936("".join(LINE.format(n) for n in range(LINES))))
            killed_mid_save = 0
            for round_number in range(ROUNDS):
                opened = read_bytes(path)
                s.start()
                s.wait_window()
                open_with_f2(s, path)
                s.key("ctrl+End")

                typed = ""
                kill_at = time.monotonic() + rng.uniform(0.0, 2.0)
                step = 0
                while time.monotonic() < kill_at:
                    chunk = f"{round_number}.{step};"
                    s.type(chunk)
                    s.key("F3")
                    typed += chunk
                    step += 1
                os.kill(s.program.pid, signal.SIGKILL)
                s.program.wait(20)

                now = read_bytes(path)
                added = now[len(opened):]
                self.assertTrue(now.startswith(opened) and typed.encode("ascii").startswith(added),
                                f"round {round_number}: {len(now)} bytes, {len(opened)} opened, "
                                f"ends {now[-40:]!r}, typed {typed!r}")
                # A temporary file left behind shows the kill landed inside a save.
                leftovers = glob.glob(os.path.join(s.home, ".a.txt.vantello-*"))
                killed_mid_save += bool(leftovers)
                for leftover in leftovers:
                    os.unlink(leftover)
            print(f"\n{ROUNDS} rounds, {killed_mid_save} killed inside a save", flush=True)


if __name__ == "__main__":
    unittest.main()
