"""The theme: every window of the program dark when Windows' app mode is dark or the option says
so, switched live, and the list's colours kept readable. Measured on the screen's pixels."""

import unittest

from harness import DesktopTestCase, HelperWindow, Image, ids, shared_desktop, wait_until

BM_CLICK = 0x00F5
TCM_GETITEMCOUNT = 0x1304
WM_CLOSE = 0x0010
APP_MODE_AREA = "ImmersiveColorSet"
HELPERS = ("E2E Theme Alpha", "E2E Theme Beta")


def luminance(rgb) -> float:
    """WCAG 2 relative luminance of an (R, G, B) pixel."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b) -> float:
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


class Look:
    """The pixels of a screen rectangle: how many are dark, how many light."""

    def __init__(self, image: Image, rect, inset: int = 3):
        left, top, right, bottom = rect
        self.pixels = [image.pixel(x, y)
                       for y in range(top + inset, bottom - inset)
                       for x in range(left + inset, right - inset)]

    def share(self, test) -> float:
        return sum(1 for p in self.pixels if test(p)) / max(1, len(self.pixels))

    @property
    def dark_share(self) -> float:
        return self.share(lambda p: sum(p) / 3 < 70)

    @property
    def light_share(self) -> float:
        return self.share(lambda p: sum(p) / 3 > 180)

    @property
    def light_pixels(self) -> int:
        return sum(1 for p in self.pixels if sum(p) / 3 > 180)


class ThemeCase(DesktopTestCase):
    """What every theme test reads: rectangles of the program's controls on the screen."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(title, rect=(60 + 40 * i, 60 + 40 * i, 460, 360))
                for i, title in enumerate(HELPERS)]

    def look(self, target, name: str) -> Look:
        shot = self.desktop.screenshot(name)
        return Look(Image(shot), self.probe.info(target)["rect"])

    def assert_dark(self, target, what: str, text: bool = True):
        def dark():
            look = self.look(target, what)
            return look.dark_share > 0.6 and (not text or look.light_pixels >= 8)
        wait_until(dark, 15, message=f"{what} drawn dark with light text")

    def assert_light(self, target, what: str):
        wait_until(lambda: self.look(target, what).light_share > 0.6, 15,
                   message=f"{what} drawn light")

    def list_helpers(self):
        """The helper windows in the list (some text in the filter box too), the details panel
        open."""
        self.probe.set_filter("E2E Theme")
        wait_until(lambda: [b.title for b in self.probe.branches()] == list(HELPERS),
                   message="the helper windows listed")
        if not self.probe.is_visible(ids.kPnWinInfo):
            self.probe.command(ids.kTbExpandInfo)
            wait_until(lambda: self.probe.is_visible(ids.kPnWinInfo), message="the panel open")

    def main_parts(self):
        return [(ids.kTvWindows, "the window tree", True),
                (ids.kLWinInfo, "the details panel", True),
                (ids.kSbMain, "the status bar", True),
                (ids.kEFilter, "the filter box", True)]

    def open_options(self) -> tuple:
        self.probe.command(ids.kOptions1)
        dialog = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                            message="the options dialog")[0]
        wait_until(lambda: self.probe.is_visible(f"h:{dialog}"), message="the dialog shown")
        controls = {c["id"]: c for c in self.probe.children(f"h:{dialog}")}
        return f"h:{dialog}", controls

    def show_page(self, controls: dict, index: int):
        """A real click on the tab, as a user turns the page."""
        tabs = f"h:{controls[ids.kPcOptions]['hwnd']}"
        left, top = self.probe.info(tabs)["rect"][:2]
        centres = (27, 80, 135, 189)  # of the four tabs at 100 %
        self.desktop.xdotool("mousemove", str(left + centres[index]), str(top + 10), "click", "1")
        wait_until(lambda: self.probe.tabs(tabs)[0] == index, message=f"page {index} shown")

    def close_options(self, dialog: str):
        self.probe.close_window(dialog)
        wait_until(lambda: not self.probe.is_visible(dialog), message="the dialog closed")


class DarkAppModeTest(ThemeCase):
    """A Windows whose app mode is dark (AppsUseLightTheme = 0), the option left at "Same as
    Windows"."""

    @classmethod
    def setUpClass(cls):
        shared_desktop().probe.set_app_mode(0)
        try:
            super().setUpClass()
        except BaseException:
            shared_desktop().probe.set_app_mode(None)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            super().tearDownClass()
        finally:
            shared_desktop().probe.set_app_mode(None)

    def test_1_every_part_comes_up_dark(self):
        self.list_helpers()
        for target, what, text in self.main_parts():
            with self.subTest(what):
                self.assert_dark(target, what, text)
        dialog, controls = self.open_options()
        try:
            pages = [(ids.kPgGeneral, "General"), (ids.kPgColors, "Colors"),
                     (ids.kPgSearch, "Search"), (ids.kPgLayouts, "Layouts")]
            for index, (page, name) in enumerate(pages):
                with self.subTest(page=name):
                    self.show_page(controls, index)
                    self.assert_dark(f"h:{controls[page]['hwnd']}", f"the {name} page")
        finally:
            self.close_options(dialog)

    def test_2_switched_to_light_while_running_turns_light_without_a_restart(self):
        self.list_helpers()
        self.assert_dark(ids.kTvWindows, "the window tree")
        # A dialog open at the change is drawn again where it stands.
        dialog, controls = self.open_options()
        page = f"h:{controls[ids.kPgGeneral]['hwnd']}"
        self.assert_dark(page, "the General page")
        try:
            self.probe.set_app_mode(1)
            self.probe.setting_change(APP_MODE_AREA)
            self.assert_light(page, "the General page after the change")
        finally:
            self.close_options(dialog)
        for target, what, _ in self.main_parts():
            with self.subTest(what):
                self.assert_light(target, f"{what} after the change")
        # And back, by the same broadcast.
        self.probe.set_app_mode(0)
        self.probe.setting_change(APP_MODE_AREA)
        self.assert_dark(ids.kTvWindows, "the window tree dark again")

    def test_3_a_value_of_another_type_means_light(self):
        self.list_helpers()
        self.probe.set_app_mode("0")
        self.probe.setting_change(APP_MODE_AREA)
        try:
            self.assert_light(ids.kTvWindows, "the window tree with a REG_SZ app mode")
        finally:
            self.probe.set_app_mode(0)
            self.probe.setting_change(APP_MODE_AREA)
        self.assert_dark(ids.kTvWindows, "the window tree with the app mode dark again")


class DarkOptionTest(ThemeCase):
    """"Dark" chosen on a light Windows, and a list colour of the user's that is dark."""

    # Navy (0x800000: blue 128) for the visible windows: unreadable on a dark page as it is.
    options_conf = "[General]\nCheckForUpdates=0\nVisColor=8388608\n[Appearance]\nTheme=Dark\n"

    def test_dark_is_forced_on_a_light_system(self):
        self.list_helpers()
        for target, what, text in self.main_parts():
            with self.subTest(what):
                self.assert_dark(target, what, text)

    def test_a_dark_colour_of_the_users_is_drawn_lifted_keeping_its_hue(self):
        self.list_helpers()
        self.assert_dark(ids.kTvWindows, "the window tree")
        # The second row is not selected: its text lies on the dark page itself.
        row = [b for b in self.probe.branches() if b.title == HELPERS[1]][0]
        self.assertFalse(row.selected)
        rect = self.probe.item_rect(row.item)
        image = Image(self.desktop.screenshot("lifted colour"))
        page = image.pixel(rect[0] - 2 if rect[0] > 2 else rect[0], rect[1] + 1)
        text = [image.pixel(x, y) for y in range(rect[1], rect[3])
                for x in range(rect[0], rect[2])]
        ink = max(text, key=lambda p: contrast(p, page))
        self.assertGreaterEqual(contrast(ink, page), 4.0, f"text {ink} on {page}")
        r, g, b = ink
        self.assertGreater(b, r + 40, f"the blue kept: {ink}")
        self.assertGreater(b, g, f"the blue kept: {ink}")
        # The stored value stays navy.
        self.probe.command(ids.kOptions1)
        dialog = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"))[0]
        wait_until(lambda: self.probe.is_visible(f"h:{dialog}"))
        controls = {c["id"]: c for c in self.probe.children(f"h:{dialog}")}
        self.probe.send_message(f"h:{controls[ids.kBtnOK]['hwnd']}", BM_CLICK)
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="OK")
        saved = self.desktop.read_options_conf()
        self.assertIn("VisColor=8388608", saved)
        self.assertIn("Theme=Dark", saved)

    def test_the_save_layout_dialog_is_dark(self):
        self.probe.post_message("main", 0x0111, ids.kSaveLayout1)  # WM_COMMAND
        dialog = wait_until(lambda: self.probe.find("TfrmLayoutName", "Save Layout"),
                            message="the Save Layout dialog")[0]
        try:
            wait_until(lambda: self.probe.is_visible(f"h:{dialog}"), message="shown")
            self.assert_dark(f"h:{dialog}", "the Save Layout dialog")
        finally:
            self.probe.post_message(f"h:{dialog}", WM_CLOSE)
            wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="closed")


class ThemeOptionTest(ThemeCase):
    """The option, changed in the dialog on a light Windows: in force at OK, without a
    restart, and kept in the file."""

    app_scope = "test"

    def choose(self, radio_id: int):
        dialog, controls = self.open_options()
        self.show_page(controls, 1)
        self.probe.send_message(f"h:{controls[radio_id]['hwnd']}", BM_CLICK)
        self.probe.send_message(f"h:{controls[ids.kBtnOK]['hwnd']}", BM_CLICK)
        wait_until(lambda: not self.probe.is_visible(dialog), message="closed by OK")

    def test_dark_chosen_at_ok_and_same_as_windows_again(self):
        self.list_helpers()
        self.assert_light(ids.kTvWindows, "the window tree at first")
        self.assertNotIn("[Appearance]", self.desktop.read_options_conf() or "")
        self.choose(ids.kRbThemeDark)
        self.assert_dark(ids.kTvWindows, "the window tree after OK")
        self.assertIn("[Appearance]\r\nTheme=Dark\r\n", self.desktop.read_options_conf())
        self.choose(ids.kRbThemeSystem)
        self.assert_light(ids.kTvWindows, "the window tree as Windows is")
        self.assertIn("Theme=System\r\n", self.desktop.read_options_conf())


if __name__ == "__main__":
    unittest.main()
