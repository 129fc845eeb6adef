"""The Help menu: the about box, and the two web pages handed to the shell."""

import unittest

from harness import DesktopTestCase, Image, ids, wait_until
from shell_logger import ShellLogger
from site_server import PORT

FUCHSIA = (255, 0, 255)


class AboutBoxTest(DesktopTestCase):
    def about(self) -> int:
        found = self.probe.find("TfrmAbout", "About Vantrel")
        self.assertEqual(len(found), 1)
        return found[0]

    def open_about(self) -> int:
        about = self.about()
        self.probe.command(ids.kAbout1)
        wait_until(lambda: self.probe.is_visible(f"h:{about}") and self.probe.foreground() == about,
                   message="the about box in front")
        return about

    def click(self, x: int, y: int):
        self.desktop.xdotool("mousemove", str(x), str(y), "click", "1")

    def test_opens_centred_and_closes_when_another_window_is_activated(self):
        about = self.open_about()
        info = self.probe.info(f"h:{about}")
        left, top, right, bottom = info["rect"]
        self.assertEqual((right - left, bottom - top), (530, 311))
        self.assertEqual(info["client"], (530, 311))
        # Centred on the 1280 x 1024 desktop, where the main window is.
        self.assertEqual((left, top), ((1280 - 530) // 2, (1024 - 311) // 2))

        # The fuchsia corners are see-through; the picture itself is drawn.
        shot = Image(self.desktop.screenshot("about box"))
        self.assertNotEqual(shot.pixel(left, top), FUCHSIA)
        self.assertNotEqual(shot.pixel(right - 1, bottom - 1), FUCHSIA)
        centre = shot.pixel(left + 100, top + 60)
        self.assertNotEqual(centre, FUCHSIA)
        self.assertGreater(sum(centre), 600, "a pale background")

        main_left, main_top, main_right, _ = self.probe.info("main")["rect"]
        self.click((main_left + main_right) // 2, main_top + 8)
        wait_until(lambda: not self.probe.is_visible(f"h:{about}"), message="the about box closed")
        self.assertTrue(self.probe.is_visible("main"))
        self.assertTrue(self.probe.info("main")["topmost"])

        # The same box comes back at the same place, and a click on its picture closes it.
        self.assertEqual(self.open_about(), about)
        self.assertEqual(self.probe.info(f"h:{about}")["rect"], (left, top, right, bottom))
        self.click(left + 100, top + 60)
        wait_until(lambda: not self.probe.is_visible(f"h:{about}"), message="closed by a click")
        self.assertTrue(self.app.running())


class HelpLinksTest(DesktopTestCase):
    """The shell's http handler is a logger of ours for the length of the class."""

    shell: ShellLogger

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.shell = ShellLogger(cls.desktop, cls.desktop.artifacts / "opened-addresses.txt")

    @classmethod
    def tearDownClass(cls):
        cls.shell.restore()
        super().tearDownClass()

    def test_help_items_open_the_help_page_and_the_home_page(self):
        self.probe.command(ids.kOnlinehelp1)
        wait_until(lambda: len(self.shell.opened()) == 1, message="the help page opened")
        self.probe.command(ids.kHomepage1)
        wait_until(lambda: len(self.shell.opened()) == 2, message="the home page opened")
        self.assertEqual(self.shell.opened(), [f"http://127.0.0.1:{PORT}/usercases.php",
                                               f"http://127.0.0.1:{PORT}"])
        about = self.probe.find("TfrmAbout", "About Vantrel")[0]
        self.assertFalse(self.probe.is_visible(f"h:{about}"), "the help items open nothing else")
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    unittest.main()
