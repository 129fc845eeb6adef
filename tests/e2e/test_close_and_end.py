"""Close Window (Ctrl+W) and End Program... on real windows, the window tree's menu, and the
search options set through the options dialog and kept across a restart."""

import unittest

from harness import DesktopTestCase, HelperWindow, ProbeError, ids, wait_until

BM_CLICK = 0x00F5
BM_GETCHECK = 0x00F0
WM_CONTEXTMENU = 0x007B
IDOK, IDYES, IDNO = 1, 6, 7
# No timed refresh while these tests watch the tree's items change.
QUIET_CONF = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n"


def visible_windows(probe, cls, title=None):
    """Visible top-level windows of a class; a window that goes meanwhile is left out."""
    found = []
    for handle in probe.find(cls, title):
        try:
            if probe.is_visible(f"h:{handle}"):
                found.append(handle)
        except ProbeError:
            pass
    return found


def message_boxes(probe):
    return visible_windows(probe, "#32770", "Vantrel")


class CloseTestCase(DesktopTestCase):
    options_conf = QUIET_CONF

    def select(self, title):
        self.probe.set_filter(title)
        return wait_until(lambda: [(b.title, b.selected) for b in self.probe.branches()]
                          == [(title, True)] and self.probe.branches()[0],
                          message=f"{title!r} listed alone and selected")

    def gone(self, title):
        wait_until(lambda: self.probe.find("*", title) == [], message=f"{title!r} closed")

    def message_box(self):
        """The one message box the program shows, with its texts."""
        box = wait_until(lambda: message_boxes(self.probe), message="a message box")[0]
        texts = [c["text"] for c in self.probe.children(f"h:{box}")]
        return box, texts

    def answer(self, box, button):
        self.probe.command(button, target=f"h:{box}")
        wait_until(lambda: not message_boxes(self.probe), message="the box closed")


class CloseWindowKeyTest(CloseTestCase):
    """Ctrl+W typed in the main window, which has the focus in its filter box."""

    CLOSE_ME = "E2E Close Me"
    HUNG = "E2E Close Hung"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.CLOSE_ME, rect=(40, 40, 340, 240)),
                HelperWindow(cls.HUNG, rect=(80, 80, 380, 280))]

    def press_ctrl_w(self):
        main = self.probe.main_window()
        wait_until(lambda: self.probe.foreground() == main, message="the main window in front")
        wait_until(lambda: self.probe.focus()[1] == ids.kEFilter, message="focus in the filter")
        self.desktop.xdotool("key", "ctrl+w")

    def test_1_ctrl_w_closes_the_window_and_it_leaves_the_list(self):
        self.select(self.CLOSE_ME)
        self.press_ctrl_w()
        self.gone(self.CLOSE_ME)
        wait_until(lambda: self.probe.branches() == [], message="the list refreshed without it")
        self.assertEqual(self.probe.filter_text(), self.CLOSE_ME)

    def test_2_ctrl_w_on_a_hung_window_returns_at_once(self):
        self.select(self.HUNG)
        # A detail line selected: the command acts on its branch, and the refresh after it
        # selects the branch itself, which shows that the key has been handled.
        handle_line = next(i for i in self.probe.tree() if i.level == 1)
        self.probe.select_tree_item(handle_line.item)
        wait_until(lambda: not self.probe.branches()[0].selected, message="a line selected")
        self.helper.hang()
        try:
            self.press_ctrl_w()
            wait_until(lambda: [(b.title, b.selected) for b in self.probe.branches()]
                       == [(self.HUNG, True)], timeout=5, message="the refresh after the close")
            self.probe.round_trip(ids.kEFilter, 1000)
        finally:
            self.helper.resume()
        self.gone(self.HUNG)


class WindowMenuTest(CloseTestCase):
    """The window tree's menu, asked for from the keyboard, and its commands."""

    FIRST, SECOND = "E2E Menu Aa", "E2E Menu Bb"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.FIRST, rect=(40, 40, 340, 240)),
                HelperWindow(cls.SECOND, rect=(80, 80, 380, 280))]

    def test_2_keyboard_menu_opens_at_the_selected_branch_and_closes_its_window(self):
        self.probe.set_filter("E2E Menu")
        wait_until(lambda: [b.title for b in self.probe.branches()] == [self.FIRST, self.SECOND],
                   message="both listed")
        second = self.probe.branches()[1]
        self.probe.select_tree_item(second.item)
        self.probe.post_message(ids.kTvWindows, WM_CONTEXTMENU,
                                self.probe.info(ids.kTvWindows)["hwnd"], 0xFFFFFFFF)
        menu = wait_until(lambda: visible_windows(self.probe, "#32768"), message="the menu")[0]
        tree = self.probe.info(ids.kTvWindows)["rect"]
        left, top, _, _ = self.probe.info(f"h:{menu}")["rect"]
        self.assertTrue(tree[0] <= left < tree[2] and tree[1] + 20 <= top < tree[3],
                        f"the menu under the second row: {left},{top} in {tree}")
        self.desktop.xdotool("key", "Escape")
        wait_until(lambda: menu not in visible_windows(self.probe, "#32768"),
                   message="the menu closed")

        # Its Close Window item acts on the selected branch's window; the refresh after it
        # selects no other window in its place.
        self.probe.command(ids.kCloseWindow1)
        self.gone(self.SECOND)
        wait_until(lambda: [(b.title, b.selected) for b in self.probe.branches()]
                   == [(self.FIRST, False)], message="the list refreshed, nothing selected")
        self.assertTrue(self.probe.is_visible(f"h:{self.helper.hwnd(self.FIRST)}"))


    def test_1_right_click_selects_its_row_and_the_menu_keys_open_the_menu(self):
        self.probe.set_filter("E2E Menu")
        wait_until(lambda: [(b.title, b.selected) for b in self.probe.branches()]
                   == [(self.FIRST, True), (self.SECOND, False)], message="first selected")
        left, top, right, _ = self.probe.info(ids.kTvWindows)["rect"]
        # The second row of 20 pixels, inside the tree's border.
        self.desktop.xdotool("mousemove", str((left + right) // 2), str(top + 2 + 20 + 10),
                             "click", "3")
        menu = wait_until(lambda: visible_windows(self.probe, "#32768"), message="the menu")[0]
        self.assertEqual([(b.title, b.selected) for b in self.probe.branches()],
                         [(self.FIRST, False), (self.SECOND, True)])
        self.desktop.xdotool("key", "Escape")
        wait_until(lambda: menu not in visible_windows(self.probe, "#32768"),
                   message="the menu closed")
        # The tree has the focus now: the keyboard's menu keys open the same menu.
        wait_until(lambda: self.probe.focus()[1] == ids.kTvWindows, message="focus in the tree")
        for keys in ("shift+F10", "Menu"):
            with self.subTest(keys=keys):
                self.desktop.xdotool("key", keys)
                menu = wait_until(lambda: visible_windows(self.probe, "#32768"),
                                  message="the menu")[0]
                self.desktop.xdotool("key", "Escape")
                wait_until(lambda: menu not in visible_windows(self.probe, "#32768"),
                           message="the menu closed")


class WindowMenuTargetTest(CloseTestCase):
    """The menu acts on the window it was opened for: B closes by itself while its menu is
    open and a timed refresh drops its row; Close Window then says B is gone and leaves A,
    the first row, alone."""

    options_conf = "[General]\nCheckForUpdates=0\nAutoRefresh=1\nRefreshTime=3\n"
    FIRST, SECOND = "E2E Target Aa", "E2E Target Bb"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.FIRST, rect=(40, 40, 340, 240))]

    def test_close_window_on_a_window_gone_while_its_menu_was_open(self):
        second = self.desktop.spawn_helper(HelperWindow(self.SECOND, rect=(80, 80, 380, 280)))
        self.addCleanup(second.stop)
        self.probe.set_filter("E2E Target")
        rows = wait_until(lambda: (b := self.probe.branches()) and
                          [x.title for x in b] == [self.FIRST, self.SECOND] and b,
                          message="both listed")
        left, top, right, bottom = self.probe.item_rect(rows[1].item)
        self.desktop.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "3")
        menu = wait_until(lambda: visible_windows(self.probe, "#32768"), message="the menu")[0]
        self.assertEqual([(b.title, b.selected) for b in self.probe.branches()],
                         [(self.FIRST, False), (self.SECOND, True)])

        second.stop()
        self.gone(self.SECOND)
        wait_until(lambda: [b.title for b in self.probe.branches()] == [self.FIRST],
                   timeout=15, message="a timed refresh without B, the menu still open")
        self.assertIn(menu, visible_windows(self.probe, "#32768"))
        self.desktop.xdotool("key", "c")  # &Close Window
        gone = f'Close Window: the window "{self.SECOND}" is gone.'
        seen = set()

        def says_gone():
            status = self.probe.status()
            seen.add(status)
            return status == gone
        try:
            wait_until(says_gone, message="the status bar says B is gone")
        except AssertionError as error:
            raise AssertionError(f"{error}; the status bar said {sorted(seen)}") from None
        first = self.helper.hwnd(self.FIRST)
        self.probe.round_trip(ids.kEFilter, 1000)
        self.assertTrue(self.probe.is_visible(f"h:{first}"), "A is not closed")
        self.assertEqual([(b.title, b.selected) for b in self.probe.branches()],
                         [(self.FIRST, False)], "and not selected in B's place")


class QuickSearchCloseTest(CloseTestCase):
    """Ctrl+W in the quick search box: the box stays open and its list follows."""

    FIRST, SECOND = "E2E Quick Close Aa", "E2E Quick Close Bb"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.FIRST, rect=(40, 40, 340, 240)),
                HelperWindow(cls.SECOND, rect=(80, 80, 380, 280))]

    def test_ctrl_w_in_the_box_closes_the_first_match_and_the_list_follows(self):
        self.probe.command(ids.kQuickSearch1)
        box = wait_until(lambda: self.probe.find("TfrmQSearch", "Search Window"),
                         message="the box")[0]
        wait_until(lambda: self.probe.foreground() == box, message="the box in front")
        wait_until(lambda: self.probe.focus(f"h:{box}")[1] == ids.kESearch,
                   message="the focus in the search field")
        self.desktop.xdotool("type", "quick close")
        quick_list = self.probe.find("TfrmQuickList", "Quick List")[0]
        list_tree = next(c["hwnd"] for c in self.probe.children(f"h:{quick_list}")
                         if c["id"] == ids.kTvQuickList)

        def rows():
            return [b.title for b in self.probe.branches(f"h:{list_tree}")]
        wait_until(lambda: rows() == [self.FIRST, self.SECOND], message="both in the list")
        self.desktop.xdotool("key", "ctrl+w")
        self.gone(self.FIRST)
        wait_until(lambda: rows() == [self.SECOND], message="the list follows")
        self.assertTrue(self.probe.is_visible(f"h:{box}"), "the box stays open")
        field = next(c["hwnd"] for c in self.probe.children(f"h:{box}") if c["id"] == ids.kESearch)
        self.assertEqual(self.probe.text(f"h:{field}"), "quick close")
        self.probe.close_window(f"h:{box}")
        wait_until(lambda: not self.probe.is_visible(f"h:{box}"), message="the box hidden")


class EndProgramTest(CloseTestCase):

    def test_asks_first_no_keeps_the_program_yes_ends_it(self):
        title = "E2E End Me"
        helper = self.desktop.spawn_helper(HelperWindow(title, rect=(40, 40, 340, 240)))
        self.addCleanup(helper.stop)
        self.select(title)
        pid = self.probe.info(f"h:{helper.hwnd(title)}")["pid"]

        self.probe.command(ids.kEndProgram1)
        box, texts = self.message_box()
        question = (f'End the program "helper_windows.exe" (process id {pid})?\n\n'
                    f'It owns the window "{title}". Work not saved in that program will be lost.')
        self.assertIn(question, texts)
        self.assertEqual(self.probe.focus(f"h:{box}")[1], IDNO, "No is the default button")
        self.answer(box, IDNO)
        self.assertTrue(self.probe.alive(pid), "No keeps the program")
        self.assertEqual([b.title for b in self.probe.branches()], [title])

        self.probe.command(ids.kEndProgram1)
        box, _ = self.message_box()
        self.answer(box, IDYES)
        wait_until(lambda: not self.probe.alive(pid), message="the process ended")
        wait_until(lambda: self.probe.branches() == [], message="the list refreshed")
        self.assertEqual(message_boxes(self.probe), [], "no error box")

    def test_vantrels_own_process_is_refused(self):
        self.probe.set_filter("Vantrel")
        main = self.probe.main_window()
        branch = wait_until(lambda: next((b for b in self.probe.branches()
                                          if b.lines and b.lines[0] == f"Handle: {main}"), None),
                            message="the main window listed")
        self.probe.select_tree_item(branch.item)
        self.probe.command(ids.kEndProgram1)
        box, texts = self.message_box()
        self.assertIn("This window belongs to Vantrel itself, which does not end its own process."
                      " Use Exit to leave Vantrel.", texts)
        self.answer(box, IDOK)
        self.assertTrue(self.app.running())
        self.probe.round_trip(ids.kEFilter, 1000)


class WindowGoneTest(CloseTestCase):
    """A window closed after it was listed: each command says so on the status bar, shows no
    box, and the list is rebuilt without it."""

    COMMANDS = [(ids.kBtnToFront, "Show: the window \"{}\" is gone."),
                (ids.kBtnHide, "Hide: the window \"{}\" is gone."),
                (ids.kBtnMove, "To Center: the window \"{}\" is gone."),
                (ids.kCloseWindow1, "Close Window: the window \"{}\" is gone."),
                (ids.kEndProgram1,
                 "End Program: the window \"{}\" or its program is gone; nothing was ended.")]

    def test_each_command_on_a_window_gone_says_so(self):
        for command, text in self.COMMANDS:
            with self.subTest(command=command):
                title = f"E2E Gone {command}"
                helper = self.desktop.spawn_helper(HelperWindow(title, rect=(40, 40, 340, 240)))
                self.addCleanup(helper.stop)
                self.select(title)
                helper.stop()
                self.gone(title)
                self.assertEqual([b.title for b in self.probe.branches()], [title],
                                 "still listed: nothing refreshes the list by itself")
                self.probe.command(command)
                wait_until(lambda: self.probe.status() == text.format(title),
                           message=f"the status bar says {text.format(title)!r}")
                self.assertEqual(self.probe.branches(), [], "the list rebuilt without it")
                self.assertEqual(message_boxes(self.probe), [], "no box")


class SearchOptionsTest(DesktopTestCase):
    """The three options, ticked on the Search page, change what the filter lists, and stay
    after a restart."""

    app_scope = "test"
    MAIL = "Inbox - Mail"
    POST = "Почта - входящие"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.MAIL, rect=(40, 40, 340, 240)),
                HelperWindow(cls.POST, rect=(80, 80, 380, 280))]

    def listed(self, text):
        self.probe.set_filter("")
        self.probe.set_filter(text)
        return sorted(b.title for b in self.probe.branches())

    def expect_listed(self, text, titles):
        wait_until(lambda: self.listed(text) == sorted(titles), message=f"{text!r} lists {titles}")

    def test_each_option_through_the_dialog_and_a_restart(self):
        helpers = sorted([self.MAIL, self.POST])
        for text in ("mail inbox", "helper_windows", "ПОЧТА"):
            self.assertEqual(self.listed(text), [], f"{text!r} with the options off")

        self.probe.command(ids.kOptions1)
        dialog = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                            message="the dialog")[0]
        wait_until(lambda: self.probe.is_visible(f"h:{dialog}"), message="the dialog shown")
        controls = {c["id"]: c for c in self.probe.children(f"h:{dialog}")}
        self.assertEqual(self.probe.tabs(f"h:{controls[ids.kPcOptions]['hwnd']}")[1],
                         ["General", "Colors", "Search", "Layouts"])
        for box_id in (ids.kCbWordsAnyOrder, ids.kCbMatchProgramName, ids.kCbIgnoreCaseAll):
            box = f"h:{controls[box_id]['hwnd']}"
            self.assertEqual(self.probe.send_message(box, BM_GETCHECK), 0, "off by default")
            self.probe.post_message(box, BM_CLICK)
            wait_until(lambda: self.probe.send_message(box, BM_GETCHECK) == 1,
                       message=f"{controls[box_id]['text']!r} ticked")
        self.probe.post_message(f"h:{controls[ids.kBtnOK]['hwnd']}", BM_CLICK)
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="OK closes")

        self.expect_listed("mail inbox", [self.MAIL])
        self.expect_listed("helper_windows", helpers)
        self.expect_listed("ПОЧТА", [self.POST])
        saved = self.desktop.read_options_conf()
        self.assertIn("[Search]\nWordsAnyOrder=1\nMatchProgramName=1\nIgnoreCaseAllAlphabets=1",
                      saved.replace("\r\n", "\n"))

        self.desktop.stop_vantrel(self.app)
        self.app = self.desktop.start_vantrel(options_conf=saved)
        self.expect_listed("inbox mail", [self.MAIL])
        self.expect_listed("HELPER_WINDOWS.EXE", helpers)
        self.expect_listed("почта", [self.POST])


if __name__ == "__main__":
    unittest.main()
