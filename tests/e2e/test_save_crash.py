"""Saving survives the program being killed at any moment.

Each round opens the file, then types a few letters and presses F3 over and
over; once the first save has replaced the file, the program is killed with
SIGKILL at a random moment while the saves go on. Afterwards the file must
hold exactly a text the editor held at some save: what was typed so far, or a
prefix of it, followed by the text it was opened with. A save cut short would
leave a truncated, empty or mixed file instead.
"""

import glob
import os
import random
import shutil
import signal
import time
import unittest

from document_steps import open_with_f2, read_bytes
from harness import Session, cp936

ROUNDS = 50
# Large enough that a save takes a noticeable time, so kills often land inside one.
LINE = "第{:06d}行 这是一段用来测试保存的中文文本 0123456789\r\n"
LINES = 150000
FIRST_SAVE_TIMEOUT = 30.0


class SaveCrashTest(unittest.TestCase):
    def test_killed_while_saving_leaves_old_or_new_text(self):
        seed = int(os.environ.get("VANTELLO_CRASH_SEED", time.time_ns()))
        rng = random.Random(seed)
        with Session("save_crash") as s:
            path = os.path.join(s.home, "a.txt")
            with open(path, "wb") as f:
                f.write(cp936("".join(LINE.format(n) for n in range(LINES))))
            killed_inside_save = 0
            for round_number in range(ROUNDS):
                opened = read_bytes(path)
                opened_inode = os.stat(path).st_ino
                s.start()
                s.wait_window()
                # The dialog starts in the program's working folder, the home folder.
                open_with_f2(s, path, typed="a.txt")

                # Typed at the caret, which a load leaves at the start. Going to the end
                # first would wait for the whole text to be wrapped.
                typed = ""
                give_up = time.monotonic() + FIRST_SAVE_TIMEOUT
                kill_at = None
                while kill_at is None or time.monotonic() < kill_at:
                    chunk = f"{round_number}.{len(typed)};"
                    s.type(chunk)
                    s.key("F3")
                    typed += chunk
                    # A save renames a new file over the old one.
                    if kill_at is None and os.stat(path).st_ino != opened_inode:
                        kill_at = time.monotonic() + rng.uniform(0.0, 1.0)
                    self.assertLess(time.monotonic(), give_up, f"round {round_number}: no save seen")
                os.kill(s.program.pid, signal.SIGKILL)
                s.program.wait(20)

                now = read_bytes(path)
                added = now[:len(now) - len(opened)]
                self.assertTrue(now.endswith(opened) and added and typed.encode("ascii").startswith(added),
                                f"round {round_number} (seed {seed}): {len(now)} bytes, "
                                f"{len(opened)} opened, starts {now[:40]!r}, typed {typed!r}")
                # A temporary file left behind shows that the kill landed inside a save.
                leftovers = glob.glob(os.path.join(s.home, ".a.txt.vantello-*"))
                killed_inside_save += bool(leftovers)
                for leftover in leftovers:
                    os.unlink(leftover)
                # A copy of text typed since the last save may be left too; each round starts
                # as a first start would, with nothing to recover.
                shutil.rmtree(os.path.join(s.env["XDG_STATE_HOME"], "vantello"), ignore_errors=True)
            print(f"\n{ROUNDS} rounds (seed {seed}): {killed_inside_save} killed inside a save",
                  flush=True)


if __name__ == "__main__":
    unittest.main()
