"""The system-wide hotkeys, typed as real key chords, and the tray icon with its menu, driven
the way the shell drives it: the shell's calls on the icon and its callback message."""

import unittest

from harness import DesktopTestCase, HelperWindow, ids, wait_until

MOD_CONTROL_SHIFT = 0x0002 | 0x0004
VK_A, VK_Q, VK_W, VK_F12 = 0x41, 0x51, 0x57, 0x7B
WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP = 0x0202, 0x0203, 0x0205
BM_CLICK, HKM_GETHOTKEY = 0x00F5, 0x0402
HOTKEYF_CONTROL_SHIFT = 0x0300
FOCUS = "E2E Hotkey Focus"
FOCUS_RECT = (20, 20, 320, 220)
TRAY_CORNER = ("1250", "1014")
EMPTY_DESKTOP = ("100", "600")


class HotKeyTestCase(DesktopTestCase):
    """Hotkeys typed while a helper window has the focus."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(FOCUS, rect=FOCUS_RECT)]

    def focus_elsewhere(self):
        """A real click on the helper window, which the main window does not cover."""
        self.desktop.xdotool("mousemove", "170", "120", "click", "1")
        wait_until(lambda: self.probe.foreground() == self.helper.hwnd(FOCUS),
                   message="the helper window in the foreground")

    def toggle_main_window_with(self, chord: str):
        main = self.probe.main_window()
        self.focus_elsewhere()
        self.desktop.xdotool("key", chord)
        wait_until(lambda: not self.probe.is_visible("main"), message="the main window hidden")
        self.focus_elsewhere()
        self.desktop.xdotool("key", chord)
        wait_until(lambda: self.probe.is_visible("main") and self.probe.foreground() == main,
                   message="the main window shown in the foreground")


class HotKeyTest(HotKeyTestCase):
    def test_main_hotkey_hides_and_shows_the_main_window(self):
        self.toggle_main_window_with("ctrl+shift+w")

    def test_search_hotkey_shows_and_hides_the_quick_search_box(self):
        box = self.probe.find("TfrmQSearch")[0]
        self.focus_elsewhere()
        self.desktop.xdotool("key", "ctrl+shift+q")
        wait_until(lambda: self.probe.is_visible(f"h:{box}"), message="the box shown")
        self.desktop.xdotool("key", "ctrl+shift+q")
        wait_until(lambda: not self.probe.is_visible(f"h:{box}"), message="the box hidden")

    def test_another_program_cannot_take_the_hotkeys(self):
        self.assertFalse(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))
        self.assertFalse(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_Q))
        self.assertTrue(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_F12),
                        "a combination nobody holds")


class StoredHotKeyTest(HotKeyTestCase):
    """A main hotkey changed in the options dialog is saved, and is the one registered at the
    next start."""

    options_conf = "[General]\nCheckForUpdates=0\n[User]\nShowMainHotKey=24641\n"  # Ctrl+Shift+A

    def test_the_stored_combination_acts_and_the_default_one_is_free(self):
        self.assertFalse(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_A))
        self.assertTrue(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))
        self.toggle_main_window_with("ctrl+shift+a")


class ChangedHotKeyTest(HotKeyTestCase):
    """A main hotkey changed in the options dialog is saved and acts from the next start; until
    then the combination registered at start keeps working."""

    app_scope = "test"

    def change_main_hotkey(self, chord: str, expected: int):
        """Types the chord into the dialog's main hotkey control and presses OK."""
        self.probe.command(ids.kOptions1)
        dialog = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                            message="the options dialog")[0]
        wait_until(lambda: self.probe.is_visible(f"h:{dialog}"), message="the dialog shown")
        controls = {c["id"]: c for c in self.probe.children(f"h:{dialog}")}
        hotkey = f"h:{controls[ids.kHkMain]['hwnd']}"
        left, top, right, bottom = self.probe.info(hotkey)["rect"]
        self.desktop.xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2),
                             "click", "1")
        wait_until(lambda: self.probe.focus(f"h:{dialog}")[1] == ids.kHkMain,
                   message="the hotkey control focused")
        self.desktop.xdotool("key", chord)
        wait_until(lambda: self.probe.send_message(hotkey, HKM_GETHOTKEY) == expected,
                   message=f"{chord} in the control")
        self.probe.post_message(f"h:{controls[ids.kBtnOK]['hwnd']}", BM_CLICK)
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="OK closes")

    def test_the_old_combination_acts_until_a_restart_then_the_new_one(self):
        self.change_main_hotkey("ctrl+shift+a", HOTKEYF_CONTROL_SHIFT | VK_A)
        self.assertIn("ShowMainHotKey=24641", self.desktop.read_options_conf().splitlines())
        # Until the next start: the old combination still toggles the main window and is still
        # ours; the new one is not registered.
        self.toggle_main_window_with("ctrl+shift+w")
        self.assertFalse(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))
        self.assertTrue(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_A))

        # Exit lets go of what was registered; the next start takes the new combination.
        self.desktop.stop_vantrel(self.app)
        self.assertTrue(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))
        self.app = self.desktop.start_vantrel()
        self.toggle_main_window_with("ctrl+shift+a")
        self.assertTrue(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))


class TrayMenuTest(DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.set_main_visible(True)

    def set_main_visible(self, visible: bool):
        if self.probe.is_visible("main") != visible:
            self.probe.command(ids.kShowVantrel1)
            wait_until(lambda: self.probe.is_visible("main") == visible,
                       message=f"the main window visible {visible}")

    def open_menus(self) -> list:
        return [w["hwnd"] for w in self.probe.windows() if w["cls"] == "#32768" and w["visible"]]

    def right_click_icon(self):
        # The pointer stands where a right click on the icon leaves it: in the task bar's
        # corner, so the menu opens above it.
        self.desktop.xdotool("mousemove", *TRAY_CORNER)
        self.probe.post_message("main", ids.kTrayIconMessage, ids.kTrayIcon, WM_RBUTTONUP)
        return wait_until(self.open_menus, message="the tray menu open")

    def test_icon_is_in_the_notification_area(self):
        self.assertTrue(self.probe.has_tray_icon("main", ids.kTrayIcon))
        self.assertFalse(self.probe.has_tray_icon("main", ids.kTrayIcon + 1), "no other icon")

    def test_icon_comes_back_when_the_task_bar_is_made_anew(self):
        self.assertTrue(self.probe.delete_tray_icon("main", ids.kTrayIcon))
        self.assertFalse(self.probe.has_tray_icon("main", ids.kTrayIcon))
        self.probe.broadcast("TaskbarCreated")
        wait_until(lambda: self.probe.has_tray_icon("main", ids.kTrayIcon),
                   message="the icon added again")

    def test_right_click_opens_the_menu_and_escape_closes_it(self):
        # Left clicks come first and do nothing: once the menu is open they have been handled.
        for mouse in (WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP):
            self.probe.post_message("main", ids.kTrayIconMessage, ids.kTrayIcon, mouse)
        self.right_click_icon()
        self.assertTrue(self.probe.is_visible("main"))
        self.assertFalse(self.probe.is_visible(f"h:{self.probe.find('TfrmQSearch')[0]}"))
        self.desktop.xdotool("key", "Escape")
        wait_until(lambda: not self.open_menus(), message="the tray menu closed")
        self.assertTrue(self.probe.is_visible("main"))

    def test_click_elsewhere_closes_the_menu(self):
        for visible in (True, False):
            with self.subTest(main_visible=visible):
                self.set_main_visible(visible)
                self.right_click_icon()
                self.desktop.xdotool("mousemove", *EMPTY_DESKTOP, "click", "1")
                wait_until(lambda: not self.open_menus(), message="the tray menu closed")
                self.assertEqual(self.probe.is_visible("main"), visible)

    def test_choosing_show_vantrel_in_the_menu_hides_the_main_window(self):
        self.right_click_icon()
        self.desktop.xdotool("key", "v")
        wait_until(lambda: not self.open_menus(), message="the tray menu closed")
        wait_until(lambda: not self.probe.is_visible("main"), message="the main window hidden")

    def test_show_vantrel_command_toggles_the_main_window(self):
        main = self.probe.main_window()
        for visible in (False, True):
            self.probe.command(ids.kShowVantrel1)
            wait_until(lambda: self.probe.is_visible("main") == visible,
                       message=f"the main window visible {visible}")
        wait_until(lambda: self.probe.foreground() == main, message="the main window in front")

    def test_show_quick_search_command_shows_the_box(self):
        box = f"h:{self.probe.find('TfrmQSearch')[0]}"
        self.probe.command(ids.kShowQuickSearch1)
        wait_until(lambda: self.probe.is_visible(box), message="the quick search box shown")
        self.probe.show_window(box, 0)
        wait_until(lambda: not self.probe.is_visible(box), message="the box hidden again")


class TrayExitTest(DesktopTestCase):
    app_scope = "test"

    def test_exit_frees_the_hotkeys_before_the_window_goes(self):
        """Destroying the window frees its hotkeys anyway, so they are looked at while the
        exit still runs: a save that fails holds it at its error box, after the hotkeys."""
        main = self.probe.main_window()
        self.assertTrue(self.probe.has_tray_icon(f"h:{main}", ids.kTrayIcon))
        self.assertFalse(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))
        self.assertFalse(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_Q))
        # A folder where the save's temporary file would go makes the save fail.
        temporary = self.desktop.options_conf_path.with_name("options.conf.tmp")
        temporary.mkdir()
        self.addCleanup(temporary.rmdir)
        self.probe.command(ids.kExit1)
        box = wait_until(lambda: self.probe.find("#32770", "Vantrel"), 30,
                         message="the failed save's error box")[0]
        self.assertTrue(self.app.running())
        self.assertEqual(self.probe.main_window(), main, "the main window still exists")
        for key, name in ((VK_W, "Ctrl+Shift+W"), (VK_Q, "Ctrl+Shift+Q")):
            self.assertTrue(self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, key),
                            f"{name} still held while the exit runs")
        self.probe.command(1, f"h:{box}")  # IDOK
        self.assertEqual(self.app.wait_exit(), 0)
        with self.subTest("tray icon"):
            # The icon goes with the window: the program removes it then, and Wine drops the
            # icon of a window that no longer exists by itself, so the two look alike here.
            self.skipTest("under Wine the program's removal of its icon cannot be told apart")


class HiddenAtStartTest(HotKeyTestCase):
    """HideMainWindow=1: the program starts with its main window hidden; the hotkey and the
    tray menu's Show Vantrel bring it up."""

    app_scope = None

    def start_hidden(self):
        app = self.desktop.start_vantrel(
            wait=False, options_conf="[General]\nCheckForUpdates=0\nHideMainWindow=1\n")
        self.addCleanup(self.desktop.stop_vantrel, app)

        # The hotkeys are registered in the same step that shows and then hides the window;
        # a posted round trip after that comes back once the step is over.
        def up():
            if not app.running():
                raise AssertionError(f"vantrel.exe ended with {app.process.returncode}")
            return (self.probe.main_window() and self.probe.status_counts()
                    and not self.probe.can_register_hotkey(MOD_CONTROL_SHIFT, VK_W))
        wait_until(up, 30, message="the program up, its hotkeys registered")
        self.probe.round_trip()
        self.assertTrue(self.probe.has_tray_icon("main", ids.kTrayIcon))
        self.assertFalse(self.probe.is_visible("main"), "the main window at start")

    def test_the_main_window_stays_hidden_until_asked_for(self):
        for way in ("hotkey", "tray menu"):
            with self.subTest(way=way):
                self.start_hidden()
                if way == "hotkey":
                    self.focus_elsewhere()
                    self.desktop.xdotool("key", "ctrl+shift+w")
                else:
                    self.probe.command(ids.kShowVantrel1)
                wait_until(lambda: self.probe.is_visible("main"), message="the main window")
                self.doCleanups()


if __name__ == "__main__":
    unittest.main()
