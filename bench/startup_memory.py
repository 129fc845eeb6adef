#!/usr/bin/env python3
"""Start-up and memory of vantrel.exe against minimal_window.exe, side by side under Wine.

Start-up: from the start of the Wine process to the main window showing its filled list (the
status bar counts the windows), against minimal_window.exe, one empty window, to its window
showing; both started the same way (the Wine loader from Linux) and watched by the same probe,
in interleaved rounds. Prints the medians and the median of the per-round ratios.

Memory: the resident size (VmRSS) of the Wine process after start and after 1000 refreshes,
against the same figure for minimal_window.exe, which is what Wine itself needs for one window.

Reuses the end-to-end harness (Xvfb, the Wine prefix, the virtual desktop, probe.exe).
Environment: VANTREL_BUILD_DIR, WINEPREFIX, XVFB_DISPLAY_BASE as for the end-to-end tests;
arguments: [--rounds N] [--windows N] [--refreshes N].
"""

import argparse
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

import harness  # noqa: E402
from harness import HelperWindow, ids, resident_kib, wait_until  # noqa: E402

POLL = 0.005


def timed_start(desktop, exe, ready) -> tuple:
    """Starts ``exe`` under Wine; returns (process, seconds until ``ready()`` holds)."""
    start = time.monotonic()
    process = desktop.wine(exe)
    wait_until(lambda: ready() or process.poll() is not None, 60, POLL, f"{exe.name} to show")
    if process.poll() is not None:
        raise RuntimeError(f"{exe.name} ended with {process.returncode}")
    return process, time.monotonic() - start


def settled_rss(pid: int) -> int:
    """VmRSS once it has stopped moving for a moment (paints, late loads)."""
    last = resident_kib(pid)
    for _ in range(20):
        time.sleep(0.25)
        now = resident_kib(pid)
        if abs(now - last) < 64:
            return now
        last = now
    return last


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--windows", type=int, default=50)
    parser.add_argument("--refreshes", type=int, default=1000)
    args = parser.parse_args(argv)

    build = harness.build_dir()
    minimal_exe = build / "bench" / "minimal_window.exe"
    if not minimal_exe.is_file():
        print(f"no {minimal_exe}: build the minimal_window target first")
        return 1
    desktop = harness.Desktop().start()
    try:
        probe = desktop.probe
        desktop.write_options_conf(harness.DEFAULT_OPTIONS_CONF)
        helper = desktop.spawn_helper(*[
            HelperWindow(f"Bench window {i}", rect=(30 + 13 * i % 700, 30 + 11 * i % 500,
                                                    330 + 13 * i % 700, 230 + 11 * i % 500))
            for i in range(args.windows)])

        def minimal_ready():
            found = probe.find("VantrelMinimalWindow")
            return found and probe.is_visible(f"h:{found[0]}")

        def vantrel_ready():
            return (probe.main_window() and probe.is_visible("main")
                    and probe.status_counts())

        def stop_minimal(process):
            for hwnd in probe.find("VantrelMinimalWindow"):
                probe.close_window(f"h:{hwnd}")
            process.wait(30)

        def stop_vantrel(process):
            probe.command(ids.kExit2)
            process.wait(30)

        # A first start of each warms the file cache and the prefix; not counted.
        for exe, ready, stop in ((minimal_exe, minimal_ready, stop_minimal),
                                 (desktop.vantrel_exe, vantrel_ready, stop_vantrel)):
            process, _ = timed_start(desktop, exe, ready)
            stop(process)

        minimal_s, vantrel_s, ratios = [], [], []
        for _ in range(args.rounds):
            process, seconds = timed_start(desktop, minimal_exe, minimal_ready)
            minimal_s.append(seconds)
            stop_minimal(process)
            process, seconds = timed_start(desktop, desktop.vantrel_exe, vantrel_ready)
            vantrel_s.append(seconds)
            stop_vantrel(process)
            ratios.append(vantrel_s[-1] / minimal_s[-1])

        print(f"start-up, {args.windows} helper windows; medians of {args.rounds} rounds; "
              "ratio is the median of the ratios within each round")
        print(f"{'minimal ms':>12} {'vantrel ms':>12} {'ratio':>8}")
        print(f"{statistics.median(minimal_s) * 1000:12.0f} "
              f"{statistics.median(vantrel_s) * 1000:12.0f} {statistics.median(ratios):8.2f}")
        print("rounds (minimal/vantrel ms): " + "  ".join(
            f"{m * 1000:.0f}/{v * 1000:.0f}" for m, v in zip(minimal_s, vantrel_s)))
        print()

        process, _ = timed_start(desktop, minimal_exe, minimal_ready)
        minimal_kib = settled_rss(process.pid)
        stop_minimal(process)
        process, _ = timed_start(desktop, desktop.vantrel_exe, vantrel_ready)
        start_kib = settled_rss(process.pid)
        probe.send_command_repeated(ids.kBtnRefreshList, args.refreshes)
        after_kib = settled_rss(process.pid)
        counts = probe.status_counts()
        stop_vantrel(process)
        helper.stop()

        mib = 1024.0
        print(f"memory (VmRSS of the Wine process), {counts.summary} windows listed")
        print(f"{'minimal MiB':>12} {'start MiB':>12} {'after ' + str(args.refreshes):>12} "
              f"{'growth MiB':>12} {'program adds':>13}")
        print(f"{minimal_kib / mib:12.2f} {start_kib / mib:12.2f} {after_kib / mib:12.2f} "
              f"{(after_kib - start_kib) / mib:12.2f} {(after_kib - minimal_kib) / mib:13.2f}")
    finally:
        desktop.stop()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except subprocess.TimeoutExpired as error:
        print(f"timed out: {error}")
        sys.exit(1)
