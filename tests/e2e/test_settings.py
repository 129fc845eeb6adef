"""The settings file: defaults on a first run, everything read back after a restart, a
save that cannot write leaves the old file whole, and a file that is there but cannot be read
is never written over by the program by itself."""

import select
import subprocess
import unittest

from harness import (LIST_ALL, LIST_ONLY_VISIBLE, DesktopTestCase, HelperWindow, Image, ids,
                     wait_until, _find_exe)
from shell_logger import windows_path
from site_server import SiteServer

IDOK = 1
BM_CLICK = 0x00F5
IMAGE_LOCK_OFF = 3
NEW_FILE_KEYS = [
    ("General", ["HideMainWindow", "CheckForUpdates", "HideSystemWindows", "ForceShow",
                 "AutoRefresh", "ShowSearch", "RefreshTime", "VisColor", "InvisColor",
                 "SystemColor"]),
    ("User", ["ListType", "StayOnTop", "ShowMainHotKey", "ShowSearchHotKey", "AdditionalInfo"]),
    ("Position", ["MainX", "MainY", "MainWidth", "MainHeight", "SearchX", "SearchY"]),
]


def parse_ini(text: str) -> dict:
    """{section: {key: value}} in file order, for checking what the program wrote."""
    sections: dict = {}
    current = None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current[key.strip()] = value.strip()
    return sections


class SettingsTestCase(DesktopTestCase):
    app_scope = None  # each test writes its file, starts the program and leaves by File > Exit

    def setUp(self):
        super().setUp()
        path = self.desktop.options_conf_path
        self.temporary = path.with_name(path.name + ".tmp")
        self.addCleanup(self.desktop.write_options_conf, None)

    def start(self, *text):
        """Starts the program over the given settings text (None: no file), or over the file
        as it is."""
        self.app = self.desktop.start_vantrel(**({"options_conf": text[0]} if text else {}))
        self.addCleanup(self.desktop.stop_vantrel, self.app)

    def exit_program(self):
        self.probe.command(ids.kExit2)
        self.assertEqual(self.app.wait_exit(), 0)

    def message_boxes(self) -> list:
        """(handle, message) of every message box of the program now up."""
        return [(hwnd, child["text"]) for hwnd in self.probe.find("#32770", "Vantrel")
                for child in self.probe.children(f"h:{hwnd}")
                if child["text"].startswith("Cannot")]

    def error_box(self, start="Cannot create file"):
        """(handle, message) of the program's error box whose message starts so, once it is
        up."""
        def shown():
            return next(((h, text) for h, text in self.message_boxes()
                         if text.startswith(start)), None)
        return wait_until(shown, 15, message=f"the error box '{start}...'")


class FirstRunTest(SettingsTestCase):
    def test_defaults_then_a_new_file_with_every_key(self):
        # Without a file the update check is on; the server has no newer release.
        server = SiteServer("2", self.desktop.artifacts / "first-run-site.log")
        self.addCleanup(server.stop)
        self.start(None)
        info = self.probe.info("main")
        left, top, right, bottom = info["rect"]
        self.assertEqual((left, top, right - left, bottom - top), (640, 512, 304, 416))
        self.assertTrue(info["topmost"])
        self.assertEqual(self.probe.combo_index(), LIST_ONLY_VISIBLE)
        self.assertFalse(self.probe.is_visible(ids.kPnWinInfo))

        self.exit_program()
        text = self.desktop.read_options_conf()
        self.assertIsNotNone(text)
        self.assertFalse(self.temporary.exists())
        written = parse_ini(text)
        self.assertEqual([(s, list(keys)) for s, keys in written.items()], NEW_FILE_KEYS)
        self.assertEqual(text.count("\r\n\r\n"), 3, "an empty line after each section")
        self.assertEqual(written["General"]["CheckForUpdates"], "1")
        self.assertEqual(written["General"]["VisColor"], "-16777208")
        self.assertEqual(written["General"]["InvisColor"], "-16777199")
        self.assertEqual(written["User"]["ShowMainHotKey"], "24663")
        self.assertEqual(written["Position"],
                         {"MainX": "640", "MainY": "512", "MainWidth": "304",
                          "MainHeight": "416", "SearchX": "640", "SearchY": "512"})


class RestartTest(SettingsTestCase):
    # Colours that nothing else on the desktop draws: red + 256 * green + 65536 * blue.
    VISIBLE_RGB, INVISIBLE_RGB = (0xC0, 0x40, 0x20), (0x10, 0xA0, 0x30)
    STORED = ("; written by hand\n"
              "[general]\n"
              "checkforupdates=0\n"
              "AutoRefresh=0\n"
              "RefreshTime=0x3C\n"
              "VisColor=0x2040C0\n"
              "InvisColor=3186704\n"
              "SystemColor=-16777203\n"
              "ForceShow=1\n"
              "[User]\n"
              "ListType=0\n"
              "StayOnTop=0\n"
              "ShowMainHotKey=49217\n"
              "ShowSearchHotKey=24658\n"
              "AdditionalInfo=1\n"
              "Unknown=kept\n"
              "[Position]\n"
              "MainX=100\n"
              "MainY=80\n"
              "MainWidth=500\n"
              "MainHeight=600\n"
              "SearchX=200\n"
              "SearchY=300\n")

    @classmethod
    def helper_windows(cls):
        return [HelperWindow("E2E Settings shown", rect=(700, 100, 1000, 300)),
                HelperWindow("E2E Settings hidden", visible=False)]

    def tree_colours(self) -> set:
        """Which of the two stored colours the tree's text is drawn in, on screen."""
        left, top, right, bottom = self.probe.info(ids.kTvWindows)["rect"]
        image = Image(self.desktop.screenshot("settings-tree"))
        wanted = {self.VISIBLE_RGB, self.INVISIBLE_RGB}
        return {image.pixel(x, y) for y in range(top, bottom) for x in range(left, right)
                } & wanted

    def check_state(self):
        info = self.probe.info("main")
        self.assertEqual(info["rect"], (100, 80, 600, 680))
        self.assertFalse(info["topmost"])
        self.assertEqual(self.probe.tool_button(ids.kBtnOnTop)[1], IMAGE_LOCK_OFF)
        self.assertEqual(self.probe.combo_index(), LIST_ALL)
        wait_until(lambda: self.probe.is_visible(ids.kPnWinInfo), message="the details panel")
        wait_until(lambda: self.tree_colours() == {self.VISIBLE_RGB, self.INVISIBLE_RGB},
                   message="the stored colours in the tree")

    def test_every_setting_is_read_back_and_saved_again(self):
        self.start(self.STORED)
        self.check_state()
        self.exit_program()
        text = self.desktop.read_options_conf()
        self.assertNotIn("written by hand", text)
        self.assertTrue(text.startswith("[general]\r\nCheckForUpdates=0\r\n"))
        written = parse_ini(text)
        self.assertEqual(written["general"]["RefreshTime"], "60")
        self.assertEqual(written["general"]["AutoRefresh"], "0")
        self.assertEqual(written["general"]["ForceShow"], "1")
        self.assertEqual((written["general"]["VisColor"], written["general"]["InvisColor"],
                          written["general"]["SystemColor"]),
                         (str(0x2040C0), "3186704", "-16777203"))
        self.assertEqual(written["User"],
                         {"ListType": "0", "StayOnTop": "0", "ShowMainHotKey": "49217",
                          "ShowSearchHotKey": "24658", "AdditionalInfo": "1",
                          "Unknown": "kept"})
        self.assertEqual(written["Position"],
                         {"MainX": "100", "MainY": "80", "MainWidth": "500",
                          "MainHeight": "600", "SearchX": "200", "SearchY": "300"})

        # A restart over the file the program wrote finds the same state and writes the same.
        self.start()
        self.check_state()
        self.exit_program()
        self.assertEqual(self.desktop.read_options_conf(), text)


class SaveFailureTest(SettingsTestCase):
    STORED = "[General]\nCheckForUpdates=0\nRefreshTime=45\n[User]\nListType=0\n"

    def check_failed_exit(self):
        """Leaving shows the error box, then ends; the old file is whole, nothing beside it."""
        before = self.desktop.options_conf_path.read_bytes()
        self.exit_program_with_error()
        self.assertEqual(self.desktop.options_conf_path.read_bytes(), before)

    def exit_program_with_error(self):
        self.probe.command(ids.kExit2)
        hwnd, message = self.error_box()
        self.assertRegex(message, r'^Cannot create file ".*\\options\.conf"\. \S.*\.$')
        self.assertTrue(self.app.running(), "the program waits for the box")
        self.probe.command(IDOK, f"h:{hwnd}")
        self.assertEqual(self.app.wait_exit(), 0)

    def test_read_only_file_shows_the_error_and_stays_unchanged(self):
        self.desktop.write_options_conf(self.STORED)
        path = str(self.desktop.options_conf_path)
        subprocess.run(["chattr", "+i", path], check=True)
        self.addCleanup(subprocess.run, ["chattr", "-i", path], check=False)
        self.start()
        self.check_failed_exit()
        self.assertFalse(self.temporary.exists())

    def test_interrupted_save_leaves_the_old_file_and_no_temporary_file(self):
        self.desktop.write_options_conf(self.STORED)
        # A folder where the temporary file would go makes its write fail.
        self.temporary.mkdir()
        self.addCleanup(self.temporary.rmdir)
        self.start()
        self.check_failed_exit()
        self.assertTrue(self.temporary.is_dir())
        self.assertEqual(list(self.temporary.iterdir()), [])


class UnreadableTestCase(SettingsTestCase):
    """options.conf is there, but another program holds it open without sharing (or, with
    HOLD_OPTIONS ("--let-move",), sharing its deletion only: it can be renamed, not read)."""

    HOLD_OPTIONS = ()

    STORED = ("[General]\nCheckForUpdates=0\nRefreshTime=45\n"
              "[User]\nListType=0\nStayOnTop=0\n"
              "[Position]\nMainX=100\nMainY=80\nMainWidth=500\nMainHeight=600\n"
              "[Mine]\nNotes=the user's own\n")
    # Wine's wording of ERROR_SHARING_VIOLATION ("The process cannot access the file because it
    # is being used by another process" on Windows).
    HELD_REASON = "Sharing violation"

    def setUp(self):
        super().setUp()
        path = self.desktop.options_conf_path
        self.aside = path.with_name(path.name + ".bad")
        self.aside.unlink(missing_ok=True)
        self.addCleanup(self.aside.unlink, missing_ok=True)
        # The program starts on the defaults, update check included; the server has nothing
        # newer.
        server = SiteServer("2", self.desktop.artifacts / "unreadable-site.log")
        self.addCleanup(server.stop)
        self.desktop.write_options_conf(self.STORED)
        self.stored = path.read_bytes()
        self.holder = self.hold(path, *self.HOLD_OPTIONS)
        self.start()

    def hold(self, path, *options):
        """Starts file_holder.exe on the file and waits until it holds it."""
        holder = self.desktop.wine(_find_exe("file_holder.exe"), windows_path(path), *options,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(self.desktop.end, holder)

        def answered():
            if not select.select([holder.stdout], [], [], 0.1)[0]:
                return None
            return holder.stdout.readline().decode().strip() or "(ended)"
        self.assertEqual(wait_until(answered, 30, message="the file holder"), "held")
        return holder

    def let_go(self):
        self.holder.stdin.close()
        self.assertEqual(self.holder.wait(timeout=30), 0)

    def dismiss(self, hwnd):
        self.probe.command(IDOK, f"h:{hwnd}")
        wait_until(lambda: hwnd not in self.probe.find("#32770", "Vantrel"),
                   message="the box closed")

    def no_box_after(self, step):
        """Runs the step; once the program has handled what it posted, no box is up."""
        step()
        self.probe.round_trip()
        self.probe.round_trip()
        self.assertEqual(self.message_boxes(), [])

    def quick_search_shown_and_hidden(self):
        self.probe.command(ids.kQuickSearch1)
        box = wait_until(lambda: self.probe.find("TfrmQSearch", "Search Window"),
                         message="the quick search box")[0]
        wait_until(lambda: self.probe.is_visible(f"h:{box}"), message="the box shown")
        self.probe.close_window(f"h:{box}")
        wait_until(lambda: not self.probe.is_visible(f"h:{box}"), message="the box hidden")

    def main_window_hidden_and_shown(self):
        self.probe.close_window("main")
        wait_until(lambda: not self.probe.is_visible("main"), message="the main window hidden")
        self.probe.command(ids.kShowVantrel1)
        wait_until(lambda: self.probe.is_visible("main"), message="the main window shown")

    def press_ok_in_options(self, box_start=None, shown=None):
        """Opens the options and presses OK; with box_start, checks and closes the error box
        that comes first. Gives the box's message. With shown, that is called with the
        dialog's controls before OK."""
        self.probe.command(ids.kOptions1)
        dialog = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                            message="the options dialog")[0]
        wait_until(lambda: self.probe.is_visible(f"h:{dialog}"), message="the dialog shown")
        controls = self.probe.children(f"h:{dialog}")
        if shown:
            shown(controls)
        ok = next(c for c in controls if c["id"] == ids.kBtnOK)
        self.probe.post_message(f"h:{ok['hwnd']}", BM_CLICK)
        message = None
        if box_start:
            hwnd, message = self.error_box(box_start)
            self.dismiss(hwnd)
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="OK closes")
        return message

    def check_read_error_once(self):
        hwnd, message = self.error_box("Cannot read")
        path = windows_path(self.desktop.options_conf_path)
        self.assertTrue(message.startswith(f'Cannot read "{path}". '), message)
        self.assertIn(self.HELD_REASON, message)
        self.assertEqual(len(self.message_boxes()), 1)
        self.dismiss(hwnd)

    def assert_every_stored_key_kept(self):
        written = parse_ini(self.desktop.read_options_conf())
        for section, keys in parse_ini(self.STORED).items():
            for key, value in keys.items():
                self.assertEqual(written.get(section, {}).get(key), value, f"[{section}] {key}")

class UnreadableFileTest(UnreadableTestCase):

    def test_reported_once_run_on_defaults_and_taken_once_let_go(self):
        self.check_read_error_once()
        info = self.probe.info("main")
        left, top, right, bottom = info["rect"]
        self.assertEqual((left, top, right - left, bottom - top), (640, 512, 304, 416))
        self.assertTrue(info["topmost"])
        self.assertEqual(self.probe.combo_index(), LIST_ONLY_VISIBLE)

        # Still held: the save at a quick search hide does not even try (a try would fail and
        # say so), and a later show does not tell again.
        self.no_box_after(self.quick_search_shown_and_hidden)
        self.no_box_after(self.main_window_hidden_and_shown)
        self.assertEqual(self.desktop.options_conf_path.read_bytes(), self.stored)

        # Let go: the next show reads it and takes its values, as the start would have.
        self.let_go()
        self.no_box_after(self.main_window_hidden_and_shown)
        info = self.probe.info("main")
        left, top, right, bottom = info["rect"]
        self.assertEqual((left, top, right - left, bottom - top), (100, 80, 500, 600))
        self.assertFalse(info["topmost"])
        self.assertEqual(self.probe.combo_index(), LIST_ALL)
        self.no_box_after(self.quick_search_shown_and_hidden)
        self.assert_every_stored_key_kept()
        self.exit_program()
        self.assert_every_stored_key_kept()
        self.assertFalse(self.aside.exists())
        self.assertFalse(self.temporary.exists())

    def test_ok_while_held_says_why_and_once_let_go_the_dialog_shows_the_file(self):
        self.check_read_error_once()
        # Still held: it cannot be moved aside, so nothing is written, and the box says why.
        message = self.press_ok_in_options("Cannot move")
        path = windows_path(self.desktop.options_conf_path)
        self.assertTrue(message.startswith(f'Cannot move "{path}" to "{path}.bad". '), message)
        self.assertIn(self.HELD_REASON, message)
        self.assertEqual(self.desktop.options_conf_path.read_bytes(), self.stored)
        self.assertFalse(self.aside.exists())

        # Let go: the next opening of the dialog reads the file and shows its values, and OK
        # writes every key of it back; nothing is set aside, and a file kept earlier stays.
        self.let_go()
        older = b"an older kept file\r\n"
        self.aside.write_bytes(older)

        def shows_the_files_refresh_time(controls):
            field = next(c for c in controls if c["id"] == ids.kERefreshTime)
            self.assertEqual(self.probe.text(f"h:{field['hwnd']}"), "45")
        self.no_box_after(lambda: self.press_ok_in_options(shown=shows_the_files_refresh_time))
        self.assertEqual(self.aside.read_bytes(), older)
        self.assert_every_stored_key_kept()
        self.assertFalse(self.probe.info("main")["topmost"])

        # The file is the program's own again: a quick search hide saves the moved window.
        self.probe.move_window("main", 200, 150)
        wait_until(lambda: self.probe.info("main")["rect"][:2] == (200, 150),
                   message="the main window moved")
        self.no_box_after(self.quick_search_shown_and_hidden)
        self.assertEqual(parse_ini(self.desktop.read_options_conf())["Position"]["MainX"], "200")
        self.exit_program()
        self.assertEqual(self.aside.read_bytes(), older)


class UnreadableMovableFileTest(UnreadableTestCase):
    HOLD_OPTIONS = ("--let-move",)

    def test_ok_sets_the_file_aside_under_a_new_name_never_over_a_kept_one(self):
        self.check_read_error_once()
        older = b"an older kept file\r\n"
        self.aside.write_bytes(older)
        second = self.aside.with_name(self.aside.name + "2")
        second.unlink(missing_ok=True)
        self.addCleanup(second.unlink, missing_ok=True)
        self.no_box_after(self.press_ok_in_options)
        self.assertEqual(self.aside.read_bytes(), older)
        self.let_go()
        self.assertEqual(second.read_bytes(), self.stored)
        written = parse_ini(self.desktop.read_options_conf())
        self.assertEqual([(s, list(keys)) for s, keys in written.items()], NEW_FILE_KEYS)
        self.assertEqual(written["General"]["RefreshTime"], "30")


if __name__ == "__main__":
    unittest.main()
