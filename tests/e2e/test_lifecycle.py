"""Start-up and life cycle of the main window: first show, close, Exit, a second copy."""

import unittest

from harness import LIST_ONLY_VISIBLE, DesktopTestCase, ids, wait_until


class LifecycleTest(DesktopTestCase):
    app_scope = "test"  # each test starts its own copy and may end it

    def test_first_show(self):
        info = self.probe.info("main")
        self.assertTrue(info["visible"])
        self.assertEqual((info["cls"], info["title"]), ("TfrmMain", "Vantrel"))
        # Locked on top by default: in the topmost group, with the closed padlock.
        image_lock_on = 4
        self.assertTrue(info["topmost"])
        self.assertEqual(self.probe.tool_button(ids.kBtnOnTop)[1], image_lock_on)
        self.assertEqual(self.probe.combo_index(), LIST_ONLY_VISIBLE)
        wait_until(lambda: self.probe.focus()[1] == ids.kEFilter, message="focus in the filter")

    def test_close_only_hides(self):
        hwnd = self.probe.main_window()
        self.probe.close_window("main")
        wait_until(lambda: not self.probe.is_visible("main"), message="the main window hidden")
        self.assertTrue(self.app.running())
        self.assertEqual(self.probe.main_window(), hwnd)
        self.assertTrue(self.probe.alive(self.probe.info("main")["pid"]))

    def test_exit_command_ends_program(self):
        self.probe.command(ids.kExit2)
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertIsNone(self.probe.main_window())

    def test_second_copy_exits_at_once(self):
        first = self.probe.main_window()
        second = self.desktop.start_vantrel(wait=False)
        main_windows = set()

        def second_ended():
            main_windows.update(self.probe.find("TfrmMain"))
            return not second.running()
        wait_until(second_ended, timeout=30, interval=0.05, message="the second copy to end")
        self.assertEqual(second.process.returncode, 0)
        self.assertEqual(main_windows, {first}, "the second copy made no main window")
        # The first copy goes on unchanged.
        self.assertTrue(self.app.running())
        self.assertEqual(self.probe.main_window(), first)
        self.assertTrue(self.probe.is_visible("main"))
        self.assertTrue(self.probe.status_counts())


if __name__ == "__main__":
    unittest.main()
