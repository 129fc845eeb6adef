"""The window commands on real windows: Lock on desktop, Show, Hide, To Center, Highlight, and
the keys of the filter box that run them."""

import unittest

from harness import (DESKTOP_SIZE, LIST_ALL, DesktopTestCase, HelperWindow, Image, ids,
                     wait_until)

SCREEN_WIDTH, SCREEN_HEIGHT = (int(v) for v in DESKTOP_SIZE.split("x"))
IMAGE_LOCK_OFF, IMAGE_LOCK_ON = 3, 4
SW_SHOWNOACTIVATE = 4

SHOW_HIDDEN = "E2E Cmd Show Hidden"
SHOW_MINIMIZED = "E2E Cmd Show Minimized"
SHOW_MAXIMIZED = "E2E Cmd Show Maximized"
HIDE_FIRST = "E2E Cmd Hide Aa"  # sorts first, so a rebuild of the tree selects it
HIDE_TARGET = "E2E Cmd Hide Me"
CENTER_ODD = "E2E Cmd Center Odd"
CENTER_HIDDEN = "E2E Cmd Center Hidden"
HIGHLIGHT = "E2E Cmd Highlight Plain"
HIGHLIGHT_OFF_SCREEN = "E2E Cmd Highlight Off Screen"
HIGHLIGHT_MAXIMIZED = "E2E Cmd Highlight Maximized"

NORMAL_RECTS = {
    SHOW_HIDDEN: (40, 40, 340, 240),
    SHOW_MINIMIZED: (60, 60, 360, 260),
    SHOW_MAXIMIZED: (80, 80, 380, 280),
    CENTER_ODD: (20, 300, 321, 501),  # 301 x 201: each half is truncated on its own
    CENTER_HIDDEN: (30, 320, 430, 620),
    HIGHLIGHT: (60, 60, 460, 360),
    HIGHLIGHT_OFF_SCREEN: (-50, 700, 350, 1100),
}


def reddish(pixel):
    red, green, blue = pixel
    return red >= 100 and red - max(green, blue) >= 80


class CommandsTestCase(DesktopTestCase):
    """Selects a helper window's branch the way a user finds it: by typing its title."""

    # Only the tests' own steps rebuild the tree: a timed refresh would change the selection
    # under a command.
    options_conf = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n"

    def select(self, title):
        self.probe.set_filter(title)

        def alone_and_selected():
            branches = self.probe.branches()
            ok = [(b.title, b.selected) for b in branches] == [(title, True)]
            return ok and branches[0]
        return wait_until(alone_and_selected, message=f"{title!r} listed alone and selected")

    def window(self, title):
        return f"h:{self.helper.hwnd(title)}"

    def overlay(self):
        overlays = self.probe.find("TfrmShowPlaceAndSize", "Oskaro Support Window")
        self.assertEqual(len(overlays), 1, "one overlay window")
        return f"h:{overlays[0]}"

    def highlight(self, overlay):
        """Runs Highlight once the overlay is hidden; its info as soon as it shows."""
        wait_until(lambda: not self.probe.is_visible(overlay), timeout=5,
                   message="the overlay hidden before")
        self.probe.command(ids.kBtnHightlight)

        def shown():
            info = self.probe.info(overlay)
            return info["visible"] and info
        return wait_until(shown, timeout=5, interval=0.02, message="the overlay shown")

    def check_highlight(self, title, rect):
        """Highlight of the selected window ``title`` at ``rect``; returns the overlay."""
        self.assertEqual(self.probe.info(self.window(title))["rect"], rect)
        overlay = self.overlay()
        shown = self.highlight(overlay)
        self.assertEqual((shown["rect"], shown["topmost"]), (rect, True))
        wait_until(lambda: not self.app.running() or not self.probe.is_visible(overlay),
                   timeout=5, message="the overlay faded out")
        self.assertTrue(self.app.running(), "vantrel.exe still running")
        return overlay


class WindowCommandsTest(CommandsTestCase):

    @classmethod
    def helper_windows(cls):
        return [
            HelperWindow(SHOW_HIDDEN, visible=False, rect=NORMAL_RECTS[SHOW_HIDDEN]),
            HelperWindow(SHOW_MINIMIZED, minimized=True, rect=NORMAL_RECTS[SHOW_MINIMIZED]),
            HelperWindow(SHOW_MAXIMIZED, maximized=True, rect=NORMAL_RECTS[SHOW_MAXIMIZED]),
            HelperWindow(HIDE_FIRST, rect=(100, 420, 300, 520)),
            HelperWindow(HIDE_TARGET, rect=(120, 440, 320, 540)),
            HelperWindow(CENTER_ODD, rect=NORMAL_RECTS[CENTER_ODD]),
            HelperWindow(CENTER_HIDDEN, visible=False, rect=NORMAL_RECTS[CENTER_HIDDEN]),
            HelperWindow(HIGHLIGHT, rect=NORMAL_RECTS[HIGHLIGHT]),
            HelperWindow(HIGHLIGHT_OFF_SCREEN, rect=NORMAL_RECTS[HIGHLIGHT_OFF_SCREEN]),
        ]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Hidden windows are listed too.
        cls.probe.command(ids.kAllVisible1)
        wait_until(lambda: cls.probe.combo_index() == LIST_ALL, message="list mode All")

    def lock(self):
        return self.probe.info("main")["topmost"], self.probe.tool_button(ids.kBtnOnTop)[1]

    def test_lock_on_desktop_toggles_topmost(self):
        self.assertEqual(self.lock(), (True, IMAGE_LOCK_ON), "locked since the first show")
        for on in (False, True, False, True):
            self.probe.command(ids.kBtnOnTop)
            expected = (on, IMAGE_LOCK_ON if on else IMAGE_LOCK_OFF)
            wait_until(lambda: self.lock() == expected, message=f"topmost and image {expected}")

    def test_show_makes_visible_and_restores(self):
        for title in (SHOW_HIDDEN, SHOW_MINIMIZED, SHOW_MAXIMIZED):
            with self.subTest(window=title):
                window = self.window(title)
                self.select(title)
                self.probe.command(ids.kBtnToFront)

                def restored():
                    info = self.probe.info(window)
                    return (info["visible"], info["iconic"], info["zoomed"], info["rect"])
                wait_until(lambda: restored() == (True, False, False, NORMAL_RECTS[title]),
                           message="visible at its normal place and size")
                wait_until(lambda: self.probe.foreground() == self.helper.hwnd(title),
                           message="the window in the foreground")

    def test_hide_leaves_state_line_until_refresh(self):
        first, target = self.window(HIDE_FIRST), self.window(HIDE_TARGET)
        self.probe.set_filter("E2E Cmd Hide")

        def branch(title):
            return next(b for b in self.probe.branches() if b.title == title)

        for window in (first, target):
            self.probe.show_window(window, SW_SHOWNOACTIVATE)
        wait_until(lambda: self.probe.is_visible(first) and self.probe.is_visible(target),
                   message="both windows shown")
        self.probe.send_command(ids.kBtnRefreshList)
        wait_until(lambda: [b.title for b in self.probe.branches()] == [HIDE_FIRST, HIDE_TARGET],
                   message="both windows listed")
        # The target is not the first branch: a rebuild of the tree would select the other.
        self.probe.select_tree_item(branch(HIDE_TARGET).item)
        self.probe.command(ids.kBtnHide)
        wait_until(lambda: not self.probe.is_visible(target), message="the target hidden")
        self.probe.round_trip()  # the command's handler is over
        self.assertTrue(self.probe.is_visible(first), "the other window still shown")
        after = branch(HIDE_TARGET)
        self.assertTrue(after.selected)
        self.assertEqual(after.line("State: "), "Visible on desktop")
        self.probe.send_command(ids.kBtnRefreshList)
        wait_until(lambda: branch(HIDE_TARGET).line("State: ") == "Invisible",
                   message="'State: Invisible' after the refresh")
        self.assertFalse(self.probe.is_visible(target))

    def test_to_center_moves_and_shows(self):
        for title in (CENTER_ODD, CENTER_HIDDEN):
            with self.subTest(window=title):
                window = self.window(title)
                left, top, right, bottom = self.probe.info(window)["rect"]
                width, height = right - left, bottom - top
                x = SCREEN_WIDTH // 2 - width // 2
                y = SCREEN_HEIGHT // 2 - height // 2
                self.select(title)
                self.probe.command(ids.kBtnMove)
                wait_until(lambda: (self.probe.info(window)["visible"],
                                    self.probe.info(window)["rect"])
                           == (True, (x, y, x + width, y + height)),
                           message=f"shown at ({x}, {y}) in its own size")

    def test_highlight_covers_the_window_and_fades(self):
        for title in (HIGHLIGHT, HIGHLIGHT_OFF_SCREEN):
            with self.subTest(window=title):
                self.select(title)
                overlay = self.check_highlight(title, NORMAL_RECTS[title])
                if title == HIGHLIGHT:
                    self.check_drawn_frame(overlay, NORMAL_RECTS[title])

    def check_drawn_frame(self, overlay, rect):
        """The red frame is on screen, and the target shows between the hatch lines."""
        left, top, right, bottom = rect
        middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
        frame = [(middle_x, top + 2), (middle_x, bottom - 3), (left + 2, middle_y),
                 (right - 3, middle_y)]
        hatch_row = [(x, top + (bottom - top) // 4) for x in range(middle_x, middle_x + 24)]
        self.highlight(overlay)

        def frame_on_screen():
            shot = self.desktop.screenshot("highlight_overlay")
            self.assertIsNotNone(shot, "a screenshot")
            still_shown = self.probe.is_visible(overlay)
            image = Image(shot)
            colours = [image.pixel(x, y) for x, y in frame]
            if all(reddish(c) for c in colours):
                return image
            self.assertTrue(still_shown, f"faded before its frame was seen: {colours}")
            return None
        image = wait_until(frame_on_screen, timeout=5, interval=0,
                           message="the red frame on screen")
        row = [image.pixel(x, y) for x, y in hatch_row]
        self.assertTrue(any(reddish(c) for c in row), f"hatch lines in {row}")
        self.assertTrue(any(not reddish(c) and max(c) > 60 for c in row),
                        f"the window seen between the hatch lines in {row}")


class LargeHighlightTest(CommandsTestCase):
    """A window of more than about 512 x 512 pixels, here a maximized one at (-4, -4)."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(HIGHLIGHT_MAXIMIZED, maximized=True)]

    # Under Wine the see-through colour of the overlay becomes an X shape of one rectangle per
    # run of drawn pixels; a shape of more than about 32,000 of them used to end vantrel.exe.
    def test_highlight_of_a_maximized_window(self):
        # Maximized, it fills the work area, which leaves out the task bar.
        left, top, right, bottom = self.desktop.work_area()
        self.select(HIGHLIGHT_MAXIMIZED)
        self.check_highlight(HIGHLIGHT_MAXIMIZED, (left - 4, top - 4, right + 4, bottom + 4))


class FilterKeysTest(CommandsTestCase):
    """Real key presses in the filter box, which has the focus after the first show."""

    ALPHA, BRAVO, CHARLIE = "E2E Key Alpha", "E2E Key Bravo", "E2E Key Charlie"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.ALPHA, rect=(40, 40, 340, 240)),
                HelperWindow(cls.BRAVO, rect=(80, 80, 380, 280)),
                HelperWindow(cls.CHARLIE, rect=(120, 120, 420, 320))]

    def test_arrows_move_one_branch_and_enter_hides_or_shows(self):
        main = self.probe.main_window()
        wait_until(lambda: self.probe.foreground() == main, message="the main window in front")
        wait_until(lambda: self.probe.focus()[1] == ids.kEFilter, message="focus in the filter")
        self.probe.set_filter("E2E Key")
        wait_until(lambda: [(b.title, b.selected) for b in self.probe.branches()]
                   == [(self.ALPHA, True), (self.BRAVO, False), (self.CHARLIE, False)],
                   message="the three windows listed, the first selected")

        for key, title in (("Down", self.BRAVO), ("Down", self.CHARLIE), ("Up", self.BRAVO),
                           ("shift+Up", self.ALPHA), ("ctrl+Down", self.BRAVO)):
            with self.subTest(key=key):
                self.desktop.xdotool("key", key)
                # The handler selects and then fills the panel, so once the panel names the
                # window the key's step is complete.
                branch = next(b for b in self.probe.branches() if b.title == title)
                wait_until(lambda: [t for _, t in self.probe.listbox()]
                           == ["Window: " + title] + branch.lines,
                           message=f"the details panel filled for {title!r}")
                self.assertEqual(self.probe.selected_item().text, title, "one branch further")

        bravo = self.window(self.BRAVO)
        for key, visible in (("alt+Return", False), ("Return", True)):
            with self.subTest(key=key):
                self.desktop.xdotool("key", key)
                wait_until(lambda: self.probe.is_visible(bravo) == visible,
                           message=f"{self.BRAVO!r} visible {visible}")


if __name__ == "__main__":
    unittest.main()
