"""The automatic layouts with real display changes: the virtual desktop is resized as a monitor
that goes and comes back would change the set-up, and the program puts the windows back when a
set-up with a layout is in force again. Wine 8 tells no program of another program's moves, so
the layouts seen here are the one taken when the option is on at start and those a script puts
in the file; what the program hears of moves is tested in the Windows tier.

Also the captures: the desktop's own windows, tool windows and windows never activated are left
out of every layout."""

import copy
import json
import unittest

from harness import DesktopTestCase, HelperWindow, _find_exe, remove_layouts_files, wait_until

AUTO_CONF = ("[General]\nCheckForUpdates=0\nAutoRefresh=0\n"
             "[Layouts]\nRestoreOnDisplayChange=1\n")
TITLE = "E2E Auto Layout"
HOME = (100, 120, 500, 420)
FULL = (1280, 1024)
SMALL = (1024, 768)
FULL_SETUP = "1 monitor, 1280 \u00d7 1024"
SMALL_SETUP = "1 monitor, 1024 \u00d7 768"


class AutomaticLayoutTest(DesktopTestCase):
    options_conf = AUTO_CONF
    app_scope = "test"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(TITLE, rect=HOME)]

    def setUp(self):
        self.file = _find_exe("vantrel.exe").parent / "layouts.json"
        remove_layouts_files(self.file.parent)
        self.addCleanup(remove_layouts_files, self.file.parent)
        self.work_area = self.desktop.work_area()
        # The window at home before the program starts: its first layout holds it there.
        self.probe.move_window(self.target(), *HOME[:2])
        wait_until(lambda: self.rect() == HOME, message="the window at home")
        super().setUp()
        self.addCleanup(self._full_display)
        wait_until(lambda: self.saved_place(FULL_SETUP) == HOME, 20,
                   message="the automatic layout of the first set-up")

    def _full_display(self):
        self.probe.change_display(*FULL)
        # The task bar follows the desktop a moment later; the next test needs it in place.
        wait_until(lambda: self.desktop.work_area() == self.work_area, 30,
                   message="the work area as it was")

    def target(self):
        return f"h:{self.helper.hwnd(TITLE)}"

    def rect(self):
        return tuple(self.probe.info(self.target())["rect"])

    def layouts(self):
        try:
            return json.loads(self.file.read_text(encoding="utf-8"))["layouts"]
        except (OSError, ValueError, KeyError):
            return []

    def saved_place(self, setup):
        """Where the automatic layout of the set-up keeps the window, if it does."""
        for layout in self.layouts():
            if layout["automatic"] and layout["setup"]["description"] == setup:
                for window in layout["windows"]:
                    if window["title"] == TITLE:
                        normal = window["normal"]
                        return (normal["left"], normal["top"], normal["right"], normal["bottom"])
        return None

    def test_a_set_up_that_returns_puts_the_window_back(self):
        # The smaller set-up's layout, as a script writes it: the window at another place.
        document = json.loads(self.file.read_text(encoding="utf-8"))
        (full,) = [l for l in document["layouts"] if l["automatic"]]
        small = copy.deepcopy(full)
        small["name"] = small["setup"]["description"] = SMALL_SETUP
        for monitor in small["setup"]["monitors"]:
            monitor["right"], monitor["bottom"] = SMALL
        small["windows"] = [w for w in small["windows"] if w["title"] == TITLE]
        small["windows"][0]["normal"] = dict(left=300, top=200, right=700, bottom=500)
        small["windows"][0]["monitor"]["right"], small["windows"][0]["monitor"]["bottom"] = SMALL
        document["layouts"].append(small)
        self.file.write_text(json.dumps(document), encoding="utf-8")

        self.assertEqual(self.probe.change_display(*SMALL), SMALL)
        wait_until(lambda: self.rect() == (300, 200, 700, 500), 20,
                   message="the smaller set-up's layout put back once it settled")
        wait_until(lambda: self.probe.status().startswith(f'Layout "{SMALL_SETUP}": '),
                   message="the restore on the status bar")
        # The user moves the window; then the first set-up comes back.
        self.probe.move_window(self.target(), 560, 400)
        wait_until(lambda: self.rect()[:2] == (560, 400), message="the window moved")
        self.assertEqual(self.probe.change_display(*FULL), FULL)
        wait_until(lambda: self.rect() == HOME, 20, message="the window back at home")
        wait_until(lambda: self.probe.status().startswith(f'Layout "{FULL_SETUP}": '),
                   message="the restore on the status bar")

    def test_a_blink_of_the_display_puts_the_window_back(self):
        # There and back within a second, the window moved in between: the set-up in force
        # afterwards is the one before, and its windows go back to its layout.
        self.assertEqual(self.probe.change_display(*SMALL), SMALL)
        self.probe.move_window(self.target(), 600, 420)
        self.assertEqual(self.rect()[:2], (600, 420), "the window moved")
        self.assertEqual(self.probe.change_display(*FULL), FULL)
        wait_until(lambda: self.rect() == HOME, 20, message="the window back at home")
        self.assertEqual(self.saved_place(FULL_SETUP), HOME,
                         "the move in the display change never became the layout")
        self.assertIsNone(self.saved_place(SMALL_SETUP))


class LayoutsLeaveTheDesktopAloneTest(DesktopTestCase):
    """What the program's capture keeps, seen through vantrelctl's save, which uses the same."""
    app_scope = None
    LEFT_OUT = [HelperWindow("Program Manager", cls="Progman", rect=(0, 0, 300, 200)),
                HelperWindow("E2E WorkerW", cls="WorkerW", rect=(10, 10, 300, 200)),
                HelperWindow("E2E Task Bar", cls="Shell_SecondaryTrayWnd", rect=(20, 20, 300, 200)),
                HelperWindow("E2E Tool", toolwindow=True, rect=(30, 30, 300, 200)),
                HelperWindow("E2E Never Active", noactivate=True, rect=(40, 40, 300, 200))]
    KEPT = HelperWindow("E2E Kept", rect=(50, 50, 300, 200))

    def setUp(self):
        super().setUp()
        self.file = _find_exe("vantrelctl.exe").parent / "layouts.json"
        remove_layouts_files(self.file.parent)
        self.addCleanup(remove_layouts_files, self.file.parent)

    def test_the_shell_tool_windows_and_windows_never_activated_are_not_kept(self):
        helper = self.desktop.spawn_helper(self.KEPT, *self.LEFT_OUT)
        self.addCleanup(helper.stop)
        for window in self.LEFT_OUT:
            self.assertTrue(self.probe.info(f"h:{helper.hwnd(window.title)}")["visible"])
        result = self.desktop.run_ctl("layout", "save", "E2E Shell")
        self.assertEqual(result.code, 0, result.err)
        (layout,) = json.loads(self.file.read_text(encoding="utf-8"))["layouts"]
        titles = {w["title"] for w in layout["windows"]}
        self.assertIn(self.KEPT.title, titles)
        self.assertEqual(titles & {w.title for w in self.LEFT_OUT}, set())
        self.assertEqual({w["class"] for w in layout["windows"]}
                         & {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"},
                         set())


if __name__ == "__main__":
    unittest.main()
