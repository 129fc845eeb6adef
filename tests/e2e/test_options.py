"""The options dialog opened from View > Options in the running program."""

import unittest

from harness import DesktopTestCase, ids, wait_until

BM_GETCHECK = 0x00F0
BM_CLICK = 0x00F5
HKM_GETHOTKEY = 0x0402
CTRL_SHIFT = 0x0300


class OptionsDialogTest(DesktopTestCase):
    app_scope = "class"

    def dialog(self) -> int:
        found = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                           message="the options dialog")
        self.assertEqual(len(found), 1, "one options dialog only")
        return found[0]

    def controls(self, dialog: int) -> dict:
        return {c["id"]: c for c in self.probe.children(f"h:{dialog}")}

    def open_dialog(self) -> tuple:
        self.probe.command(ids.kOptions1)
        dialog = self.dialog()
        wait_until(lambda: self.probe.is_visible(f"h:{dialog}"), message="the dialog shown")
        return dialog, self.controls(dialog)

    def checked(self, control: dict) -> bool:
        return self.probe.send_message(f"h:{control['hwnd']}", BM_GETCHECK) == 1

    def test_view_options_opens_the_dialog_modally_and_ok_closes_it(self):
        dialog, controls = self.open_dialog()
        info = self.probe.info(f"h:{dialog}")
        self.assertEqual(info["client"], (331, 423))
        self.assertEqual(info["owner"], self.probe.main_window())
        self.assertFalse(self.probe.info("main")["enabled"], "the main window waits")

        self.assertEqual(self.probe.tabs(f"h:{controls[ids.kPcOptions]['hwnd']}"),
                         (0, ["General", "Colors", "Search", "Layouts"]))
        self.assertTrue(controls[ids.kPgGeneral]["visible"])
        self.assertFalse(controls[ids.kPgColors]["visible"])
        self.assertEqual(controls[ids.kCbForceShow]["text"], "Force show command for windows")
        self.assertEqual(controls[ids.kBtnOK]["text"], "&OK")
        # The default combinations, Ctrl+Shift+W and Ctrl+Shift+Q, in the hotkey controls.
        self.assertEqual(self.probe.send_message(f"h:{controls[ids.kHkMain]['hwnd']}",
                                                 HKM_GETHOTKEY), CTRL_SHIFT | ord("W"))
        self.assertEqual(self.probe.send_message(f"h:{controls[ids.kHkSearch]['hwnd']}",
                                                 HKM_GETHOTKEY), CTRL_SHIFT | ord("Q"))
        self.assertEqual(controls[ids.kERefreshTime]["text"], "30")

        # Asked again while open: the same dialog, brought forward, no second one.
        self.probe.command(ids.kOptions1)
        self.assertEqual(self.dialog(), dialog)
        self.assertTrue(self.probe.is_visible(f"h:{dialog}"))

        force_show = controls[ids.kCbForceShow]
        self.assertFalse(self.checked(force_show))
        self.probe.post_message(f"h:{force_show['hwnd']}", BM_CLICK)
        wait_until(lambda: self.checked(force_show), message="Force show ticked")
        self.probe.post_message(f"h:{controls[ids.kBtnOK]['hwnd']}", BM_CLICK)
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="OK closes")
        wait_until(lambda: self.probe.info("main")["enabled"], message="the main window free")
        self.assertIn("ForceShow=1", self.desktop.read_options_conf().splitlines())

        # The tick lives on for the run: the next opening shows it.
        self.open_dialog()
        self.assertTrue(self.checked(force_show))
        self.probe.close_window(f"h:{dialog}")
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="closed")
        self.assertEqual(self.probe.find("TfrmOptions", "Vantrel Options"), [dialog],
                         "closing only hides")
        wait_until(lambda: self.probe.info("main")["enabled"], message="the main window free")


if __name__ == "__main__":
    unittest.main()
