"""Text that was never saved survives the program being killed: the next start
offers it back."""

import glob
import os
import signal
import unittest

from document_steps import PROMPT_TITLE
from harness import Session, wait_until

RECOVERY_TITLE = "恢复"
TYPED = "没有保存的中文 abc"


def recovery_copies(session):
    state = session.env["XDG_STATE_HOME"]
    return glob.glob(os.path.join(state, "vantello", "recovery", "*.copy"))


class RecoveryTest(unittest.TestCase):
    def test_killed_program_offers_its_text_and_a_clean_close_leaves_nothing(self):
        with Session("test_recovery") as s:
            s.start()
            s.wait_window()
            s.type(TYPED)
            # The copy is written about two seconds after typing pauses.
            wait_until(lambda: recovery_copies(s), 20.0, "the recovery copy")
            os.kill(s.program.pid, signal.SIGKILL)
            s.program.wait(20)

            s.start()
            s.wait_for_window(RECOVERY_TITLE)
            s.screenshot("recovery-question", keep=True)
            s.answer(RECOVERY_TITLE, "Return")
            s.wait_window()
            self.assertEqual(TYPED, s.copy_all())
            self.assertEqual("Vantello", s.title())

            s.close_window()
            s.answer(PROMPT_TITLE, "n")
            self.assertEqual(0, s.wait_exit(), s.program_output())
            self.assertEqual([], recovery_copies(s))

            s.start()
            s.wait_window()
            s.wait_idle()
            self.assertFalse(s.window_shown(RECOVERY_TITLE))
            self.assertEqual("Vantello", s.title())


if __name__ == "__main__":
    unittest.main()
