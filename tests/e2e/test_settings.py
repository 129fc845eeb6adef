"""The settings file: defaults on a first run, everything read back after a restart, and a
save that cannot write leaves the old file whole."""

import subprocess
import unittest

from harness import (LIST_ALL, LIST_ONLY_VISIBLE, DesktopTestCase, HelperWindow, Image, ids,
                     wait_until)
from site_server import SiteServer

IDOK = 1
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

    def error_box(self):
        """(handle, message) of the program's error box once it is up."""
        def shown():
            for hwnd in self.probe.find("#32770", "Vantrel"):
                for child in self.probe.children(f"h:{hwnd}"):
                    if child["text"].startswith("Cannot create file"):
                        return hwnd, child["text"]
            return None
        return wait_until(shown, 15, message="the error box")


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


if __name__ == "__main__":
    unittest.main()
