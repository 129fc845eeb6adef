#!/usr/bin/env python3
"""Makes the pictures of docs/ from one run of vantrel.exe under Wine, each cropped to the
window(s) it shows:

  screenshot.png   the main window with the details panel open
  highlight.png    the highlight laid over a window
  options.png      the options dialog, its two pages side by side
  about.png        the about box
  quicksearch.png  the quick search box and its list of matches
  quicksearch-ranked.png  the same with "Best matches first" and "Letters in order" on: the
                   best match first, the letters that matched underlined
  layouts-menu.png the File menu open at Restore Layout, two layouts saved
  screenshot-dark.png, options-dark.png   the main window and the options dialog again, with
                   the theme "Dark"

and, from a second run with the screen at 150 % (144 DPI):

  screenshot-150.png, screenshot-dark-150.png  the main window, light and dark
  options-150.png, options-dark-150.png        the options dialog, light and dark

The programs run from copies under the prefix's C:\Program Files, so the owner paths the
pictures show are a user's, not this machine's build tree.

Usage: scripts/screenshots.py [OUTPUT_FOLDER]   (run scripts/build.sh x86_64 first)
Environment as for the end-to-end tests (VANTREL_BUILD_DIR, WINEPREFIX, XVFB_DISPLAY_BASE);
scripts/screenshot.sh sets them.
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import (DEFAULT_OPTIONS_CONF, Desktop, HelperWindow, ProbeError,  # noqa: E402
                     ids, wait_until)

MARGIN = 16
DARK_THEME = "[Appearance]\nTheme=Dark\n"
BM_SETCHECK = 0x00F1
BM_GETCHECK = 0x00F0
BM_CLICK = 0x00F5
NOTEPAD = "Quarterly report.txt - Notepad"
MAIL = "Inbox - Mail"
# The windows of the ranked picture, opened for it alone.
RANKED = [HelperWindow("Explained \u2013 Mail", rect=(700, 40, 1000, 240)),
          HelperWindow("Plans 2027.docx", rect=(720, 60, 1020, 260)),
          HelperWindow("Notes on plans", rect=(740, 80, 1040, 280)),
          HelperWindow("TeamPlanner.xlsx", rect=(760, 100, 1060, 300))]


class Shooter:
    def __init__(self, desktop: Desktop, out: Path, scale: float = 1.0, suffix: str = ""):
        self.desktop = desktop
        self.probe = desktop.probe
        self.out = out
        self.scale = scale
        self.suffix = suffix

    def rect(self, target):
        return self.probe.info(target)["rect"]

    def settled_shot(self, name: str) -> Path:
        """A screenshot taken once two in a row are the same (no half-drawn window)."""
        previous = None
        for _ in range(20):
            shot = self.desktop.screenshot(name)
            data = shot.read_bytes()
            if data == previous:
                return shot
            previous = data
        return shot

    def crop(self, shot: Path, rects, name: str, margin: int = MARGIN) -> Path:
        """Crops to the rectangle around ``rects`` plus ``margin``, inside the screen."""
        left = max(0, min(r[0] for r in rects) - margin)
        top = max(0, min(r[1] for r in rects) - margin)
        right = min(1280, max(r[2] for r in rects) + margin)
        bottom = min(1024, max(r[3] for r in rects) + margin)
        path = self.out / name.replace(".png", f"{self.suffix}.png")
        subprocess.run(["convert", str(shot), "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(path)],
                       check=True)
        print(f"screenshot: {path}")
        return path

    def main_window(self):
        # The list's first window (Inbox - Mail) is selected after every refresh.
        self.probe.command(ids.kBtnRefreshList)
        wait_until(lambda: [b.title for b in self.probe.branches() if b.selected] == [MAIL],
                   message="the helper windows listed")
        self.probe.command(ids.kTbExpandInfo)
        wait_until(lambda: self.probe.listbox()[:1] == [(False, f"Window: {MAIL}")],
                   message="the details panel")
        self.crop(self.settled_shot("main"), [self.rect("main")], "screenshot.png", margin=0)

    def highlight(self, helper):
        overlay = f"h:{self.probe.find('TfrmShowPlaceAndSize', 'Oskaro Support Window')[0]}"
        self.probe.command(ids.kBtnHightlight)
        wait_until(lambda: self.probe.is_visible(overlay), interval=0.02,
                   message="the highlight")
        # The overlay fades within a second: the first picture is the one.
        shot = self.desktop.screenshot("highlight")
        self.crop(shot, [self.rect(f"h:{helper.hwnd(MAIL)}")], "highlight.png", margin=24)
        wait_until(lambda: not self.probe.is_visible(overlay), message="the highlight gone")

    def options(self):
        self.probe.command(ids.kOptions1)
        dialog = f"h:{wait_until(lambda: self.probe.find('TfrmOptions', 'Vantrel Options'))[0]}"
        wait_until(lambda: self.probe.is_visible(dialog), message="the options dialog")
        rect = self.rect(dialog)
        controls = {c["id"]: c for c in self.probe.children(dialog)}
        # The pictures are made with the update check off; the box shows its default, on
        # (only the box: nothing the program reads changes).
        self.probe.send_message(f"h:{controls[ids.kCbCheckForUpdates]['hwnd']}", BM_SETCHECK, 1)
        general = self.settled_shot("options-general")
        pages = controls[ids.kPcOptions]
        left, top = self.rect(f"h:{pages['hwnd']}")[:2]
        # A real click on the second tab, as a user switches pages.
        self.desktop.xdotool("mousemove", str(left + round(75 * self.scale)),
                             str(top + round(10 * self.scale)), "click", "1")
        wait_until(lambda: self.probe.tabs(f"h:{pages['hwnd']}")[0] == 1,
                   message="the Colors page")
        colors = self.settled_shot("options-colors")
        self.desktop.xdotool("mousemove", "1200", "40")
        first = self.crop(general, [rect], "options-general.png", margin=0)
        second = self.crop(colors, [rect], "options-colors.png", margin=0)
        path = self.out / f"options{self.suffix}.png"
        subprocess.run(["convert", "-background", "none", str(first), "-size", "16x1", "xc:none",
                        str(second), "+append", "+repage", str(path)], check=True)
        first.unlink()
        second.unlink()
        print(f"screenshot: {path}")
        self.probe.close_window(dialog)
        wait_until(lambda: not self.probe.is_visible(dialog), message="the dialog closed")

    def about(self):
        found = self.probe.find("TfrmAbout", "About Vantrel")
        if not found:
            return
        box = f"h:{found[0]}"
        self.probe.command(ids.kAbout1)
        try:
            wait_until(lambda: self.probe.is_visible(box), timeout=5, message="the about box")
        except AssertionError:
            print("about box: Help > About shows nothing in this build; no docs/about.png")
            return
        self.crop(self.settled_shot("about"), [self.rect(box)], "about.png", margin=0)
        self.probe.close_window(box)
        wait_until(lambda: not self.probe.is_visible(box), message="the about box closed")

    def save_layout(self, name: str):
        """File > Save Layout... with the name typed into its dialog."""
        self.probe.command(ids.kSaveLayout1)
        found = wait_until(lambda: self.probe.find("TfrmLayoutName", "Save Layout"),
                           message="the Save Layout dialog")
        dialog = f"h:{found[0]}"
        wait_until(lambda: self.probe.is_visible(dialog), message="the dialog shown")
        field = [c for c in self.probe.children(dialog) if c["id"] == ids.kELayoutName][0]
        self.probe.set_text(f"h:{field['hwnd']}", name)
        self.probe.command(1, target=dialog)  # OK
        wait_until(lambda: self.probe.status().startswith(f'Layout "{name}" saved'),
                   message=f"the layout {name!r} saved")

    def layouts_menu(self):
        for name in ("Laptop alone", "At the desk"):
            self.save_layout(name)
        left, top, right, bottom = self.rect("main")
        width, height = self.probe.info("main")["client"]
        border = (right - left - width) // 2
        client_top = bottom - border - height
        # A real click on File in the menu bar, then R opens Restore Layout.
        self.desktop.xdotool("mousemove", str(left + border + round(14 * self.scale)),
                             str(client_top - round(9 * self.scale)), "click", "1")
        menus = lambda: [h for h in self.probe.find("#32768") if self.probe.is_visible(f"h:{h}")]
        wait_until(lambda: len(menus()) >= 1, message="the File menu")
        # R, Restore Layout's access key, given to the open menu.
        self.probe.post_message(f"h:{menus()[0]}", 0x0100, ord("R"), 0)  # WM_KEYDOWN
        wait_until(lambda: len(menus()) >= 2, message="the Restore Layout submenu")
        rects = [self.rect("main")] + [self.rect(f"h:{h}") for h in menus()]
        self.crop(self.settled_shot("layouts-menu"), rects, "layouts-menu.png")
        def escape():
            for menu in menus()[-1:]:
                try:
                    self.probe.post_message(f"h:{menu}", 0x0100, 0x1B, 0)  # Escape
                except ProbeError:
                    pass  # closed meanwhile
            return not menus()
        wait_until(escape, message="the menus closed")

    def quick_search(self):
        self.probe.close_window("main")  # the box works while the main window is hidden
        wait_until(lambda: not self.probe.is_visible("main"), message="the main window hidden")
        self.probe.command(ids.kQuickSearch1)
        box = f"h:{self.probe.find('TfrmQSearch', 'Search Window')[0]}"
        wait_until(lambda: self.probe.focus(box)[1] == ids.kESearch, message="the search field")
        # Set as typing leaves it: with the main window hidden, Wine's virtual desktop does not
        # always hand synthetic keys to the box.
        field = [c for c in self.probe.children(box) if c["id"] == ids.kESearch][0]
        self.probe.set_text(f"h:{field['hwnd']}", "report")
        quick_list = f"h:{self.probe.find('TfrmQuickList', 'Quick List')[0]}"
        wait_until(lambda: self.probe.is_visible(quick_list), message="the quick list")
        wait_until(lambda: len(self.probe.tree(ids.kTvWindows)) >= 10, message="two matches")
        self.crop(self.settled_shot("quicksearch"), [self.rect(box), self.rect(quick_list)],
                  "quicksearch.png", margin=40)

    def tick_search_options(self, *box_ids):
        """Ticks boxes of the options dialog's Search page, as clicks do, and closes it."""
        self.probe.command(ids.kOptions1)
        dialog = f"h:{wait_until(lambda: self.probe.find('TfrmOptions', 'Vantrel Options'))[0]}"
        wait_until(lambda: self.probe.is_visible(dialog), message="the options dialog")
        controls = {c["id"]: c for c in self.probe.children(dialog)}
        for box_id in box_ids:
            box = f"h:{controls[box_id]['hwnd']}"
            self.probe.post_message(box, BM_CLICK)
            wait_until(lambda: self.probe.send_message(box, BM_GETCHECK) == 1,
                       message=f"{controls[box_id]['text']!r} ticked")
        self.probe.close_window(dialog)
        wait_until(lambda: not self.probe.is_visible(dialog), message="the dialog closed")

    def quick_search_ranked(self):
        box = f"h:{self.probe.find('TfrmQSearch', 'Search Window')[0]}"
        self.probe.close_window(box)
        wait_until(lambda: not self.probe.is_visible(box), message="the box hidden")
        self.tick_search_options(ids.kCbBestFirst, ids.kCbLettersInOrder)
        helper = self.desktop.spawn_helper(*RANKED)
        try:
            self.probe.command(ids.kQuickSearch1)
            wait_until(lambda: self.probe.focus(box)[1] == ids.kESearch,
                       message="the search field")
            field = [c for c in self.probe.children(box) if c["id"] == ids.kESearch][0]
            self.probe.set_text(f"h:{field['hwnd']}", "pla")
            quick_list = f"h:{self.probe.find('TfrmQuickList', 'Quick List')[0]}"
            wait_until(lambda: self.probe.is_visible(quick_list), message="the quick list")
            wait_until(lambda: [b.title for b in self.probe.branches()][:1] == [RANKED[1].title],
                       message="the best match first")
            self.crop(self.settled_shot("quicksearch-ranked"),
                      [self.rect(box), self.rect(quick_list)], "quicksearch-ranked.png",
                      margin=40)
        finally:
            helper.stop()


def neutral_copy(desktop: Desktop, exe: Path, folder: str, name: str) -> Path:
    """A copy of a program in a folder of the prefix's C:\\Program Files."""
    target = desktop.prefix / "drive_c" / "Program Files" / folder / name
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(exe, target)
    return target


def start(prefix: str) -> Desktop:
    desktop = Desktop(prefix=prefix).start()
    desktop.vantrel_exe = neutral_copy(desktop, desktop.vantrel_exe, "Vantrel", "vantrel.exe")
    desktop.helper_exe = neutral_copy(desktop, desktop.helper_exe, "Office Suite", "suite.exe")
    return desktop


def shoot(out: Path, prefix: str, scaled: bool):
    desktop = start(prefix)
    # The layouts the pictures show are saved by the run itself, from nothing.
    layouts = desktop.vantrel_exe.parent / "layouts.json"
    if layouts.exists():
        layouts.unlink()
    try:
        helper = desktop.spawn_helper(
            HelperWindow(NOTEPAD, rect=(40, 40, 560, 420)),
            HelperWindow(MAIL, rect=(120, 160, 600, 520)),
            HelperWindow("Report draft - Writer", rect=(60, 560, 560, 900)),
            HelperWindow("Build output", visible=False))
        app = desktop.start_vantrel(options_conf=DEFAULT_OPTIONS_CONF)
        scale, suffix = (1.5, "-150") if scaled else (1.0, "")
        shooter = Shooter(desktop, out, scale=scale, suffix=suffix)
        shooter.main_window()
        if not scaled:
            shooter.highlight(helper)
        shooter.options()
        if not scaled:
            shooter.about()
            shooter.layouts_menu()
            shooter.quick_search()
            shooter.quick_search_ranked()
        # The same two windows with the theme "Dark", from a start with that option.
        desktop.stop_vantrel(app)
        desktop.start_vantrel(options_conf=DEFAULT_OPTIONS_CONF + DARK_THEME)
        dark = Shooter(desktop, out, scale=scale, suffix="-dark" + suffix)
        dark.main_window()
        dark.options()
    finally:
        desktop.stop()


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "docs").resolve()
    out.mkdir(parents=True, exist_ok=True)
    prefix = os.environ["WINEPREFIX"]
    shoot(out, prefix, scaled=False)
    # A prefix of its own with the screen at 150 %, made ready by scripts/screenshot.sh.
    shoot(out, os.environ.get("VANTREL_SCALED_PREFIX", prefix + "-150"), scaled=True)


if __name__ == "__main__":
    main()
