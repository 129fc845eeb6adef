"""Robustness: many refreshes, windows that come and go, copies started together, damaged
settings files."""

import unittest
from collections import Counter

from harness import DesktopTestCase, HelperWindow, ids, wait_until
from site_server import SiteServer

KIB_PER_MIB = 1024


class RefreshMemoryTest(DesktopTestCase):
    """A thousand refreshes leave the working set and the program's windows flat (and, where
    the system answers, the handle, GDI and USER counts)."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(f"E2E Memory {i}", rect=(40 + 9 * i, 40 + 7 * i, 340 + 9 * i,
                                                      240 + 7 * i), visible=i % 4 != 0)
                for i in range(20)]

    def test_thousand_refreshes_leave_the_working_set_flat(self):
        self.probe.select_combo(0)  # all windows, hidden ones too
        wait_until(lambda: self.probe.status_counts().summary >= 20, message="every window")
        pid = self.probe.info("main")["pid"]
        # Caches, the heap and the tree's item pool settle during the first refreshes.
        self.probe.send_command_repeated(ids.kBtnRefreshList, 100)
        before_kib = self.app.rss_kib()
        before = self.probe.resources(pid)
        self.probe.send_command_repeated(ids.kBtnRefreshList, 1000)
        after_kib = self.app.rss_kib()
        after = self.probe.resources(pid)
        self.assertLessEqual(after_kib - before_kib, KIB_PER_MIB,
                             f"working set {before_kib} KiB before, {after_kib} KiB after")
        self.assertGreater(before["windows"], 0, "the program's windows counted")
        self.assertEqual(after["windows"], before["windows"], "windows of the program")
        for key in ("handles", "gdi", "user"):
            with self.subTest(key):
                if before[key] is None or after[key] is None:
                    self.skipTest(f"the system answers no {key} count (Wine answers none)")
                self.assertLessEqual(after[key] - before[key], 2, f"{key}: {before} -> {after}")
        self.assertGreaterEqual(self.probe.status_counts().summary, 20)


class WindowChurnTest(DesktopTestCase):
    """Windows created and destroyed every few milliseconds while the list refreshes."""

    # The refreshes are the test's own: on a loaded machine the run outlasts the auto-refresh
    # interval, whose rebuild would pull the tree's items from under the probe's reads.
    options_conf = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n"

    def test_refresh_among_vanishing_windows(self):
        churn = self.desktop.spawn_helper(churn_ms=3)
        self.addCleanup(churn.stop)
        self.probe.select_combo(0)

        def churn_listed():
            self.probe.send_command(ids.kBtnRefreshList)
            return any(b.title.startswith("E2E Churn ") for b in self.probe.branches())
        wait_until(churn_listed, message="churning windows in the list")
        for round_ in range(40):
            self.probe.send_command_repeated(ids.kBtnRefreshList, 5)
            self.probe.set_filter("E2E Churn" if round_ % 2 else "")
            branches = self.probe.branches()
            handles = Counter(b.handle for b in branches)
            twice = [h for h, n in handles.items() if n > 1]
            self.assertEqual(twice, [], "a window listed twice")
            self.assertTrue(self.app.running(), "vantrel.exe ended")
        self.assertTrue(self.probe.is_visible("main"))
        self.assertIsNotNone(self.probe.status_counts())


class SimultaneousStartTest(DesktopTestCase):
    app_scope = None

    def test_four_copies_leave_one(self):
        self.desktop.write_options_conf(self._options_conf_content())
        copies = [self.desktop.start_vantrel(wait=False) for _ in range(4)]
        running = []

        def three_ended():
            running[:] = [c for c in copies if c.running()]
            return len(running) == 1
        try:
            wait_until(three_ended, timeout=60, message="three of the four copies to end")
            for copy in copies:
                if copy is not running[0]:
                    self.assertEqual(copy.process.returncode, 0)
            survivor = running[0]
            wait_until(lambda: self.probe.main_window() and self.probe.status_counts(), 30,
                       message="the remaining copy's list")
            self.assertEqual(len(self.probe.find("TfrmMain")), 1)
            self.assertTrue(survivor.running())
        finally:
            for copy in copies:
                self.desktop.stop_vantrel(copy)


# Every key of the settings file, with the section it belongs to.
SETTINGS_KEYS = {
    "General": ["HideMainWindow", "CheckForUpdates", "HideSystemWindows", "ForceShow",
                "AutoRefresh", "ShowSearch", "RefreshTime", "VisColor", "InvisColor",
                "SystemColor"],
    "User": ["ListType", "StayOnTop", "ShowMainHotKey", "ShowSearchHotKey", "AdditionalInfo"],
    "Position": ["MainX", "MainY", "MainWidth", "MainHeight", "SearchX", "SearchY"],
}


def every_key(value: str) -> str:
    """An options.conf with every key set to ``value``, but the update check off."""
    lines = []
    for section, keys in SETTINGS_KEYS.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key in keys if key != "CheckForUpdates"]
        if section == "General":
            lines.append("CheckForUpdates=0")
        lines.append("")
    return "\n".join(lines)


# What each holder reads from a file the rules cannot use: the key's default.
DEFAULT_VALUES = {
    "HideMainWindow": "0", "HideSystemWindows": "0", "ForceShow": "0", "AutoRefresh": "1",
    "ShowSearch": "0", "RefreshTime": "30", "VisColor": "-16777208", "InvisColor": "-16777199",
    "SystemColor": "255", "ListType": "1", "StayOnTop": "1", "ShowMainHotKey": "24663",
    "ShowSearchHotKey": "24657", "AdditionalInfo": "0",
}
# 0xFFFFFFFF is a whole number: -1 as a colour and a list mode (no mode chosen), true as a
# boolean, its low 16 bits as a hotkey, and the shortest refresh time.
HEXADECIMAL_VALUES = {
    "HideMainWindow": "1", "HideSystemWindows": "1", "ForceShow": "1", "AutoRefresh": "1",
    "ShowSearch": "1", "RefreshTime": "3", "VisColor": "-1", "InvisColor": "-1",
    "SystemColor": "-1", "ListType": "-1", "StayOnTop": "1", "ShowMainHotKey": "65535",
    "ShowSearchHotKey": "65535", "AdditionalInfo": "1",
}


def saved_values(text: str) -> dict:
    """Key to value of a saved options.conf, whatever section the key is in."""
    values = {}
    for line in text.splitlines():
        if "=" in line and not line.startswith("["):
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


DAMAGED_FILES = {
    "garbled": every_key("x7;=]\u00e4[\t0x"),
    "huge": every_key("99999999999999999999999999"),
    "negative": every_key("-2147483649"),
    "hexadecimal": every_key("0xFFFFFFFF"),
    "values missing": every_key(""),
    "keys missing": "[General]\nCheckForUpdates=0\n[User]\n[Position]\n",
    "no sections": "HideMainWindow\nListType=1=2\n[\n]]\n=5\n",
    "empty": "",
    "binary junk": bytes((i * 193 + 7) % 256 for i in range(4096)),
}


class DamagedSettingsFileTest(DesktopTestCase):
    """A damaged options.conf: the program starts, builds its list, and the file survives."""
    app_scope = None

    @classmethod
    def helper_windows(cls):
        return [HelperWindow("E2E Settings Damage", rect=(300, 300, 600, 500))]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # An empty or unreadable file leaves the update check on: it asks the test web server,
        # which announces no newer release.
        cls.server = SiteServer("2", cls.desktop.artifacts / "damaged-settings-site.log")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        super().tearDownClass()

    def start_and_leave(self, content, expected=None):
        app = self.desktop.start_vantrel(wait=False, options_conf=content)
        self.addCleanup(self.desktop.stop_vantrel, app)
        # A file that reads as HideMainWindow hides the window right after its first show, and
        # a ListType outside 0 to 2 lists nothing, so the status bar's count of the windows is
        # what shows that the program started and built its list.
        counts = wait_until(lambda: app.running() and self.probe.main_window()
                            and self.probe.status_counts(), 30,
                            message="the main window and its list")
        self.assertGreater(counts.summary, 0)
        self.probe.send_command(ids.kBtnRefreshList)
        self.assertTrue(app.running())
        self.probe.command(ids.kExit2)
        self.assertEqual(app.wait_exit(), 0)
        self.assertTrue(self.desktop.options_conf_path.exists(), "options.conf is gone")
        # The exit's save writes back what every holder started on.
        saved = saved_values(self.desktop.options_conf_path.read_bytes().decode("utf-8"))
        expected = expected or DEFAULT_VALUES
        self.assertEqual({key: saved.get(key) for key in expected}, expected)


def _damaged_file_test(content, expected):
    def test(self):
        self.start_and_leave(content, expected)
    return test


for _name, _content in DAMAGED_FILES.items():
    setattr(DamagedSettingsFileTest, "test_" + _name.replace(" ", "_"),
            _damaged_file_test(_content,
                               HEXADECIMAL_VALUES if _name == "hexadecimal" else DEFAULT_VALUES))


if __name__ == "__main__":
    unittest.main()
