"""The commands on the window of a program that has stopped handling messages: the main window
keeps answering, and each command takes effect once that program recovers."""

import unittest

from harness import DESKTOP_SIZE, LIST_ALL, DesktopTestCase, HelperWindow, ids, wait_until

SCREEN_WIDTH, SCREEN_HEIGHT = (int(v) for v in DESKTOP_SIZE.split("x"))
RECT = (20, 30, 320, 230)
CENTRED = ((SCREEN_WIDTH - 300) // 2, (SCREEN_HEIGHT - 200) // 2,
           (SCREEN_WIDTH - 300) // 2 + 300, (SCREEN_HEIGHT - 200) // 2 + 200)


class HungProgramTest(DesktopTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Hidden windows are listed too.
        cls.probe.command(ids.kAllVisible1)
        wait_until(lambda: cls.probe.combo_index() == LIST_ALL, message="list mode All")

    def start_helper(self, title, visible=True):
        helper = self.desktop.spawn_helper(HelperWindow(title, visible=visible, rect=RECT))
        self.addCleanup(helper.stop)
        self.probe.set_filter(title)
        wait_until(lambda: [(b.title, b.selected) for b in self.probe.branches()]
                   == [(title, True)], message=f"{title!r} listed alone and selected")
        return helper, f"h:{helper.hwnd(title)}"

    def run_while_hung(self, helper, command):
        """Runs the command while the helper is hung; the main window must answer a posted
        message within a second all the same."""
        helper.hang()
        try:
            self.probe.command(command)
            self.probe.round_trip(ids.kEFilter, 1000)
        finally:
            helper.resume()

    def test_hide(self):
        helper, window = self.start_helper("E2E Hung Hide")
        self.run_while_hung(helper, ids.kBtnHide)
        wait_until(lambda: not self.probe.is_visible(window), message="the window hidden")

    def test_show(self):
        helper, window = self.start_helper("E2E Hung Show", visible=False)
        self.run_while_hung(helper, ids.kBtnToFront)
        wait_until(lambda: self.probe.is_visible(window), message="the window shown")

    def test_to_center(self):
        helper, window = self.start_helper("E2E Hung Center")
        self.run_while_hung(helper, ids.kBtnMove)
        wait_until(lambda: self.probe.info(window)["rect"] == CENTRED,
                   message="the window centred")

    def test_highlight(self):
        helper, _ = self.start_helper("E2E Hung Highlight")
        overlay = f"h:{self.probe.find('TfrmShowPlaceAndSize')[0]}"
        wait_until(lambda: not self.probe.is_visible(overlay), message="no overlay before")
        self.run_while_hung(helper, ids.kBtnHightlight)

        def shown():
            info = self.probe.info(overlay)
            return info["visible"] and info["rect"]
        self.assertEqual(wait_until(shown, timeout=5, interval=0.02, message="the overlay"),
                         RECT)

    def test_copy_with_the_clipboard_owned_by_the_hung_program(self):
        title = "E2E Hung Copy"
        helper, _ = self.start_helper(title)
        helper.own_clipboard()
        self.probe.command(ids.kTbExpandInfo)
        self.addCleanup(self.probe.command, ids.kTbExpandInfo)
        wait_until(lambda: self.probe.listbox()[:1] == [(False, "Window: " + title)],
                   message="the panel filled")
        self.probe.select_lines([0])
        self.run_while_hung(helper, ids.kCopy1)
        wait_until(lambda: self.probe.clipboard() == f"Window: {title}\r",
                   message="the line copied")


if __name__ == "__main__":
    unittest.main()
