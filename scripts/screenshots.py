#!/usr/bin/env python3
"""Makes the pictures of docs/ from one run of vantrel.exe under Wine, each cropped to the
window(s) it shows:

  screenshot.png   the main window with the details panel open
  highlight.png    the highlight laid over a window
  options.png      the options dialog, its two pages side by side
  about.png        the about box
  quicksearch.png  the quick search box and its list of matches

Usage: scripts/screenshots.py [OUTPUT_FOLDER]   (run scripts/build.sh x86_64 first)
Environment as for the end-to-end tests (VANTREL_BUILD_DIR, WINEPREFIX, XVFB_DISPLAY_BASE);
scripts/screenshot.sh sets them.
"""

import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import (DEFAULT_OPTIONS_CONF, Desktop, HelperWindow, ids,  # noqa: E402
                     wait_until)

MARGIN = 16
BM_SETCHECK = 0x00F1
NOTEPAD = "Quarterly report.txt - Notepad"
MAIL = "Inbox - Mail"


class Shooter:
    def __init__(self, desktop: Desktop, out: Path):
        self.desktop = desktop
        self.probe = desktop.probe
        self.out = out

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
        path = self.out / name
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
        self.desktop.xdotool("mousemove", str(left + 75), str(top + 10), "click", "1")
        wait_until(lambda: self.probe.tabs(f"h:{pages['hwnd']}")[0] == 1,
                   message="the Colors page")
        colors = self.settled_shot("options-colors")
        self.desktop.xdotool("mousemove", "1200", "40")
        first = self.crop(general, [rect], "options-general.png", margin=0)
        second = self.crop(colors, [rect], "options-colors.png", margin=0)
        path = self.out / "options.png"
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

    def quick_search(self):
        self.probe.close_window("main")  # the box works while the main window is hidden
        wait_until(lambda: not self.probe.is_visible("main"), message="the main window hidden")
        self.probe.command(ids.kQuickSearch1)
        box = f"h:{self.probe.find('TfrmQSearch', 'Search Window')[0]}"
        wait_until(lambda: self.probe.focus(box)[1] == ids.kESearch, message="the search field")
        self.desktop.xdotool("type", "--delay", "40", "report")
        quick_list = f"h:{self.probe.find('TfrmQuickList', 'Quick List')[0]}"
        wait_until(lambda: self.probe.is_visible(quick_list), message="the quick list")
        wait_until(lambda: len(self.probe.tree(ids.kTvWindows)) >= 10, message="two matches")
        self.crop(self.settled_shot("quicksearch"), [self.rect(box), self.rect(quick_list)],
                  "quicksearch.png", margin=40)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "docs").resolve()
    out.mkdir(parents=True, exist_ok=True)
    desktop = Desktop().start()
    try:
        helper = desktop.spawn_helper(
            HelperWindow(NOTEPAD, rect=(40, 40, 560, 420)),
            HelperWindow(MAIL, rect=(120, 160, 600, 520)),
            HelperWindow("Report draft - Writer", rect=(60, 560, 560, 900)),
            HelperWindow("Build output", visible=False))
        desktop.start_vantrel(options_conf=DEFAULT_OPTIONS_CONF)
        shooter = Shooter(desktop, out)
        shooter.main_window()
        shooter.highlight(helper)
        shooter.options()
        shooter.about()
        shooter.quick_search()
    finally:
        desktop.stop()


if __name__ == "__main__":
    main()
