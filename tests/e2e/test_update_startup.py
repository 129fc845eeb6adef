"""The update check at start-up, against tests/tools/site_server.py on the build's site port.

LoadSettings reads CheckForUpdates from options.conf (written by the harness from
``options_conf``) and runs the check at the first show.
"""

import re
import time
import unittest
from pathlib import Path

from harness import REPO, DesktopTestCase, Image, ids, wait_until
from shell_logger import ShellLogger
from site_server import PORT, VERSION_ADDRESS, SiteServer

LINK_BLUE = (0, 0, 255)
LINK_RED = (255, 0, 0)
# Seconds the whole download may take, as src/settings/update_check.h sets it.
CHECK_TIME_LIMIT = int(re.search(
    r"kCheckTimeLimit\{(\d+)\}",
    (REPO / "src" / "settings" / "update_check.h").read_text(encoding="utf-8")).group(1))


class StartupCheckCase(DesktopTestCase):
    app_scope = "test"
    version = "3"
    serve = True
    trickle = 0  # seconds over which the server trickles each answer; 0 answers at once
    hold = 0  # seconds the server holds the version file's body back after its headers
    server = None

    def setUp(self):
        if self.serve:
            self.server = SiteServer(self.version, Path(self.desktop.artifacts) / "site.log",
                                     self.trickle, self.hold)
            self.addCleanup(self.server.stop)
        super().setUp()

    def updater(self) -> int:
        return self.probe.find("TfrmUpdater", "Oskaro Updater 1.0")[0]

    def wait_for_the_answer_taken(self, path: str = "/version/vantrel.ver"):
        """Until the program has read the answer to ``path`` and handled what it made of it:
        the server has sent it and the client has closed the connection, after which the
        download thread posts its result at once; a posted round trip comes back after that."""
        wait_until(lambda: path in self.server.answered(), 30, message=f"{path} answered")
        self.probe.round_trip()

    def news_text(self, updater: int) -> str:
        for child in self.probe.children(f"h:{updater}"):
            if child["id"] == ids.kUpdaterWebBrowser1:
                return child["text"]
        return ""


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
        # The news page comes from a thread of its own, after the window shows.
        wait_until(lambda: "Vantrel 3 is out" in self.news_text(updater), message="the news")
        # Nothing of ours covers the links: their blue is on the screen.
        left, top, _, _ = self.probe.info(f"h:{updater}")["rect"]
        for x0, width in ((314, 105), (444, 37)):
            self.assertIn(LINK_BLUE, self.link_pixels(left, top, x0, width), f"link at {x0}")
        self.assertEqual(self.server.requests()[:2],
                         ["/version/vantrel.ver", "/version/vantrel.news"])

        # The links: red under the mouse; Download hands the installer to the shell and leaves
        # the window open; Cancel hides it.
        shell = ShellLogger(self.desktop, self.desktop.artifacts / "opened-installer.txt")
        self.addCleanup(shell.restore)
        self.desktop.xdotool("mousemove", str(left + 460), str(top + 286))
        wait_until(lambda: LINK_RED in self.link_pixels(left, top, 444, 37),
                   message="Cancel in red under the mouse")
        self.assertIn(LINK_BLUE, self.link_pixels(left, top, 314, 105))
        self.desktop.xdotool("mousemove", str(left + 360), str(top + 286), "click", "1")
        wait_until(lambda: shell.opened() == [f"http://127.0.0.1:{PORT}/files/vtrl_installer.exe"],
                   message="the installer address opened")
        self.assertTrue(self.probe.is_visible(f"h:{updater}"))
        self.desktop.xdotool("mousemove", str(left + 460), str(top + 286), "click", "1")
        wait_until(lambda: not self.probe.is_visible(f"h:{updater}"), message="Cancel hides it")
        self.assertTrue(self.app.running())

    def link_pixels(self, left: int, top: int, x0: int, width: int) -> set:
        shot = Image(self.desktop.screenshot("update window links"))
        return {shot.pixel(left + x, top + y) for x in range(x0, x0 + width)
                for y in range(280, 293)}



class SlowServerTest(StartupCheckCase):
    """A server that trickles its answers out over seconds: the program starts and answers all
    the while, and the update window still comes, showing "Loading…" until its news arrive."""

    options_conf = "[General]\nCheckForUpdates=1\n"
    app_scope = None
    trickle = 6

    def answers_until(self, condition, message: str):
        """Posted round trips to the main window, each within a second, until the condition."""
        trips = 0
        end = time.monotonic() + 2 * self.trickle + 20
        while not condition():
            self.probe.round_trip(ids.kEFilter, 1000)
            trips += 1
            self.assertLess(time.monotonic(), end, message)
        return trips

    def test_the_program_answers_while_the_check_runs(self):
        app = self.desktop.start_vantrel(wait=False, options_conf=self.options_conf)
        self.addCleanup(self.desktop.stop_vantrel, app)

        def listed():
            if not app.running():
                raise AssertionError(f"vantrel.exe ended with {app.process.returncode}")
            return self.probe.main_window() and self.probe.status_counts()
        wait_until(listed, 30, message="the main window and its list")
        updater = f"h:{self.updater()}"
        self.assertFalse(self.probe.is_visible(updater), "the list is filled before the answer")
        wait_until(lambda: self.server.requests() == ["/version/vantrel.ver"],
                   message="the check under way")

        self.assertGreater(self.answers_until(lambda: self.probe.is_visible(updater),
                                              "the update window"), 0)
        self.assertEqual(self.news_text(int(updater[2:])), "Loading\u2026")
        self.answers_until(lambda: "Vantrel 3 is out" in self.news_text(int(updater[2:])),
                           "the news text")
        self.assertEqual(self.server.requests(), ["/version/vantrel.ver", "/version/vantrel.news"])


class SameReleaseTest(StartupCheckCase):
    options_conf = "[General]\nCheckForUpdates=1\n"
    version = "2"

    def test_the_same_release_shows_nothing(self):
        self.wait_for_the_answer_taken()
        self.assertEqual(self.server.requests(), ["/version/vantrel.ver"])
        self.assertFalse(self.probe.is_visible(f"h:{self.updater()}"))


class ExitDuringCheckTest(StartupCheckCase):
    """Exit while the version file is still coming: the download is left behind, and the
    program ends at once, without the update window or a box."""

    options_conf = "[General]\nCheckForUpdates=1\n"
    app_scope = None
    hold = 4 * CHECK_TIME_LIMIT  # the body would come long after the check's own time limit

    def test_exit_does_not_wait_for_the_download(self):
        app = self.desktop.start_vantrel(options_conf=self.options_conf)
        self.addCleanup(self.desktop.stop_vantrel, app)
        wait_until(lambda: self.server.requests() == ["/version/vantrel.ver"],
                   message="the check under way")
        self.assertEqual(self.server.answered(), [])
        main = self.probe.main_window()
        pid = self.probe.info("main")["pid"]
        self.probe.command(ids.kExit1)

        def ended():
            shown = [(w["cls"], w["title"]) for w in self.probe.windows()
                     if w["visible"] and w["pid"] == pid and w["hwnd"] != main]
            self.assertEqual(shown, [], "a window or box shown at exit")
            return not app.running()
        # An exit that waited for the download would last until the check's time limit.
        wait_until(ended, CHECK_TIME_LIMIT / 2, message="the program ended")
        self.assertEqual(app.process.returncode, 0)
        self.assertEqual(self.server.answered(), [], "the body was still held back")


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


class NoWebSiteTest(StartupCheckCase):
    """A release built with the placeholder host has no web site: nothing to check, no box at
    start, and the help links say so instead of opening an address that leads nowhere."""

    options_conf = "[General]\nCheckForUpdates=1\n"
    app_scope = None

    def test_starts_without_a_box_and_the_help_links_say_there_is_no_site(self):
        shell = ShellLogger(self.desktop, self.desktop.artifacts / "opened-no-site.txt")
        self.addCleanup(shell.restore)
        app = self.desktop.start_vantrel(options_conf=self.options_conf,
                                         exe="vantrel_no_site.exe")
        self.addCleanup(self.desktop.stop_vantrel, app)
        self.assertEqual(self.probe.find("#32770", "Vantrel"), [])

        for command in (ids.kOnlinehelp1, ids.kHomepage1):
            self.probe.command(command)
            box = wait_until(lambda: self.probe.find("#32770", "Vantrel"), 30,
                             message="the notice")[0]
            texts = [c["text"] for c in self.probe.children(f"h:{box}")]
            self.assertIn("No web site is set for this copy of Vantrel.", texts)
            self.probe.command(1, f"h:{box}")  # IDOK
            wait_until(lambda: not self.probe.find("#32770", "Vantrel"), message="the box closed")
        self.assertEqual(shell.opened(), [])
        self.assertEqual(self.server.requests(), [])
        self.assertFalse(self.probe.is_visible(f"h:{self.updater()}"))
        self.assertTrue(app.running())


if __name__ == "__main__":
    unittest.main()
