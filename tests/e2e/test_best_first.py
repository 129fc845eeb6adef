"""Best matches first and letters in order, typed into the quick search box: the window meant
comes first after a few letters, equal matches go by which was used last, the matched letters
are underlined in the quick list, and with the options off the list stays alphabetical."""

import json

from harness import DEFAULT_OPTIONS_CONF, DesktopTestCase, HelperWindow, Image, ids, wait_until
from test_quicksearch import QuickSearchCase

EXPLAINED = "Explained \u2013 Mail"
PLANS = "Plans 2027.docx"
NOTES = "Notes on plans"
TEAM = "TeamPlanner.xlsx"
# Side by side in the upper half, clear of the box and its list at the bottom centre.
WINDOWS = [HelperWindow(EXPLAINED, rect=(20, 40, 300, 240)),
           HelperWindow(PLANS, rect=(330, 40, 610, 240)),
           HelperWindow(NOTES, rect=(640, 40, 920, 240)),
           HelperWindow(TEAM, rect=(950, 40, 1230, 240))]
RANKING_CONF = DEFAULT_OPTIONS_CONF + "[Search]\nBestFirst=1\nLettersInOrder=1\n"
WHITE = (255, 255, 255)


class RankingCase(QuickSearchCase):
    @classmethod
    def helper_windows(cls):
        return WINDOWS

    def open_box(self):
        """Opens the box by its hotkey: after a click into another program's window, Wine hands
        the keys to a box brought forward from outside (the View menu posted by the probe) no
        more; a hotkey is the user's own way."""
        box = self.box()
        self.desktop.xdotool("key", "ctrl+shift+q")
        wait_until(lambda: self.probe.is_visible(box), message="the box shown")
        wait_until(lambda: self.probe.foreground() == int(box[2:]), message="the box in front")
        wait_until(lambda: self.probe.focus(box)[1] == ids.kESearch,
                   message="the focus in the search field")
        return box

    def search(self, text, expect):
        """Opens the box and types the text; gives the quick list's rows once they pass
        `expect` and the main tree shows the same rows in the same order."""
        self.hide_box()
        self.open_box()
        self.type(text)
        wait_until(lambda: self.probe.filter_text() == text, message=f"{text!r} typed")
        wait_until(lambda: self.probe.is_visible(self.quick_list()), message="the list shown")

        def rows():
            titles = [r.title for r in self.probe.branches(self.list_tree())]
            main = [b.title for b in self.probe.branches()]
            return (titles,) if titles == main and expect(titles) else None
        return wait_until(rows, message=f"the rows for {text!r}")[0]

    def longest_underline(self, row):
        """The longest run of white pixels along one line of the lower half of the row's text:
        an underline, where letters alone leave only short runs."""
        left, top, right, bottom = self.probe.item_rect(row.item, self.list_tree())
        shot = Image(self.desktop.screenshot("best_first_row"))
        longest = 0
        for y in range(top + (bottom - top) // 2, bottom):
            run = 0
            for x in range(left, right):
                run = run + 1 if shot.pixel(x, y) == WHITE else 0
                longest = max(longest, run)
        return longest, right - left

    def click_window(self, title):
        """A real click into the window, as a user activates it."""
        left, top, right, bottom = self.probe.info(f"h:{self.helper.hwnd(title)}")["rect"]
        self.hide_box()
        self.desktop.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "1")
        wait_until(lambda: self.probe.foreground() == self.helper.hwnd(title),
                   message=f"{title!r} activated")


class BestFirstTest(RankingCase):
    options_conf = RANKING_CONF

    def test_pla_puts_plans_first_marks_its_letters_and_enter_brings_it(self):
        rows = self.search("pla", lambda rows: len(rows) == 4)
        self.assertEqual(rows[0], PLANS, "the title that starts with the text first")
        self.assertEqual(sorted(rows[1:3]), sorted([NOTES, TEAM]), "then the word starts")
        self.assertEqual(rows[3], EXPLAINED, "the title that only contains it last")
        list_rows = self.probe.branches(self.list_tree())
        self.assertEqual([r.selected for r in list_rows], [True, False, False, False])

        underline, width = self.longest_underline(list_rows[0])
        self.assertGreaterEqual(underline, 10, "the three letters underlined")
        self.assertLess(underline, width // 2, "and only they")

        self.desktop.xdotool("key", "Return")
        wait_until(lambda: self.probe.foreground() == self.helper.hwnd(PLANS),
                   message="Enter brings the best match")

    def test_letters_in_order_find_the_title_they_are_spread_over(self):
        self.search("tmpl", lambda rows: rows == [TEAM])

    def test_between_equal_matches_the_window_used_last_comes_first(self):
        for title in (TEAM, NOTES, TEAM):
            self.click_window(title)
            self.search("pla", lambda rows: len(rows) == 4 and rows[1] == title)
        # Brought forward by the program itself: Down to the other word start, then Enter.
        other = self.search("pla", lambda rows: len(rows) == 4)[2]
        self.desktop.xdotool("key", "Down", "Down")
        wait_until(lambda: self.probe.selected_item(self.list_tree()).text == other,
                   message=f"{other!r} chosen")
        self.desktop.xdotool("key", "Return")
        wait_until(lambda: self.probe.foreground() == self.helper.hwnd(other),
                   message=f"{other!r} brought forward")
        self.search("pla", lambda rows: len(rows) == 4 and rows[1] == other)


class OptionsOffTest(RankingCase):
    """The same windows and texts with the options as they are at first."""

    def test_the_list_stays_alphabetical_and_unmarked(self):
        self.search("pla", lambda rows: rows == [EXPLAINED, NOTES, PLANS, TEAM])
        underline, _ = self.longest_underline(self.probe.branches(self.list_tree())[0])
        self.assertLess(underline, 10, "nothing underlined")
        self.search("tmpl", lambda rows: rows == [])
        saved = self.desktop.read_options_conf() or ""
        self.assertNotIn("BestFirst", saved, "no key written for options never changed")
        self.assertNotIn("LettersInOrder", saved)


class CtlBestFirstTest(DesktopTestCase):
    """vantrelctl list --filter: the same order, when options.conf beside it asks for it or
    --best-first does."""
    app_scope = None

    @classmethod
    def helper_windows(cls):
        return WINDOWS

    def test_the_settings_file_or_the_flag_puts_the_best_matches_first(self):
        self.addCleanup(self.desktop.write_options_conf, DEFAULT_OPTIONS_CONF)
        cases = [(None, [], [EXPLAINED, NOTES, PLANS, TEAM]),
                 ("[Search]\r\nBestFirst=1\r\n", [], None),
                 (None, ["--best-first"], None),
                 ("[Search]\r\nBestFirst=0\r\n", [], [EXPLAINED, NOTES, PLANS, TEAM])]
        for conf, flag, expected in cases:
            with self.subTest(conf=conf, flag=flag):
                self.desktop.write_options_conf(conf)
                result = self.desktop.run_ctl("list", "--filter", "pla", *flag, "--format",
                                              "json")
                self.assertEqual(result.code, 0, result.err)
                titles = [r["title"] for r in json.loads(result.out)]
                if expected:
                    self.assertEqual(titles, expected)
                else:
                    self.assertEqual(titles[0], PLANS)
                    self.assertEqual(sorted(titles[1:3]), sorted([NOTES, TEAM]))
                    self.assertEqual(titles[3], EXPLAINED)


if __name__ == "__main__":
    import unittest
    unittest.main()
