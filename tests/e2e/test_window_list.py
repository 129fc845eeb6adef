"""The window list as the user sees it: titles, list modes, filter, counts and detail lines."""

import unittest

from harness import (LIST_ALL, LIST_ONLY_HIDDEN, LIST_ONLY_VISIBLE, MODE_MENU_IDS,
                     DesktopTestCase, HelperWindow, ids, wait_until)

ALPHA = "E2E Alpha Visible"
BRAVO = "E2E Bravo Hidden"
CHARLIE = "E2E Charlie Minimized"
DELTA = "e2e delta lower"
OMEGA = "Ωmega Привет"
ECOLE_LOWER = "e2e école lower"
ECOLE_CAPS = "E2E ÉCOLE CAPS"
ALPHA_RECT = (100, 50, 500, 350)

OURS = {ALPHA, BRAVO, CHARLIE, DELTA, OMEGA, ECOLE_LOWER, ECOLE_CAPS}
OURS_VISIBLE = OURS - {BRAVO}


def lower_ascii(text):
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in text)


class WindowListTest(DesktopTestCase):

    @classmethod
    def helper_windows(cls):
        return [
            HelperWindow(ALPHA, rect=ALPHA_RECT, icon=True),
            HelperWindow(BRAVO, visible=False),
            HelperWindow(CHARLIE, minimized=True),
            HelperWindow(DELTA, rect=(300, 300, 600, 500)),
            HelperWindow(OMEGA, rect=(160, 120, 560, 420)),
            HelperWindow(ECOLE_LOWER, rect=(220, 180, 620, 480)),
            HelperWindow(ECOLE_CAPS, rect=(260, 220, 660, 520)),
            HelperWindow("", rect=(400, 400, 600, 600)),  # counted, never listed
        ]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # What the first show produced, before any test changes the mode or the filter.
        cls.first_mode = cls.probe.combo_index()
        cls.first_branches = cls.probe.branches()

    def setUp(self):
        super().setUp()
        self.set_filter("")
        self.set_mode(LIST_ONLY_VISIBLE, "menu")

    # Steps ---------------------------------------------------------------------------------

    def set_mode(self, mode, via):
        if via == "menu":
            self.probe.command(MODE_MENU_IDS[mode])
        else:
            self.probe.select_combo(mode)
        wait_until(lambda: self.probe.combo_index() == mode, message=f"list mode {mode}")

    def set_filter(self, text):
        self.probe.set_filter(text)
        wait_until(lambda: self.probe.filter_text() == text, message=f"filter {text!r}")

    def wait_for_ours(self, expected, message=""):
        """Waits until exactly ``expected`` of our helper titles are listed; the branches."""
        def listed():
            branches = self.probe.branches()
            # Wrapped, so that an empty list counts as found.
            return [branches] if {b.title for b in branches} & OURS == set(expected) else None
        return wait_until(listed,
                          message=message or f"listed helper windows {sorted(expected)}")[0]

    def branch(self, branches, title):
        matches = [b for b in branches if b.title == title]
        self.assertEqual(len(matches), 1, f"branches titled {title!r}")
        return matches[0]

    # Tests ---------------------------------------------------------------------------------

    def test_first_show_lists_only_visible_titled_windows(self):
        self.assertEqual(self.first_mode, LIST_ONLY_VISIBLE)
        titles = [b.title for b in self.first_branches]
        self.assertEqual(set(titles) & OURS, OURS_VISIBLE)
        self.assertIn("Vantrel", titles)
        self.assertNotIn("", titles)
        self.assertTrue(all(b.visible for b in self.first_branches))

    def test_list_modes_from_menu_and_combo(self):
        expected = {LIST_ALL: OURS, LIST_ONLY_VISIBLE: OURS_VISIBLE, LIST_ONLY_HIDDEN: {BRAVO}}
        self.assertEqual(self.probe.combo()[1], ["All", "Only Visible", "Only Hidden"])
        for via in ("menu", "combo"):
            for mode in (LIST_ALL, LIST_ONLY_HIDDEN, LIST_ONLY_VISIBLE):
                with self.subTest(via=via, mode=mode):
                    self.set_mode(mode, via)
                    branches = self.wait_for_ours(expected[mode])
                    states = {b.visible for b in branches}
                    if mode == LIST_ONLY_VISIBLE:
                        self.assertEqual(states, {True})
                    elif mode == LIST_ONLY_HIDDEN:
                        self.assertEqual(states, {False})
                    else:
                        self.assertEqual(states, {True, False})

    def test_filter_lowers_only_ascii_capitals(self):
        cases = [
            ("", OURS),
            ("E2E ALPHA", {ALPHA}),
            ("e2e alpha", {ALPHA}),
            ("e2E", {ALPHA, BRAVO, CHARLIE, DELTA, ECOLE_LOWER, ECOLE_CAPS}),
            ("ÉCOLE", {ECOLE_CAPS}),
            ("école", {ECOLE_LOWER}),
            ("Привет", {OMEGA}),
            ("ПРИВЕТ", set()),
        ]
        self.set_mode(LIST_ALL, "menu")
        for text, expected in cases:
            with self.subTest(filter=text):
                self.set_filter(text)
                branches = self.wait_for_ours(expected)
                for b in branches:
                    self.assertIn(lower_ascii(text), lower_ascii(b.title))

    def test_status_counts(self):
        cases = [
            (LIST_ONLY_VISIBLE, ""),
            (LIST_ALL, ""),
            (LIST_ONLY_HIDDEN, ""),
            (LIST_ALL, "e2e"),
            (LIST_ONLY_VISIBLE, "no window has this title"),
        ]
        for mode, text in cases:
            with self.subTest(mode=mode, filter=text):
                self.set_mode(mode, "menu")
                self.set_filter(text)

                def consistent():
                    # Windows of the desktop may come and go between the refresh and the
                    # count, so compare until both are taken at a quiet moment.
                    self.probe.send_command(ids.kBtnRefreshList)
                    counts = self.probe.status_counts()
                    enumerated = self.probe.enum_count()
                    listed_visible = sum(b.visible for b in self.probe.branches())
                    ok = (counts is not None and counts.summary == enumerated - 1
                          and counts.visible == listed_visible
                          and counts.invisible == counts.summary - counts.visible)
                    return counts if ok else None

                counts = wait_until(consistent, message="status counts matching the list")
                if mode == LIST_ONLY_HIDDEN:
                    self.assertEqual(counts.visible, 0)
                if text == "e2e":
                    self.assertEqual(counts.visible, 5)  # Alpha, Charlie, delta, both écoles

    def test_unicode_title_is_intact(self):
        branches = self.wait_for_ours(OURS_VISIBLE)
        omega = self.branch(branches, OMEGA)
        self.assertEqual(omega.handle, self.helper.hwnd(OMEGA))

    def test_branches_sorted_by_locale_word_order(self):
        self.set_mode(LIST_ALL, "menu")
        self.set_filter("e2e")
        branches = self.wait_for_ours(OURS - {OMEGA})
        # Word order: letters first, case only on a tie, accents as their base letter.
        self.assertEqual([b.title for b in branches],
                         [ALPHA, BRAVO, CHARLIE, DELTA, ECOLE_CAPS, ECOLE_LOWER])

    def test_first_branch_selected_after_each_rebuild(self):
        triggers = {
            "refresh button": lambda: self.probe.command(ids.kBtnRefreshList),
            "filter change": lambda: self.set_filter("e2e"),
            "list mode change": lambda: self.set_mode(LIST_ALL, "combo"),
            "view menu": lambda: self.set_mode(LIST_ONLY_VISIBLE, "menu"),
        }
        for name, trigger in triggers.items():
            with self.subTest(trigger=name):
                branches = self.probe.branches()
                self.assertGreater(len(branches), 1)
                last = branches[-1]
                self.probe.select_tree_item(last.item)
                wait_until(lambda: self.probe.selected_item().item == last.item,
                           message="the last branch selected")
                trigger()

                def first_selected():
                    items = self.probe.tree()
                    selected = [i for i in items if i.selected]
                    return items and items[0].level == 0 and selected == [items[0]]
                wait_until(first_selected, message="the first branch selected")

    def test_detail_lines(self):
        self.set_mode(LIST_ALL, "menu")
        branches = self.wait_for_ours(OURS)
        for b in branches:
            self.assertEqual([line.split(":")[0] for line in b.lines],
                             ["Handle", "Owner Process", "Position", "State"], b.title)

        alpha = self.branch(branches, ALPHA)
        left, top = self.probe.info(f"h:{self.helper.hwnd(ALPHA)}")["rect"][:2]
        self.assertEqual((left, top), ALPHA_RECT[:2])
        cases = [
            (ALPHA, "Handle: ", str(self.helper.hwnd(ALPHA))),
            (ALPHA, "Position: ", "100x50 - Primary Monitor"),
            (ALPHA, "State: ", "Visible on desktop"),
            (CHARLIE, "Position: ", "Minimized to task bar"),
            (CHARLIE, "State: ", "Visible on desktop"),
            (BRAVO, "State: ", "Invisible"),
            (OMEGA, "Position: ", "160x120 - Primary Monitor"),
        ]
        for title, prefix, value in cases:
            with self.subTest(title=title, line=prefix):
                self.assertEqual(self.branch(branches, title).line(prefix), value)
        self.assertEqual(alpha.handle, self.helper.hwnd(ALPHA))


if __name__ == "__main__":
    unittest.main()
