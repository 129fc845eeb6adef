#!/usr/bin/env python3
"""The table of bench/compare.sh, from the raw outputs it kept in its results folder.

Usage: bench/compare_table.py RESULTS_DIR

Reads RESULTS_DIR/meta (the revisions and what was left out), ROUND-SIDE-PART.txt (one
benchmark's output as printed, between "## load" lines) and sizes-SIDE.txt, and prints each
figure's runs on both sides, their medians and the change in percent. A figure that is worse
when higher (every ratio against a floor or a refresh, memory, sizes) is marked when its median
rises more than 5 % (and, for the memory figures in MiB, by more than their resolution);
figures that say how much costlier a slower path is (c/b) and the floors' own ratio are shown
and never marked.

Exit code: 0 nothing marked, 1 something marked, 2 the comparison is incomplete (a build or a
run failed, or a figure has runs on one side only).
"""

import re
import statistics
import sys
from pathlib import Path

RISE_LIMIT = 5.0  # percent

# Column names as the benchmarks print them in their header lines, longest first so that a
# name is never taken for the tail of a longer one.
COLUMNS = sorted([
    "windows", "processes", "titled", "listed", "floor a ms", "refresh b ms", "per-window c ms",
    "b/a", "c/b", "one list ms", "no tree ms", "keystroke k ms", "k/b", "burst u ms", "u/b",
    "options s ms", "s/k", "ranked r ms", "r/k", "save s ms", "restore r ms", "s/b", "r/b", "capture ms", "file ms",
    "bare ms", "v6 floor ms", "vantrel ms", "vantrel/v6", "vantrel/bare", "v6/bare",
    "bare MiB", "v6 floor MiB", "vantrel MiB", "adds to v6", "after \\d+", "growth MiB",
], key=len, reverse=True)
HEADER = re.compile(r"(?:(?<=\s)|^)(" + "|".join(COLUMNS) + r")(?=\s|$)")
VALUE = re.compile(r"-?\d+(?:\.\d+)? \(-?\d+(?:\.\d+)?--?\d+(?:\.\d+)?\)|\S+")

# (figure, part, column, per window count?, target, marked when it rises?, least rise that
# counts, as an absolute amount)
FIGURES = [
    ("refresh b/a", "refresh", "b/a", True, {200: "<= 1.2", 1000: "<= 1.2"}, True, 0),
    ("refresh c/b", "refresh", "c/b", True, {200: ">= 20"}, False, 0),
    ("keystroke k/b", "keystroke", "k/b", True, {200: "<= 1.1", 1000: "<= 1.1"}, True, 0),
    ("burst u/b", "keystroke", "u/b", True, {200: "<= 2", 1000: "<= 2"}, True, 0),
    ("search options s/k", "keystroke", "s/k", True, {200: "<= 1.1", 1000: "<= 1.1"}, True, 0),
    ("best matches first r/k", "keystroke", "r/k", True, {200: "<= 1.05", 1000: "<= 1.05"}, True,
     0),
    ("layout save s/b", "layout", "s/b", False, "<= 2", True, 0),
    ("layout restore r/b", "layout", "r/b", False, "<= 2", True, 0),
    ("start-up / v6 floor", "startup", "vantrel/v6@start", False, "<= 1.5", True, 0),
    ("start-up / bare floor", "startup", "vantrel/bare", False, "", True, 0),
    ("v6 floor / bare floor", "startup", "v6/bare", False, "", False, 0),
    ("memory / v6 floor", "startup", "vantrel/v6@memory", False, "<= 1.3", True, 0),
    ("memory added to v6, MiB", "startup", "adds to v6", False, "", True, 0.1),
    ("growth over refreshes, MiB", "startup", "growth MiB", False, "<= 1", True, 0.1),
]
SIZES = [("vantrel.exe", "x86_64"), ("vantrelctl.exe", "x86_64"), ("vantrel.exe", "i686"),
         ("vantrelctl.exe", "i686")]


def number(text):
    """The median of "1.52 (1.44-1.64)", or a plain number; None for anything else."""
    match = re.match(r"-?\d+(?:\.\d+)?", text)
    return float(match.group()) if match else None


def parse_output(text):
    """{column: value} rows of every table in one benchmark's output, keyed by the row's window
    count where it has one (else None); the start-up and memory tables' vantrel/v6 columns are
    told apart as vantrel/v6@start and vantrel/v6@memory."""
    rows = {}
    header = None
    for line in text.splitlines():
        if line.startswith("##"):
            continue
        names = [m.group(1) for m in HEADER.finditer(line)]
        if len(names) >= 3:
            header = names
            continue
        if not header or not line.strip():
            header = None if not line.strip() else header
            continue
        values = VALUE.findall(line)
        if len(values) != len(header) or number(values[0]) is None:
            continue
        row = dict(zip(header, values))
        if "vantrel/v6" in row:
            which = "memory" if "adds to v6" in row else "start"
            row[f"vantrel/v6@{which}"] = row.pop("vantrel/v6")
        key = int(number(row["windows"])) if "windows" in row else None
        rows.setdefault(key, {}).update(row)
    return rows


def load_of(text):
    return [float(m.group(1)) for m in re.finditer(r"^## load \w+: ([\d.]+)", text, re.M)]


def read_meta(folder):
    meta = {}
    path = folder / "meta"
    if path.is_file():
        for line in path.read_text().splitlines():
            key, _, value = line.partition("=")
            meta.setdefault(key, []).append(value)
    return meta


def fmt(value):
    if value is None:
        return "-"
    return f"{value:.0f}" if abs(value) >= 100 else f"{value:.2f}"


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    folder = Path(argv[0])
    meta = read_meta(folder)
    sides = ("A", "B")
    runs = {}  # (side, part) -> [(round, rows)]
    loads = []
    failed = list(meta.get("failed", []))
    for path in sorted(folder.glob("*-*-*.txt")):
        round_, side, part = path.stem.split("-", 2)
        text = path.read_text(errors="replace")
        loads += load_of(text)
        if "## failed" in text:
            continue
        runs.setdefault((side, part), []).append((int(round_), parse_output(text)))

    labels = {s: (meta.get(s) or ["?"])[0] for s in sides}
    print(f"A: {labels['A']}")
    print(f"B: {labels['B']}")
    for note in meta.get("note", []):
        print(note)
    if loads:
        print(f"load average (1 minute) at the start and end of each run: {min(loads):.1f} to "
              f"{max(loads):.1f}")
    print()

    def series(side, part, column, windows):
        values = []
        for _, rows in sorted(runs.get((side, part), [])):
            row = rows.get(windows) or {}
            value = number(row[column]) if column in row else None
            if value is not None:
                values.append(value)
        return values

    lines = []
    marked = []
    incomplete = False
    for name, part, column, per_window, target, rising_is_worse, least in FIGURES:
        counts = sorted({w for s in sides for _, rows in runs.get((s, part), [])
                         for w in rows if w is not None}) if per_window else [None]
        for windows in counts:
            a = series("A", part, column, windows)
            b = series("B", part, column, windows)
            if not a and not b:
                continue
            label = f"{name}, {windows}" if windows is not None else name
            aim = (target.get(windows, "") if isinstance(target, dict) else target)
            am = statistics.median(a) if a else None
            bm = statistics.median(b) if b else None
            change = (bm - am) / am * 100 if am and bm is not None else None
            mark = ""
            if am is None or bm is None:
                incomplete = True
                mark = "runs on one side only"
            elif (rising_is_worse and change is not None and change > RISE_LIMIT
                  and bm - am > least):
                mark = f"<< RISE over {RISE_LIMIT:.0f} %"
                marked.append(label)
            if bm is not None and aim and not mark:
                op, limit = aim.split()
                if (op == "<=" and bm > float(limit)) or (op == ">=" and bm < float(limit)):
                    mark = "(B misses its target)"
            lines.append((label, aim, " ".join(fmt(v) for v in a), " ".join(fmt(v) for v in b),
                          fmt(am), fmt(bm), "-" if change is None else f"{change:+.1f}%", mark))

    for exe, arch in SIZES:
        size = {}
        for side in sides:
            path = folder / f"sizes-{side}.txt"
            found = re.search(rf"^{arch} {re.escape(exe)} (\d+)$",
                              path.read_text() if path.is_file() else "", re.M)
            size[side] = int(found.group(1)) / 1024 if found else None
        if size["A"] is None and size["B"] is None:
            continue
        label = f"size {exe} {arch}, KiB"
        change = ((size["B"] - size["A"]) / size["A"] * 100
                  if size["A"] and size["B"] is not None else None)
        mark = ""
        if change is None:
            incomplete = True
            mark = "built on one side only"
        elif change > RISE_LIMIT:
            mark = f"<< RISE over {RISE_LIMIT:.0f} %"
            marked.append(label)
        lines.append((label, "", f"{size['A']:.0f}" if size["A"] else "-",
                      f"{size['B']:.0f}" if size["B"] else "-", fmt(size["A"]), fmt(size["B"]),
                      "-" if change is None else f"{change:+.1f}%", mark))

    width_a = max([len(line[2]) for line in lines] + [10])
    width_b = max([len(line[3]) for line in lines] + [10])
    print(f"{'figure':<30} {'target':<8} {'A runs':<{width_a}}   {'B runs':<{width_b}}   "
          f"{'A':>6} {'B':>6} {'change':>8}")
    for label, aim, a, b, am, bm, change, mark in lines:
        print(f"{label:<30} {aim:<8} {a:<{width_a}}   {b:<{width_b}}   {am:>6} {bm:>6} "
              f"{change:>8}  {mark}".rstrip())
    print()
    print("Each run's figure is the median of the rounds within that run, as the benchmark "
          "prints it;\nA and B are the medians of the runs; change is B against A.")
    for note in meta.get("left out", []):
        print(f"left out to keep the time budget: {note}")
    for note in failed:
        print(f"failed: {note}")
    if marked:
        print(f"marked ({len(marked)}): {', '.join(marked)}")
    else:
        print("nothing marked")
    if failed or incomplete:
        return 2
    return 1 if marked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
