"""The layouts from the program's own menus: File > Save Layout... with its name dialog,
File > Restore Layout's first item (the most recent layout) and Undo Layout Restore, each
given as the menu gives it."""

import json
import unittest

from harness import (DesktopTestCase, HelperWindow, _find_exe, ids, remove_layouts_file,
                     wait_until)

QUIET_CONF = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n"
TITLE = "E2E Menu Layout"
SAVED_RECT = (100, 100, 500, 400)
IDOK = 1


class LayoutsMenuTest(DesktopTestCase):
    options_conf = QUIET_CONF
    app_scope = "test"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(TITLE, rect=SAVED_RECT)]

    def setUp(self):
        self.file = _find_exe("vantrel.exe").parent / "layouts.json"
        remove_layouts_file(self.file)
        self.addCleanup(remove_layouts_file, self.file)
        super().setUp()

    def rect(self):
        return self.probe.info(f"h:{self.helper.hwnd(TITLE)}")["rect"]

    def open_save_layout(self):
        """File > Save Layout...: the name dialog and its name box, as probe targets."""
        self.probe.command(ids.kSaveLayout1)
        found = wait_until(lambda: self.probe.find("TfrmLayoutName", "Save Layout"),
                           message="the Save Layout dialog")
        dialog = f"h:{found[0]}"
        wait_until(lambda: self.probe.is_visible(dialog), message="the dialog shown")
        field = f"h:{[c for c in self.probe.children(dialog) if c['id'] == ids.kELayoutName][0]['hwnd']}"
        return dialog, field

    def save_by_the_menu(self, name):
        dialog, field = self.open_save_layout()
        self.assertEqual(self.probe.text(field), "1 monitor, 1280 \u00d7 1024",
                         "the display set-up is offered as the name")
        self.probe.set_text(field, name)
        self.probe.command(IDOK, target=dialog)
        wait_until(lambda: not self.probe.is_visible(dialog), message="the dialog closed")

    def test_the_name_box_counts_characters_as_the_name_rule_does(self):
        """64 characters are a name's most, each past U+FFFF one of them as the rule counts."""
        dialog, field = self.open_save_layout()
        self.addCleanup(self.probe.command, 2, target=dialog)  # IDCANCEL
        emojis = "\U0001F600" * 63
        self.probe.set_text(field, emojis)
        left, top, right, bottom = self.probe.info(field)["rect"]
        self.desktop.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "1")
        wait_until(lambda: self.probe.focus(dialog)[1] == ids.kELayoutName,
                   message="the name box focused")
        self.desktop.xdotool("key", "End", "x")
        wait_until(lambda: self.probe.text(field) == emojis + "x",
                   message="the 64th character taken")
        # The 65th is left out: the Backspace after it takes the 64th.
        self.desktop.xdotool("key", "y", "BackSpace")
        wait_until(lambda: self.probe.text(field) == emojis,
                   message="the 65th left out")

    def test_save_move_restore_and_undo_from_the_file_menu(self):
        # The class's helper window, where another test may have left it: at its first place.
        self.probe.move_window(f"h:{self.helper.hwnd(TITLE)}", *SAVED_RECT[:2])
        wait_until(lambda: self.rect() == SAVED_RECT, message="the window at its first place")
        self.save_by_the_menu("E2E Menu")
        wait_until(lambda: self.probe.status().startswith('Layout "E2E Menu" saved: '),
                   message="the save on the status bar")
        document = json.loads(self.file.read_text(encoding="utf-8"))
        (layout,) = document["layouts"]
        self.assertEqual(layout["name"], "E2E Menu")
        self.assertIn(TITLE, [w["title"] for w in layout["windows"]])

        self.probe.move_window(f"h:{self.helper.hwnd(TITLE)}", 600, 500)
        wait_until(lambda: self.rect()[:2] == (600, 500), message="the window moved away")

        # File > Restore Layout > the first (the only) layout.
        self.probe.command(ids.kRestoreLayoutFirst)
        wait_until(lambda: self.rect() == SAVED_RECT, message="the window put back")
        wait_until(lambda: self.probe.status().startswith('Layout "E2E Menu": '),
                   message="the restore on the status bar")

        # File > Undo Layout Restore.
        self.probe.command(ids.kUndoLayout1)
        wait_until(lambda: self.rect()[:2] == (600, 500), message="the window back where it was")

    def test_a_name_that_is_taken_is_replaced_only_after_yes(self):
        self.save_by_the_menu("E2E Twice")
        wait_until(self.file.exists, message="the first save")
        first = json.loads(self.file.read_text(encoding="utf-8"))["layouts"]
        self.probe.move_window(f"h:{self.helper.hwnd(TITLE)}", 640, 480)
        self.save_by_the_menu("E2E Twice")
        question = wait_until(lambda: self.probe.find("#32770", "Vantrel"),
                              message="the question whether to replace")
        self.probe.command(7, target=f"h:{question[0]}")  # IDNO: the name is asked again
        again = wait_until(lambda: [h for h in self.probe.find("TfrmLayoutName", "Save Layout")
                                    if self.probe.is_visible(f"h:{h}")],
                           message="the name asked again")
        self.probe.command(2, target=f"h:{again[0]}")  # IDCANCEL
        wait_until(lambda: not self.probe.is_visible(f"h:{again[0]}"), message="cancelled")
        self.assertEqual(json.loads(self.file.read_text(encoding="utf-8"))["layouts"], first,
                         "No keeps the layout saved first")

    def test_alt_n_takes_the_focus_back_to_the_name_box(self):
        """The label's access key: from a button, Alt+N reaches the name box."""
        dialog, _ = self.open_save_layout()
        self.addCleanup(self.probe.command, 2, target=dialog)  # IDCANCEL
        label = [c for c in self.probe.children(dialog) if c["id"] == ids.kLLayoutName][0]
        left, top, right, bottom = self.probe.info(f"h:{label['hwnd']}")["rect"]
        # A click on the label makes the dialog the window the keys go to.
        self.desktop.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "1")
        wait_until(lambda: self.probe.focus(dialog)[1] == ids.kELayoutName,
                   message="the name box focused")
        self.desktop.xdotool("key", "Tab")
        wait_until(lambda: self.probe.focus(dialog)[1] not in (ids.kELayoutName, 0),
                   message="the focus on a button")
        self.desktop.xdotool("key", "alt+n")
        wait_until(lambda: self.probe.focus(dialog)[1] == ids.kELayoutName,
                   message="Alt+N reached the name box")


if __name__ == "__main__":
    unittest.main()
