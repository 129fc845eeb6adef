"""What the program keeps: the user's pick through a refresh by the timer, and its own forms
through a close."""

import unittest

from harness import LIST_ALL, DesktopTestCase, HelperWindow, ids, wait_until

WM_TIMER, WM_SYSCOMMAND, SC_CLOSE = 0x0113, 0x0112, 0xF060
# Every form of the program but the main window and the highlight overlay.
FORM_CLASSES = ["TfrmOptions", "TfrmAbout", "TfrmQSearch", "TfrmQuickList", "TfrmUpdater"]


class KeepingTest(DesktopTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Hidden windows are listed too.
        cls.probe.command(ids.kAllVisible1)
        wait_until(lambda: cls.probe.combo_index() == LIST_ALL, message="list mode All")

    def spawn(self, *titles):
        helper = self.desktop.spawn_helper(*(HelperWindow(t) for t in titles))
        self.addCleanup(helper.stop)
        return helper

    def listed(self, titles):
        return wait_until(lambda: [b.title for b in self.probe.branches()] == titles and
                          self.probe.branches(), message=f"the list {titles}")

    def pick(self, title):
        branch = next(b for b in self.probe.branches() if b.title == title)
        self.probe.select_tree_item(branch.item)
        wait_until(lambda: self.probe.selected_item().text == title, message=f"{title} picked")

    def selected_title(self):
        return self.probe.selected_item().text

    def test_timer_refresh_keeps_the_picked_window_while_it_is_listed(self):
        self.spawn("E2E Keep Aa", "E2E Keep Bb")
        going = self.spawn("E2E Keep Cc")
        self.probe.set_filter("E2E Keep")
        self.listed(["E2E Keep Aa", "E2E Keep Bb", "E2E Keep Cc"])

        self.pick("E2E Keep Bb")
        self.spawn("E2E Keep Ab")  # moves the pick one branch down
        self.probe.post_message("main", WM_TIMER, ids.kTimer1, 0)
        self.listed(["E2E Keep Aa", "E2E Keep Ab", "E2E Keep Bb", "E2E Keep Cc"])
        self.assertEqual(self.selected_title(), "E2E Keep Bb")

        # Gone: no window is selected in its place, so Close Window then closes nothing.
        self.pick("E2E Keep Cc")
        going.stop()
        self.probe.post_message("main", WM_TIMER, ids.kTimer1, 0)
        self.listed(["E2E Keep Aa", "E2E Keep Ab", "E2E Keep Bb"])
        self.assertIsNone(self.probe.selected_item())
        self.probe.command(ids.kCloseWindow1)
        self.probe.round_trip(ids.kEFilter, 1000)
        self.probe.command(ids.kBtnRefreshList)
        self.listed(["E2E Keep Aa", "E2E Keep Ab", "E2E Keep Bb"])
        self.assertEqual(self.selected_title(), "E2E Keep Aa", "Refresh starts at the first row")

    def show_from_the_list(self, handle):
        self.probe.set_filter(self.probe.info(f"h:{handle}")["title"])
        branch = wait_until(lambda: [b for b in self.probe.branches() if b.handle == handle],
                            message="the form listed")[0]
        self.probe.select_tree_item(branch.item)
        self.probe.command(ids.kBtnToFront)
        wait_until(lambda: self.probe.is_visible(f"h:{handle}"), message="the form shown")

    def test_closed_form_is_hidden_and_can_be_shown_again(self):
        for cls in FORM_CLASSES:
            with self.subTest(form=cls):
                [handle] = self.probe.find(cls)
                target = f"h:{handle}"
                self.show_from_the_list(handle)
                self.probe.close_window(target)
                wait_until(lambda: not self.probe.is_visible(target), message="closed")
                self.assertEqual(self.probe.find(cls), [handle], "the same window")

                self.show_from_the_list(handle)
                self.probe.post_message(target, WM_SYSCOMMAND, SC_CLOSE, 0)  # as Alt+F4 does
                wait_until(lambda: not self.probe.is_visible(target), message="closed again")
                self.assertEqual(self.probe.find(cls), [handle], "the same window")


if __name__ == "__main__":
    unittest.main()
