"""One list, one selection: what the main list shows is what leaves it (Save List As with the
search options), the row picked in the quick list is the one every key then acts on, and the
details panel shows the selected window as the timer's refresh found it."""

import json
import shutil
import tempfile
import unittest
from pathlib import Path

from harness import DesktopTestCase, HelperWindow, ids, wait_until
from test_quicksearch import QuickSearchCase
from test_vantrelctl import save_list_as

# No timed refresh while the tests watch the lists, unless a test asks for one.
QUIET_CONF = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n"


def wait_for(cond, describe, timeout=10.0):
    """wait_until, and on time-out what ``describe()`` says about the state then."""
    try:
        return wait_until(cond, timeout)
    except AssertionError as error:
        raise AssertionError(f"{describe()} ({error})") from None


def window_exists(probe, handle):
    return any(w["hwnd"] == handle for w in probe.windows())


class SaveListAsSearchOptionsTest(DesktopTestCase):
    """File > Save List As... writes the windows the main list shows, matched with the search
    options, not with the plain rule."""

    options_conf = QUIET_CONF + "[Search]\nWordsAnyOrder=1\nMatchProgramName=1\n"
    TITLE = "Inbox - Mail"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.TITLE, rect=(100, 100, 400, 300))]

    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="vantrel-one-list-"))
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_the_saved_file_lists_what_the_main_list_shows(self):
        # The words in another order; a word found only in the program's file name.
        for number, text in enumerate(("mail inbox", "inbox helper_windows")):
            with self.subTest(filter=text):
                self.probe.set_filter(text)
                wait_until(lambda: [b.title for b in self.probe.branches()] == [self.TITLE],
                           message=f"{self.TITLE!r} alone in the main list for {text!r}")
                path = self.folder / f"windows{number}.json"
                save_list_as(self.probe, path)
                wait_until(path.exists, message="the saved file")
                records = json.loads(path.read_bytes().decode("ascii"))
                self.assertEqual([r["title"] for r in records], [self.TITLE],
                                 "the file lists the main list's windows")
                self.assertEqual(records[0]["handle"], self.helper.hwnd(self.TITLE))


class QuickListOneSelectionTest(QuickSearchCase):
    """A row picked in the quick list with the mouse is the selection: the keys that follow act
    on its window, and the main tree selects it too."""

    options_conf = QUIET_CONF
    app_scope = "test"
    ROWS = ["E2E One Row A", "E2E One Row B", "E2E One Row C"]

    def spawn_rows(self):
        helper = self.desktop.spawn_helper(
            *[HelperWindow(title, rect=(40 + 60 * i, 40 + 60 * i, 340 + 60 * i, 240 + 60 * i))
              for i, title in enumerate(self.ROWS)])
        self.addCleanup(helper.stop)
        return helper

    def type_rows(self):
        self.open_box()
        self.type("e2e one row")
        wait_until(lambda: self.probe.filter_text() == "e2e one row", message="all typed")
        return self.listed(self.ROWS, self.list_tree())

    def click_row(self, title):
        """A real click on the row's text in the quick list; returns once it is selected."""
        tree = self.list_tree()
        row = next(r for r in self.probe.branches(tree) if r.title == title)
        left, top, right, bottom = self.probe.item_rect(row.item, tree)
        self.desktop.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "1")
        wait_until(lambda: self.probe.selected_item(tree).text == title,
                   message=f"the click selected {title!r} in the quick list")

    def test_enter_after_a_click_on_the_third_row_brings_its_window(self):
        helper = self.spawn_rows()
        rows = self.type_rows()
        self.assertEqual([r.selected for r in rows], [True, False, False])
        self.click_row(self.ROWS[2])
        self.desktop.xdotool("key", "Return")
        target = helper.hwnd(self.ROWS[2])
        titles = {helper.hwnd(title): title for title in self.ROWS}
        wait_for(lambda: self.probe.foreground() == target,
                 lambda: f"Enter brought {titles.get(self.probe.foreground(), 'another window')!r}"
                         f" forward, not the clicked row's {self.ROWS[2]!r}")
        wait_for(lambda: self.probe.selected_item().text == self.ROWS[2],
                 lambda: f"the main tree selects {self.probe.selected_item().text!r}, not the "
                         f"clicked row's window {self.ROWS[2]!r}")

    def test_ctrl_w_after_down_and_a_click_closes_the_clicked_rows_window(self):
        helper = self.spawn_rows()
        self.type_rows()
        self.desktop.xdotool("key", "Down")
        wait_until(lambda: self.probe.selected_item(self.list_tree()).text == self.ROWS[1],
                   message="Down moves the quick list to the second row")
        self.click_row(self.ROWS[2])
        self.desktop.xdotool("key", "ctrl+w")
        clicked, passed_over = helper.hwnd(self.ROWS[2]), helper.hwnd(self.ROWS[1])
        wait_until(lambda: not window_exists(self.probe, clicked) or
                   not window_exists(self.probe, passed_over),
                   message="a window closed by Ctrl+W")
        self.assertTrue(window_exists(self.probe, passed_over),
                        f"Ctrl+W closed {self.ROWS[1]!r}, the row Down had reached, not the "
                        "clicked one")
        wait_until(lambda: not window_exists(self.probe, clicked),
                   message=f"the clicked row's window {self.ROWS[2]!r} closed")


class DetailsPanelAfterTimerTest(DesktopTestCase):
    """The details panel shows the selected window as the last refresh found it, also when the
    refresh was the timer's."""

    options_conf = "[General]\nCheckForUpdates=0\nAutoRefresh=1\nRefreshTime=3\n"
    TITLE = "E2E Panel Timer"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.TITLE, rect=(100, 100, 400, 300))]

    def branch(self):
        return next((b for b in self.probe.branches() if b.title == self.TITLE), None)

    def panel_position(self):
        for _, text in self.probe.listbox():
            if text.startswith("Position: "):
                return text[len("Position: "):]
        return None

    def test_the_panel_follows_a_move_found_by_the_timer(self):
        self.probe.set_filter(self.TITLE)
        wait_until(lambda: self.branch() and self.branch().selected,
                   message="the helper's branch selected")
        self.probe.command(ids.kTbExpandInfo)
        self.addCleanup(self.probe.command, ids.kTbExpandInfo)
        wait_until(lambda: self.probe.is_visible(ids.kPnWinInfo), message="the panel open")
        before = wait_until(lambda: self.panel_position() == self.branch().position and
                            self.branch().position, message="the panel shows the branch")

        self.probe.move_window(f"h:{self.helper.hwnd(self.TITLE)}", 500, 420)
        # The timer fires every 3 seconds; the tree shows the new place after its next tick.
        after = wait_until(lambda: self.branch() and self.branch().position != before and
                           self.branch().position, timeout=20,
                           message="the tree's detail line with the new place")
        self.assertTrue(self.branch().selected, "the timer kept the selection")
        wait_for(lambda: self.panel_position() == after,
                 lambda: f"the panel's Position line is {self.panel_position()!r} after the "
                         f"tree's became {after!r}", timeout=2)


if __name__ == "__main__":
    unittest.main()
