"""The details panel of the real program: the Additional Info toggle and Copy of its lines."""

import unittest

from harness import DesktopTestCase, HelperWindow, ids, wait_until

TITLE = "E2E Panel Ωmega Привет"
IMAGE_INFO_CLOSED, IMAGE_INFO_OPEN = 6, 7
PANEL_HEIGHT = 78  # five lines and one more, 13 pixels each


class DetailsPanelTest(DesktopTestCase):

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(TITLE, rect=(100, 100, 400, 300))]

    def setUp(self):
        super().setUp()
        self.probe.set_filter(TITLE)
        self.branch = wait_until(lambda: [b for b in self.probe.branches()
                                          if b.title == TITLE and b.selected],
                                 message="the helper's branch selected")[0]
        self.addCleanup(self.set_panel, False)

    def panel(self):
        """(open, height, image of the button)."""
        info = self.probe.info(ids.kPnWinInfo)
        return (info["visible"], info["rect"][3] - info["rect"][1],
                self.probe.tool_button(ids.kTbExpandInfo)[1])

    def set_panel(self, open_):
        if self.panel()[0] != open_:
            self.probe.command(ids.kTbExpandInfo)
            wait_until(lambda: self.panel()[0] == open_, message=f"panel open {open_}")

    def test_toggle_fills_and_sizes_the_panel(self):
        self.set_panel(False)
        self.probe.command(ids.kTbExpandInfo)
        wait_until(lambda: self.panel() == (True, PANEL_HEIGHT, IMAGE_INFO_OPEN),
                   message="the panel open, 78 pixels high, with the open picture")
        self.assertEqual([text for _, text in self.probe.listbox()],
                         ["Window: " + TITLE] + self.branch.lines)
        self.probe.command(ids.kTbExpandInfo)
        wait_until(lambda: self.panel()[::2] == (False, IMAGE_INFO_CLOSED),
                   message="the panel closed, with the closed picture")

    def test_copy_selected_lines(self):
        self.set_panel(True)
        handle = self.helper.hwnd(TITLE)
        cases = [
            ([1, 4], f"Handle: {handle}\rState: Visible on desktop\r"),
            ([0], f"Window: {TITLE}\r"),
            ([], ""),
        ]
        for lines, expected in cases:
            with self.subTest(lines=lines):
                self.probe.set_clipboard("e2e: not copied")
                self.probe.select_lines(lines)
                self.assertEqual([i for i, (sel, _) in enumerate(self.probe.listbox()) if sel],
                                 lines)
                # Sent, not posted: the copy gives up when another process holds the
                # clipboard, as the probe does while it reads it.
                self.probe.send_command(ids.kCopy1)
                self.assertEqual(self.probe.clipboard(), expected)


if __name__ == "__main__":
    unittest.main()
