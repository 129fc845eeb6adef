#!/usr/bin/env python3
"""Start-up and memory of vantrel.exe against two floors, side by side under Wine.

The floors: minimal_window.exe, one empty window (the bare floor), and v6_floor.exe, one window
with a tree view and a status bar under the version 6 manifest (the fair floor of a program on
the themed common controls).

Start-up: from the start of the Wine process to the main window showing its filled list (the
status bar counts the windows), against each floor's window showing; all three started the same
way (the Wine loader from Linux) and watched by the same probe, in interleaved rounds whose
order rotates. Every ratio is taken within a round and printed as the lower quartile, median and
upper quartile of those per-round ratios.

Memory: the resident size (VmRSS) of the Wine process once settled after start, in interleaved
rounds as well (medians), and after 1000 refreshes; then one start of the v6 floor and of the
program read by part from /proc/<pid>/smaps (each library, the theme file, private memory).

Reuses the end-to-end harness (Xvfb, the Wine prefix, the virtual desktop, probe.exe).
Environment: VANTREL_BUILD_DIR, WINEPREFIX, XVFB_DISPLAY_BASE as for the end-to-end tests;
arguments: [--rounds N] [--windows N] [--refreshes N] [--theme System|Light|Dark] (the option
the program starts with; without it the settings file has none).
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


def memory_parts(pid: int, exe_name: str) -> dict:
    """Resident KiB of a Wine process by part, from /proc/<pid>/smaps."""
    parts = {}
    part = None
    for line in Path(f"/proc/{pid}/smaps").read_text().splitlines():
        fields = line.split()
        if fields and "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
            path = fields[5] if len(fields) > 5 else ""
            name = path.rsplit("/", 1)[-1].lower()
            if exe_name.lower() in name:
                part = "the program's own image"
            elif name.startswith("comctl32"):
                part = "comctl32 (common controls)"
            elif name.startswith("uxtheme"):
                part = "uxtheme (themes)"
            elif "/wine/" in path:
                part = f"Wine: {name}"
            elif name.endswith((".ttf", ".ttc", ".otf", ".cache-8")) or "fontconfig" in path:
                part = "fonts"
            elif path.startswith("/") and (".so" in name or "/lib" in path):
                part = "Linux libraries (X11, freetype, libc)"
            elif path in ("", "[heap]") or path.startswith("[anon") or path.startswith("[stack"):
                part = "private memory (heaps, stacks, our objects)"
            else:
                part = f"other: {name or path}"
        elif fields and fields[0] == "Rss:" and part:
            parts[part] = parts.get(part, 0) + int(fields[1])
    return parts


def quartiles(values) -> tuple:
    """(lower quartile, median, upper quartile)."""
    if len(values) < 2:
        return (values[0],) * 3 if values else (0.0,) * 3
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def spread(values) -> str:
    q1, q2, q3 = quartiles(values)
    return f"{q2:.2f} ({q1:.2f}-{q3:.2f})"


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=31)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--memory-rounds", type=int, default=5)
    parser.add_argument("--windows", type=int, default=50)
    parser.add_argument("--refreshes", type=int, default=1000)
    parser.add_argument("--theme", choices=["System", "Light", "Dark"])
    args = parser.parse_args(argv)

    build = harness.build_dir()
    floors = {"bare": build / "bench" / "minimal_window.exe",
              "v6": build / "bench" / "v6_floor.exe"}
    for exe in floors.values():
        if not exe.is_file():
            print(f"no {exe}: build the bench targets first")
            return 1
    desktop = harness.Desktop().start()
    try:
        probe = desktop.probe
        theme = f"[Appearance]\nTheme={args.theme}\n" if args.theme else ""
        desktop.write_options_conf(harness.DEFAULT_OPTIONS_CONF + theme)
        helper = desktop.spawn_helper(*[
            HelperWindow(f"Bench window {i}", rect=(30 + 13 * i % 700, 30 + 11 * i % 500,
                                                    330 + 13 * i % 700, 230 + 11 * i % 500))
            for i in range(args.windows)])

        def window_ready(cls):
            def ready():
                found = probe.find(cls)
                return found and probe.is_visible(f"h:{found[0]}")
            return ready

        def window_stop(cls):
            def stop(process):
                for hwnd in probe.find(cls):
                    probe.close_window(f"h:{hwnd}")
                process.wait(30)
            return stop

        def vantrel_ready():
            return (probe.main_window() and probe.is_visible("main")
                    and probe.status_counts())

        def stop_vantrel(process):
            probe.command(ids.kExit2)
            process.wait(30)

        programs = {
            "bare": (floors["bare"], window_ready("VantrelMinimalWindow"),
                     window_stop("VantrelMinimalWindow")),
            "v6": (floors["v6"], window_ready("VantrelV6Floor"), window_stop("VantrelV6Floor")),
            "vantrel": (desktop.vantrel_exe, vantrel_ready, stop_vantrel),
        }
        names = list(programs)

        # Warm-up starts of each fill the file cache and the prefix; not counted.
        for _ in range(args.warmup):
            for name in names:
                exe, ready, stop = programs[name]
                process, _ = timed_start(desktop, exe, ready)
                stop(process)

        seconds = {name: [] for name in names}
        for round_ in range(args.rounds):
            # The order rotates, so no program always follows the same one.
            for name in names[round_ % 3:] + names[:round_ % 3]:
                exe, ready, stop = programs[name]
                process, taken = timed_start(desktop, exe, ready)
                seconds[name].append(taken)
                stop(process)

        def ratios(a, b):
            return [x / y for x, y in zip(seconds[a], seconds[b])]

        print(f"start-up, {args.windows} helper windows; {args.rounds} interleaved rounds after "
              f"{args.warmup} warm-up; ratios: median (lower-upper quartile) of the per-round ratios")
        print(f"{'bare ms':>10} {'v6 floor ms':>12} {'vantrel ms':>11}   "
              f"{'vantrel/v6':>20} {'vantrel/bare':>20} {'v6/bare':>20}")
        print(f"{statistics.median(seconds['bare']) * 1000:10.0f} "
              f"{statistics.median(seconds['v6']) * 1000:12.0f} "
              f"{statistics.median(seconds['vantrel']) * 1000:11.0f}   "
              f"{spread(ratios('vantrel', 'v6')):>20} {spread(ratios('vantrel', 'bare')):>20} "
              f"{spread(ratios('v6', 'bare')):>20}")
        print()

        memory = {name: [] for name in names}
        for round_ in range(args.memory_rounds):
            for name in names[round_ % 3:] + names[:round_ % 3]:
                exe, ready, stop = programs[name]
                process, _ = timed_start(desktop, exe, ready)
                memory[name].append(settled_rss(process.pid))
                stop(process)
        # One more start of the v6 floor and of the program, read by part.
        parts = {}
        for name in ("v6", "vantrel"):
            exe, ready, stop = programs[name]
            process, _ = timed_start(desktop, exe, ready)
            settled_rss(process.pid)
            parts[name] = memory_parts(process.pid, exe.name)
            stop(process)
        process, _ = timed_start(desktop, desktop.vantrel_exe, vantrel_ready)
        start_kib = settled_rss(process.pid)
        probe.send_command_repeated(ids.kBtnRefreshList, args.refreshes)
        after_kib = settled_rss(process.pid)
        counts = probe.status_counts()
        stop_vantrel(process)
        helper.stop()

        mib = 1024.0
        bare, v6, vantrel = (statistics.median(memory[n]) / mib for n in names)
        print(f"memory (VmRSS of the Wine process, medians of {args.memory_rounds} starts), "
              f"{counts.summary} windows listed")
        print(f"{'bare MiB':>10} {'v6 floor MiB':>13} {'vantrel MiB':>12} {'vantrel/v6':>11} "
              f"{'adds to v6':>11} {'after ' + str(args.refreshes):>12} {'growth MiB':>11}")
        print(f"{bare:10.2f} {v6:13.2f} {vantrel:12.2f} {vantrel / v6:11.2f} "
              f"{vantrel - v6:11.2f} {after_kib / mib:12.2f} {(after_kib - start_kib) / mib:11.2f}")
        print()
        print("resident memory by part, one start of each (KiB)")
        print(f"{'part':<46} {'v6 floor':>9} {'vantrel':>9} {'adds':>7}")
        rest = [0, 0]
        for part in sorted(set(parts["v6"]) | set(parts["vantrel"]),
                           key=lambda p: parts["v6"].get(p, 0) - parts["vantrel"].get(p, 0)):
            a, b = parts["v6"].get(part, 0), parts["vantrel"].get(part, 0)
            if abs(b - a) < 32:  # the parts both load alike
                rest[0] += a
                rest[1] += b
                continue
            print(f"{part:<46} {a:9d} {b:9d} {b - a:7d}")
        print(f"{'everything else (alike in both)':<46} {rest[0]:9d} {rest[1]:9d} "
              f"{rest[1] - rest[0]:7d}")
    finally:
        desktop.stop()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except subprocess.TimeoutExpired as error:
        print(f"timed out: {error}")
        sys.exit(1)
