#!/usr/bin/env python3
"""What the automatic layouts cost while the user works elsewhere, under Wine.

vantrel.exe runs with "Put windows back when a display set-up returns" on (and, for the
comparison, off), the automatic refresh off, beside a few helper windows. Once its first
automatic layout is in layouts.json, the pointer moves over the desktop for the measured span
(20 s by default) with xdotool, and every two seconds a window is clicked (activated), its window
menu opened and closed (Alt+Space, Escape), and the pointer rests on the task bar's clock and
the tray icon (tooltips). Printed for each round: the program's CPU time in that span (user and
system, all its threads, from /proc/<pid>/stat), how many times its threads were woken
(voluntary context switches, from /proc/<pid>/task/*/status), and whether layouts.json was
written (it must not be).

Wine 8 sends no out-of-context WinEvents for other programs' windows, so this measures what the
program does by itself; on Windows the hooks add a wake-up per window switch, move or size end
and minimise, none for the pointer, the caret, menus or tooltips.

Reuses the end-to-end harness (Xvfb, the Wine prefix, the virtual desktop, probe.exe).
Environment: VANTREL_BUILD_DIR, WINEPREFIX, XVFB_DISPLAY_BASE as for the end-to-end tests;
arguments: [--seconds S] [--rounds N].
"""

import argparse
import os
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

import harness  # noqa: E402
from harness import HelperWindow, wait_until  # noqa: E402

CONF = "[General]\nCheckForUpdates=0\nAutoRefresh=0\n[Layouts]\nRestoreOnDisplayChange={on}\n"
TICKS = os.sysconf("SC_CLK_TCK")
WINDOWS = [HelperWindow(f"Idle Bench {n}", rect=(60 + 90 * n, 80 + 60 * n, 460 + 90 * n,
                                                  380 + 60 * n)) for n in range(4)]


def cpu_seconds(pid: int) -> float:
    # Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wakeups(pid: int) -> int:
    total = 0
    for status in Path(f"/proc/{pid}/task").glob("*/status"):
        try:
            for line in status.read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def file_state(path: Path):
    if not path.exists():
        return None
    stat = path.stat()
    return stat.st_ino, stat.st_mtime_ns, path.read_bytes()


def work(desktop, seconds: float):
    """The user at work elsewhere: the pointer moving, windows switched, menus and tooltips."""
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        for i in range(40):
            x = 40 + (step * 37 + i * 23) % 1100
            y = 60 + (step * 29 + i * 17) % 880
            desktop.xdotool("mousemove", str(x), str(y))
        window = WINDOWS[step % len(WINDOWS)]
        left, top = window.rect[0], window.rect[1]
        desktop.xdotool("mousemove", str(left + 100), str(top + 10), "click", "1")
        desktop.xdotool("key", "alt+space")
        desktop.xdotool("key", "Escape")
        # The task bar's clock and the tray icons at the bottom right show tooltips on hover.
        desktop.xdotool("mousemove", "1250", "1014")
        desktop.xdotool("mousemove", "1180", "1014")
        step += 1
        time.sleep(max(0.0, min(2.0, end - time.monotonic())) / 4)


def measure(desktop, seconds: float, on: bool) -> dict:
    layouts = Path(desktop.vantrel_exe).parent / "layouts.json"
    layouts.unlink(missing_ok=True)
    helper = desktop.spawn_helper(*WINDOWS)
    app = desktop.start_vantrel(options_conf=CONF.format(on=int(on)))
    try:
        if on:
            wait_until(layouts.exists, 30, message="the first automatic layout")
        else:
            time.sleep(4)  # as long as the first take takes when on
        # The main window hidden, as it is while the user works elsewhere.
        desktop.probe.close_window("main")
        wait_until(lambda: not desktop.probe.is_visible("main"), message="the main window hidden")
        before = file_state(layouts)
        cpu, woken, started = cpu_seconds(app.pid), wakeups(app.pid), time.monotonic()
        work(desktop, seconds)
        span = time.monotonic() - started
        cpu, woken = cpu_seconds(app.pid) - cpu, wakeups(app.pid) - woken
        return dict(span=span, cpu=cpu, woken=woken,
                    written=file_state(layouts) != before)
    finally:
        desktop.stop_vantrel(app)
        helper.stop()
        layouts.unlink(missing_ok=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    desktop = harness.shared_desktop()
    print(f"{'option':<8}{'span s':>8}{'CPU s':>8}{'CPU %':>8}{'wakeups/s':>11}  layouts.json")
    failed = False
    for n in range(args.rounds):
        for on in ((True, False) if n % 2 == 0 else (False, True)):
            r = measure(desktop, args.seconds, on)
            failed |= on and r["written"]
            print(f"{'on' if on else 'off':<8}{r['span']:>8.1f}{r['cpu']:>8.2f}"
                  f"{100 * r['cpu'] / r['span']:>8.1f}{r['woken'] / r['span']:>11.1f}  "
                  f"{'WRITTEN' if r['written'] else 'not written'}", flush=True)
    harness.stop_shared_desktop()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
