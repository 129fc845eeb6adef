"""The update check at start-up, against tests/tools/site_server.py on the build's site port.

LoadSettings reads CheckForUpdates from options.conf (written by the harness from
``options_conf``) and runs the check at the first show.
"""

import unittest
from pathlib import Path

from harness import DesktopTestCase, Image, ids, wait_until
from site_server import VERSION_ADDRESS, SiteServer

LINK_BLUE = (0, 0, 255)


class StartupCheckCase(DesktopTestCase):
    app_scope = "test"
    version = "3"
    serve = True
    server = None

    def setUp(self):
        if self.serve:
            self.server = SiteServer(self.version, Path(self.desktop.artifacts) / "site.log")
            self.addCleanup(self.server.stop)
        super().setUp()

    def updater(self) -> int:
        return self.probe.find("TfrmUpdater", "Oskaro Updater 1.0")[0]


class CheckOffTest(StartupCheckCase):
    options_conf = "[General]\nCheckForUpdates=0\n"

    def test_no_request_when_the_check_is_off(self):
        self.assertEqual(self.server.requests(), [])
        self.assertFalse(self.probe.is_visible(f"h:{self.updater()}"))


class NewerReleaseTest(StartupCheckCase):
    options_conf = "[General]\nCheckForUpdates=1\n"

    def test_a_newer_release_shows_the_update_window(self):
        updater = self.updater()
        wait_until(lambda: self.probe.is_visible(f"h:{updater}"), message="the update window")
        self.assertIn("Vantrel 3 is out", self.news_text(updater))
        # Nothing of ours covers the links: their blue is on the screen.
        left, top, _, _ = self.probe.info(f"h:{updater}")["rect"]
        shot = Image(self.desktop.screenshot("update window"))
        for x0, width in ((314, 105), (444, 37)):
            pixels = {shot.pixel(left + x, top + y)
                      for x in range(x0, x0 + width) for y in range(280, 293)}
            self.assertIn(LINK_BLUE, pixels, f"the link at {x0}")
        self.assertEqual(self.server.requests()[:2],
                         ["/version/vantrel.ver", "/version/vantrel.news"])

    def news_text(self, updater: int) -> str:
        for child in self.probe.children(f"h:{updater}"):
            if child["id"] == ids.kUpdaterWebBrowser1:
                return child["text"]
        return ""


class SameReleaseTest(StartupCheckCase):
    options_conf = "[General]\nCheckForUpdates=1\n"
    version = "2"

    def test_the_same_release_shows_nothing(self):
        self.assertEqual(self.server.requests(), ["/version/vantrel.ver"])
        self.assertFalse(self.probe.is_visible(f"h:{self.updater()}"))


class ServerDownTest(StartupCheckCase):
    options_conf = "[General]\nCheckForUpdates=1\n"
    app_scope = None
    serve = False

    def test_the_error_box_then_the_start_completes(self):
        app = self.desktop.start_vantrel(wait=False, options_conf=self.options_conf)
        self.addCleanup(self.desktop.stop_vantrel, app)
        box = wait_until(lambda: self.probe.find("#32770", "Vantrel"), 30,
                         message="the error box")[0]
        texts = [c["text"] for c in self.probe.children(f"h:{box}")]
        self.assertIn(f"Cannot open URL {VERSION_ADDRESS}.", texts)
        self.probe.command(1, f"h:{box}")  # IDOK
        wait_until(lambda: self.probe.main_window() and self.probe.is_visible("main")
                   and self.probe.status_counts(), 30, message="the start completed")
        self.assertFalse(self.probe.is_visible(f"h:{self.updater()}"))


if __name__ == "__main__":
    unittest.main()
