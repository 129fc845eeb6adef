"""The options dialog's Layouts page: the layouts vantrelctl saved while the program runs, listed
when the page opens, renamed and deleted from the page with its questions answered, and
layouts.json as it is afterwards."""

import json
import time
import unittest

from harness import (DesktopTestCase, HelperWindow, _find_exe, ids, remove_layouts_file,
                     wait_until)

QUIET_CONF = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n"
SETUP = "1 monitor, 1280 \u00d7 1024"
BM_CLICK = 0x00F5
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7
LAYOUTS_TAB_CENTRE = 189  # of the fourth tab, from the tab control's left at 100 %
FIRST_ROW_Y = 28  # the middle of the list's first row, below its headings, at 100 %


class LayoutsPageTest(DesktopTestCase):
    options_conf = QUIET_CONF
    app_scope = "test"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow("E2E Page Layout", rect=(100, 100, 500, 400))]

    def setUp(self):
        self.file = _find_exe("vantrel.exe").parent / "layouts.json"
        remove_layouts_file(self.file)
        self.addCleanup(remove_layouts_file, self.file)
        super().setUp()

    def ctl_save(self, name):
        result = self.desktop.run_ctl("layout", "save", name)
        self.assertEqual(result.code, 0, f"{result.out} {result.err}")

    def stored(self):
        """{name: takenAt} of layouts.json."""
        document = json.loads(self.file.read_text(encoding="utf-8"))
        return {layout["name"]: layout["takenAt"] for layout in document["layouts"]}

    def open_layouts_page(self, turn_the_page=True):
        self.probe.command(ids.kOptions1)
        found = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                           message="the options dialog")
        dialog = f"h:{found[0]}"
        wait_until(lambda: self.probe.is_visible(dialog), message="the dialog shown")
        self.controls = {c["id"]: f"h:{c['hwnd']}" for c in self.probe.children(dialog)}
        if turn_the_page:
            # A real click on the tab, as a user turns the page.
            tabs = self.controls[ids.kPcOptions]
            left, top = self.probe.info(tabs)["rect"][:2]
            self.desktop.xdotool("mousemove", str(left + LAYOUTS_TAB_CENTRE), str(top + 10),
                                 "click", "1")
        wait_until(lambda: self.probe.is_visible(self.controls[ids.kPgLayouts]),
                   message="the Layouts page shown")
        return dialog

    def rows(self):
        """The list's rows: (name, set-up, windows), without the time saved."""
        listed = self.probe.list_view(self.controls[ids.kLvLayouts])
        return [tuple(texts[:3]) for _, texts in listed]

    def select(self, name):
        index = [row[0] for row in self.rows()].index(name)
        self.probe.select_row(index, self.controls[ids.kLvLayouts])
        wait_until(lambda: self.probe.info(self.controls[ids.kBtnDeleteLayout])["enabled"],
                   message="Delete enabled for the selected row")

    def click(self, button):
        self.probe.post_message(self.controls[button], BM_CLICK)

    def question(self, text_part):
        """The Yes/No box over the options dialog whose text holds text_part."""
        def shown():
            for box in self.probe.find("#32770", "Vantrel"):
                if self.probe.is_visible(f"h:{box}") and any(
                        text_part in c["text"] for c in self.probe.children(f"h:{box}")):
                    return box
            return None
        return f"h:{wait_until(shown, message=f'the question {text_part!r}')}"

    def answer(self, box, button):
        self.probe.command(button, target=box)
        wait_until(lambda: int(box[2:]) not in self.probe.find("#32770", "Vantrel"),
                   message="the question answered")

    def name_box(self):
        found = wait_until(lambda: [h for h in self.probe.find("TfrmLayoutName", "Rename Layout")
                                    if self.probe.is_visible(f"h:{h}")],
                           message="the Rename Layout dialog")
        dialog = f"h:{found[0]}"
        field = [c for c in self.probe.children(dialog) if c["id"] == ids.kELayoutName][0]
        return dialog, f"h:{field['hwnd']}"

    def test_a_layout_saved_by_vantrelctl_is_listed_renamed_and_deleted(self):
        self.ctl_save("E2E First")
        dialog = self.open_layouts_page()
        windows = str(len(json.loads(self.file.read_text(encoding="utf-8"))["layouts"][0]
                          ["windows"]))
        wait_until(lambda: self.rows() == [("E2E First", SETUP, windows)],
                   message="the layout vantrelctl saved, listed when the page opened")
        saved = self.probe.list_view(self.controls[ids.kLvLayouts])[0][1][3]
        self.assertRegex(saved, r"\d", "when it was saved")
        self.probe.close_window(dialog)
        wait_until(lambda: not self.probe.is_visible(dialog), message="the dialog closed")

        # Saved while the dialog was closed: there at the next opening, on the same page.
        self.ctl_save("E2E Second")
        dialog = self.open_layouts_page(turn_the_page=False)
        wait_until(lambda: sorted(row[0] for row in self.rows()) == ["E2E First", "E2E Second"],
                   message="the second layout listed at the next opening")

        # Rename: the name box offers the old name; the new one goes to the file.
        self.select("E2E First")
        self.click(ids.kBtnRenameLayout)
        box, field = self.name_box()
        self.assertEqual(self.probe.text(field), "E2E First")
        self.probe.set_text(field, "E2E Renamed")
        self.probe.command(IDOK, target=box)
        wait_until(lambda: "E2E Renamed" in [row[0] for row in self.rows()],
                   message="the renamed layout listed")
        self.assertEqual(sorted(self.stored()), ["E2E Renamed", "E2E Second"])
        self.assertEqual(self.probe.text(self.controls[ids.kLbLayoutsNote]),
                         'Layout "E2E First" renamed "E2E Renamed"')

        # Delete asks first: No keeps it, Yes deletes it.
        self.select("E2E Second")
        self.click(ids.kBtnDeleteLayout)
        self.answer(self.question('Delete the layout "E2E Second"?'), IDNO)
        self.assertEqual(sorted(self.stored()), ["E2E Renamed", "E2E Second"])
        self.click(ids.kBtnDeleteLayout)
        self.answer(self.question('Delete the layout "E2E Second"?'), IDYES)
        wait_until(lambda: [row[0] for row in self.rows()] == ["E2E Renamed"],
                   message="the deleted layout gone from the list")
        self.assertEqual(list(self.stored()), ["E2E Renamed"])

    def test_a_layout_saved_again_meanwhile_is_asked_about_anew(self):
        self.ctl_save("E2E Busy")
        first = self.stored()["E2E Busy"]
        self.open_layouts_page()
        wait_until(lambda: [row[0] for row in self.rows()] == ["E2E Busy"],
                   message="the layout listed")
        # A real click on the row, then the Delete key.
        lv = self.controls[ids.kLvLayouts]
        left, top = self.probe.info(lv)["rect"][:2]
        self.desktop.xdotool("mousemove", str(left + 30), str(top + FIRST_ROW_Y), "click", "1")
        wait_until(lambda: (self.probe.list_view(lv)[0][0], self.probe.focus()[1])
                   == (True, ids.kLvLayouts), message="the row selected, the list focused")
        self.desktop.xdotool("key", "Delete")
        box = self.question('Delete the layout "E2E Busy"?')
        # vantrelctl saves it again while the question is open (a second later: the file
        # tells the saves apart by their second).
        wait_until(lambda: time.time() >= first + 1, message="the next second")
        self.ctl_save("E2E Busy")
        self.assertNotEqual(self.stored()["E2E Busy"], first)
        self.answer(box, IDYES)
        # Not deleted unseen: the question comes again, about the layout as it is now.
        again = self.question("was saved again meanwhile")
        self.assertIn("E2E Busy", self.stored())
        self.answer(again, IDYES)
        wait_until(lambda: self.rows() == [], message="the list empty")
        self.assertEqual(self.stored(), {})
        self.assertEqual(self.probe.text(self.controls[ids.kLbLayoutsNote]),
                         'Layout "E2E Busy" deleted')


if __name__ == "__main__":
    unittest.main()
