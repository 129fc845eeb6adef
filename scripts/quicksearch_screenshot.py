#!/usr/bin/env python3
"""Makes docs/quicksearch.png: the quick search box and its list of matches over other windows.

Usage: scripts/quicksearch_screenshot.py [OUTPUT.png]   (run scripts/build.sh x86_64 first)
Environment as for the end-to-end tests (VANTREL_BUILD_DIR, WINEPREFIX, XVFB_DISPLAY_BASE).
"""

import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import Desktop, HelperWindow, ids, wait_until  # noqa: E402


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "docs" / "quicksearch.png")
    desktop = Desktop().start()
    try:
        probe = desktop.probe
        desktop.spawn_helper(
            HelperWindow("Quarterly report.txt - Notepad", rect=(330, 250, 880, 640)),
            HelperWindow("Inbox - Mail", rect=(560, 380, 1060, 760)),
            HelperWindow("Report draft - Writer", rect=(250, 470, 700, 800)))
        desktop.start_vantrel()
        probe.close_window("main")  # the box works while the main window is hidden
        wait_until(lambda: not probe.is_visible("main"), message="the main window hidden")
        probe.command(ids.kQuickSearch1)
        box = f"h:{probe.find('TfrmQSearch', 'Search Window')[0]}"
        wait_until(lambda: probe.focus(box)[1] == ids.kESearch, message="the search field")
        desktop.xdotool("type", "--delay", "40", "report")
        quick_list = f"h:{probe.find('TfrmQuickList', 'Quick List')[0]}"
        wait_until(lambda: probe.is_visible(quick_list), message="the quick list")
        left, top, right, bottom = probe.info(box)["rect"]
        list_top = probe.info(quick_list)["rect"][1]
        wait_until(lambda: len(probe.tree(ids.kTvWindows)) >= 10, message="two matches")
        shot = desktop.screenshot("quicksearch")
        margin = 60
        x, y = left - margin, list_top - margin
        width, height = 359 + 2 * margin, bottom - list_top + 2 * margin
        out.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["convert", str(shot), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                        str(out)], check=True)
        print(f"screenshot: {out}")
    finally:
        desktop.stop()


if __name__ == "__main__":
    main()
