"""vantrelctl.exe on a desktop of helper windows, and the main window's Save List As and Bring
Off-screen Windows Back: what leaves the program is read back with Python's own parsers."""

import csv
import io
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import (DEFAULT_OPTIONS_CONF, WINE, DesktopTestCase, HelperWindow, build_dir, ids,
                     wait_until)

EMOJI_TITLE = "E2E Ctl Smile \U0001F600 done"
RTL_TITLE = "E2E Ctl \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"
QUOTED_TITLE = 'E2E Ctl, "quoted"'
PLAIN_TITLE = "E2E Ctl Plain"
HIDDEN_TITLE = "E2E Ctl Hidden"


def windows_path(path: Path) -> str:
    """The Wine name of a Linux path (drive Z: is the root)."""
    return "Z:" + str(path).replace("/", "\\")


def save_list_as(probe, path: Path):
    """File > Save List As..., the path typed into the system's save dialog and saved."""
    probe.command(ids.kSaveListAs1)
    dialog = wait_until(lambda: probe.find("#32770", "Save List As"),
                        message="the save dialog")[0]
    name_box = wait_until(lambda: [c for c in probe.children(f"h:{dialog}")
                                   if c["id"] == 0x47C], message="the file name box")[0]
    probe.set_text(f"h:{name_box['hwnd']}", windows_path(path))
    probe.command(1, f"h:{dialog}")  # IDOK: the Save button
    wait_until(lambda: not probe.find("#32770", "Save List As"),
               message="the save dialog closed")


class CtlListTest(DesktopTestCase):
    app_scope = None

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(PLAIN_TITLE, rect=(100, 120, 500, 420)),
                HelperWindow(EMOJI_TITLE, rect=(150, 160, 550, 400)),
                HelperWindow(RTL_TITLE, rect=(210, 230, 610, 530)),
                HelperWindow(QUOTED_TITLE, rect=(260, 270, 560, 470)),
                HelperWindow(HIDDEN_TITLE, visible=False, rect=(300, 300, 500, 400))]

    def place(self, title):
        left, top, right, bottom = self.probe.info(f"h:{self.helper.hwnd(title)}")["rect"]
        return left, top, right - left, bottom - top

    def test_json_parses_and_holds_every_title_and_place(self):
        result = self.desktop.run_ctl("list", "--filter", "E2E Ctl", "--format", "json")
        self.assertEqual(result.code, 0, result.err)
        records = {r["title"]: r for r in json.loads(result.out)}
        visible = [PLAIN_TITLE, EMOJI_TITLE, RTL_TITLE, QUOTED_TITLE]
        self.assertEqual(sorted(records), sorted(visible))
        for title in visible:
            record = records[title]
            self.assertEqual(record["handle"], self.helper.hwnd(title))
            self.assertEqual((record["left"], record["top"], record["width"], record["height"]),
                             self.place(title))
            self.assertIs(record["visible"], True)
            self.assertEqual(record["processId"],
                             self.probe.info(f"h:{self.helper.hwnd(title)}")["pid"])
            self.assertTrue(record["program"].lower().endswith("helper_windows.exe"),
                            record["program"])
            self.assertEqual(record["monitor"], "primary")

    def test_csv_round_trips_with_hidden_windows(self):
        result = self.desktop.run_ctl("list", "--all", "--filter", "e2e ctl", "--format", "csv")
        self.assertEqual(result.code, 0, result.err)
        rows = list(csv.DictReader(io.StringIO(result.out, newline="")))
        by_title = {row["title"]: row for row in rows}
        self.assertEqual(sorted(by_title), sorted(w.title for w in self.helper_windows()))
        self.assertEqual(by_title[HIDDEN_TITLE]["visible"], "false")
        self.assertEqual(by_title[QUOTED_TITLE]["visible"], "true")
        self.assertEqual(int(by_title[EMOJI_TITLE]["handle"]), self.helper.hwnd(EMOJI_TITLE))
        self.assertEqual(tuple(int(by_title[PLAIN_TITLE][k])
                               for k in ("left", "top", "width", "height")),
                         self.place(PLAIN_TITLE))

    def test_json_through_the_pipe_is_ascii_that_reads_right_in_any_code_page(self):
        raw = subprocess.run([WINE, str(build_dir() / "src" / "vantrelctl.exe"), "list",
                              "--filter", "E2E Ctl", "--format", "json"],
                             env=self.desktop.env(), stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=30, check=False)
        self.assertEqual(raw.returncode, 0, raw.stderr)
        self.assertTrue(raw.stdout.isascii(), raw.stdout)
        # Read as a code page that is not UTF-8 would read it, it still holds every title.
        titles = {r["title"] for r in json.loads(raw.stdout.decode("cp437"))}
        self.assertEqual(titles, {PLAIN_TITLE, EMOJI_TITLE, RTL_TITLE, QUOTED_TITLE})

    def test_hidden_mode_and_text_format(self):
        result = self.desktop.run_ctl("list", "--hidden", "--filter", "E2E Ctl")
        self.assertEqual(result.code, 0, result.err)
        lines = result.out.splitlines()
        self.assertTrue(lines[0].startswith("Handle"), lines)
        self.assertEqual(len(lines), 2, lines)
        self.assertIn(HIDDEN_TITLE, lines[1])


class CtlSearchOptionsTest(DesktopTestCase):
    """list --filter matches with the search options of options.conf beside vantrelctl.exe,
    the file vantrel.exe keeps, as the main list does; the file is only read."""
    app_scope = None
    TITLE = "Inbox - Mail"

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(cls.TITLE, rect=(100, 100, 400, 300))]

    def test_words_in_any_order_follow_the_settings_file(self):
        self.addCleanup(self.desktop.write_options_conf, DEFAULT_OPTIONS_CONF)
        cases = [("[Search]\r\nWordsAnyOrder=1\r\n", [self.TITLE]),
                 ("[Search]\r\nWordsAnyOrder=0\r\n", []),
                 (None, [])]
        for conf, listed in cases:
            with self.subTest(conf=conf):
                self.desktop.write_options_conf(conf)
                result = self.desktop.run_ctl("list", "--filter", "mail inbox", "--format",
                                              "json")
                self.assertEqual(result.code, 0, result.err)
                self.assertEqual([r["title"] for r in json.loads(result.out)], listed)
                self.assertEqual(self.desktop.read_options_conf(), conf, "the file as it was")


class CtlOutputTest(DesktopTestCase):
    """list --output FILE: what a spreadsheet, an editor or a script reads from the file."""
    app_scope = None

    TITLES = ["E2E Out Smile \U0001F600 \u05e9\u05dc\u05d5\u05dd",
              "=E2E Out formula", "-E2E Out minus", "@E2E Out at", "+E2E Out plus"]

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(title, rect=(100 + 20 * i, 100, 400 + 20 * i, 300))
                for i, title in enumerate(cls.TITLES)]

    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="vantrel-out-"))
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_each_format_reads_back_whole(self):
        def csv_titles(text):
            return [row["title"] for row in csv.DictReader(io.StringIO(text, newline=""))]

        def json_titles(text):
            return [record["title"] for record in json.loads(text)]

        def text_titles(text):
            return [t for t in self.TITLES if t in text]

        # The apostrophe keeps a spreadsheet from running a title as a formula.
        guarded = [("'" + t if t[0] in "=+-@" else t) for t in self.TITLES]
        cases = [("windows.csv", [], "\ufeff", csv_titles, guarded),
                 ("windows.json", [], "", json_titles, self.TITLES),
                 ("windows.txt", [], "\ufeff", text_titles, self.TITLES),
                 ("list.out", ["--format", "csv"], "\ufeff", csv_titles, guarded)]
        for name, extra, mark, titles, expected in cases:
            with self.subTest(file=name):
                folder = self.folder / name.replace(".", "-")
                folder.mkdir()
                path = folder / name
                result = self.desktop.run_ctl("list", "--filter", "E2E Out", "--output",
                                              windows_path(path), *extra)
                self.assertEqual((result.code, result.out, result.err), (0, "", ""))
                text = path.read_bytes().decode("utf-8")
                self.assertTrue(text.startswith(mark) and not text[len(mark):].startswith(
                    "\ufeff"), repr(text[:10]))
                self.assertEqual(sorted(titles(text[len(mark):])), sorted(expected))
                self.assertEqual(list(folder.iterdir()), [path])  # nothing left beside it

    def test_a_file_that_cannot_be_written_is_left_alone(self):
        path = self.folder / "kept.csv"
        path.write_bytes(b"old bytes")
        (self.folder / "kept.csv.tmp").mkdir()  # where the new file would be written first
        result = self.desktop.run_ctl("list", "--output", windows_path(path))
        self.assertEqual(result.code, 4, result.err)
        self.assertIn("cannot write the file", result.err)
        self.assertIn("kept.csv", result.err)
        self.assertEqual(result.out, "")
        self.assertEqual(path.read_bytes(), b"old bytes")


class CtlCommandsTest(DesktopTestCase):
    app_scope = None

    def spawn(self, *windows):
        helper = self.desktop.spawn_helper(*windows)
        self.addCleanup(helper.stop)
        return helper

    def test_hide_and_show_by_title(self):
        helper = self.spawn(HelperWindow("E2E Ctl Toggle", rect=(100, 100, 400, 300)))
        window = f"h:{helper.hwnd('E2E Ctl Toggle')}"
        result = self.desktop.run_ctl("hide", "--title", "e2e ctl toggle")
        self.assertEqual((result.code, result.err), (0, ""))
        wait_until(lambda: not self.probe.is_visible(window), message="the window hidden")
        result = self.desktop.run_ctl("show", "--title", "E2E Ctl Toggle")
        self.assertEqual((result.code, result.err), (0, ""))
        wait_until(lambda: self.probe.is_visible(window), message="the window shown")

    def test_title_passes_over_the_window_it_runs_in(self):
        # The terminal is an ancestor of the run and is titled with its command line, as cmd
        # titles its console; the stranger holds the same text and is no ancestor.
        terminal = self.spawn(HelperWindow("E2E Ctl Terminal", rect=(100, 100, 500, 300)))
        stranger = self.spawn(HelperWindow("E2E Ctl Where stranger", rect=(150, 350, 450, 500)))
        exe = windows_path(build_dir() / "src" / "vantrelctl.exe")
        line = f'"{exe}" close --title "E2E Ctl Where" --all-matches'
        terminal_window = terminal.hwnd("E2E Ctl Terminal")
        stranger_window = stranger.hwnd("E2E Ctl Where stranger")
        self.assertEqual(terminal.run_child(line), 0)

        def exists(handle):
            return any(w["hwnd"] == handle for w in self.probe.windows())
        wait_until(lambda: not exists(stranger_window), message="the stranger's window closed")
        # A close posted to the terminal would have been handled by now: its thread pumps.
        self.assertTrue(exists(terminal_window), "the terminal's own window was closed")
        self.assertEqual(self.probe.info(f"h:{terminal_window}")["title"], line)

        # Named by its handle, the same window is closed.
        self.assertEqual(terminal.run_child(f'"{exe}" close {terminal_window}'), 0)
        wait_until(lambda: not exists(terminal_window), message="the window closed by handle")

    def test_two_matches_are_an_error_that_names_both(self):
        helper = self.spawn(HelperWindow("E2E Ctl Twin A"), HelperWindow("E2E Ctl Twin B"))
        result = self.desktop.run_ctl("hide", "--title", "E2E Ctl Twin")
        self.assertEqual(result.code, 2)
        for title in ("E2E Ctl Twin A", "E2E Ctl Twin B"):
            self.assertIn(f"{helper.hwnd(title)}  {title}", result.err)
            self.assertTrue(self.probe.is_visible(f"h:{helper.hwnd(title)}"))

    def test_bad_input_gives_a_clear_message_and_code(self):
        cases = [
            (["frobnicate"], 3, "unknown command"),
            (["list", "--colour"], 3, "unknown option"),
            (["hide"], 3, "needs a TARGET"),
            (["hide", "12x"], 3, "not a window handle"),
            (["list", "--filter", "a\tb"], 3, "control character"),
            (["show", "--title", "x" * 30000], 3, "30000 characters"),
            (["show", "1"], 1, "no window has the handle 1"),
            (["close", "--title", "E2E Ctl no such window"], 1, "no window title holds"),
        ]
        for args, code, reason in cases:
            with self.subTest(args=args[:2]):
                result = self.desktop.run_ctl(*args)
                self.assertEqual(result.code, code, result.err)
                self.assertIn(reason, result.err)
                self.assertEqual(result.out, "")
        result = self.desktop.run_ctl("--version")
        self.assertEqual(result.code, 0)
        self.assertTrue(result.out.startswith("vantrelctl "), result.out)

    def test_a_hung_window_delays_neither_close_nor_list(self):
        helper = self.spawn(HelperWindow("E2E Ctl Hung", rect=(100, 100, 400, 300)))
        # The hang outlasts the bound by far: a command that waited for the window could not
        # end within it, however slowly the machine starts programs.
        bound = 20.0
        helper.hang(most_ms=int(bound * 3 * 1000))
        try:
            closed = self.run_ctl_within(bound, "close", "--title", "E2E Ctl Hung")
            listed = self.run_ctl_within(bound, "list", "--filter", "E2E Ctl Hung",
                                         "--format", "csv")
        finally:
            helper.resume()
        self.assertEqual((closed.code, closed.err), (0, ""))
        self.assertEqual(listed.code, 0, listed.err)
        self.assertIn("E2E Ctl Hung", listed.out)
        wait_until(lambda: not self.probe.find("*", "E2E Ctl Hung"),
                   message="the window closed once its program recovered")

    def run_ctl_within(self, bound: float, *args):
        try:
            return self.desktop.run_ctl(*args, timeout=bound)
        except subprocess.TimeoutExpired:
            self.fail(f"vantrelctl {args[0]} was still running after {bound} s: it waits on "
                      "the hung window")

    def test_an_output_that_cannot_be_written_gives_exit_code_4_and_the_reason(self):
        exe = str(build_dir() / "src" / "vantrelctl.exe")
        args = ["list", "--all", "--format", "csv"]

        def closed_output():
            return subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh", WINE, exe, *args],
                                  env=self.desktop.env(), stdin=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=30, check=False)

        def full_device():
            with open("/dev/full", "wb") as device:
                return subprocess.run([WINE, exe, *args], env=self.desktop.env(),
                                      stdin=subprocess.DEVNULL, stdout=device,
                                      stderr=subprocess.PIPE, timeout=30, check=False)

        def pipe_without_reader():
            reader, writer = os.pipe()
            os.close(reader)
            try:
                return subprocess.run([WINE, exe, *args], env=self.desktop.env(),
                                      stdin=subprocess.DEVNULL, stdout=writer,
                                      stderr=subprocess.PIPE, timeout=30, check=False)
            finally:
                os.close(writer)

        for name, run in (("closed", closed_output), ("full device", full_device),
                          ("pipe without a reader", pipe_without_reader)):
            with self.subTest(output=name):
                result = run()
                err = result.stderr.decode("utf-8", "replace")
                self.assertEqual(result.returncode, 4, err)
                lines = [line for line in err.splitlines() if line.startswith("vantrelctl:")]
                self.assertEqual(len(lines), 1, err)
                prefix = "vantrelctl: cannot write the output: "
                self.assertTrue(lines[0].startswith(prefix), err)
                self.assertTrue(lines[0][len(prefix):].strip(), "no reason given: " + err)

    def test_highlight_returns_after_its_fade(self):
        self.spawn(HelperWindow("E2E Ctl Lit", rect=(100, 100, 400, 300)))
        result = self.desktop.run_ctl("highlight", "--title", "E2E Ctl Lit")
        self.assertEqual((result.code, result.err), (0, ""))
        # 21 ticks of 50 ms run before the overlay closes and the program may end.
        self.assertGreaterEqual(result.seconds, 1.0)

    def test_rescue_brings_a_lost_window_back_and_leaves_a_minimised_one(self):
        helper = self.spawn(HelperWindow("E2E Ctl Far", rect=(5000, 5000, 5300, 5200)),
                            HelperWindow("E2E Ctl Min", minimized=True))
        far = f"h:{helper.hwnd('E2E Ctl Far')}"
        minimised = f"h:{helper.hwnd('E2E Ctl Min')}"
        parked = self.probe.info(minimised)["rect"]

        dry = self.desktop.run_ctl("rescue", "--dry-run")
        self.assertEqual(dry.code, 0, dry.err)
        self.assertIn("would move", dry.out)
        self.assertIn("E2E Ctl Far", dry.out)
        self.assertNotIn("E2E Ctl Min", dry.out)
        self.assertEqual(self.probe.info(far)["rect"][:2], (5000, 5000))

        result = self.desktop.run_ctl("rescue")
        self.assertEqual(result.code, 0, result.err)
        self.assertIn("moved", result.out)
        left, top, right, bottom = self.desktop.work_area()
        centred = (left + (right - left - 300) // 2, top + (bottom - top - 200) // 2)
        wait_until(lambda: self.probe.info(far)["rect"][:2] == centred,
                   message="the lost window in the middle of the work area")
        self.assertTrue(self.probe.info(minimised)["iconic"])
        self.assertEqual(self.probe.info(minimised)["rect"], parked)
        self.assertEqual(self.desktop.run_ctl("rescue").out.strip(), "No window is off-screen.")


class SaveListAsTest(DesktopTestCase):
    """File > Save List As..., driven through the system's save dialog."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow("E2E Save Plain", rect=(100, 100, 400, 300)),
                HelperWindow("E2E Save \U0001F600 \u05e9\u05dc\u05d5\u05dd",
                             rect=(120, 140, 420, 340))]

    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="vantrel-save-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.probe.set_filter("E2E Save")
        wait_until(lambda: len(self.probe.branches()) == 2, message="the two windows listed")

    def save_through_dialog(self, path: Path):
        save_list_as(self.probe, path)

    def test_saved_json_is_the_list(self):
        path = self.folder / "windows.json"
        self.save_through_dialog(path)
        wait_until(path.exists, message="the saved file")
        raw = path.read_bytes()
        self.assertTrue(raw.isascii(), raw)
        records = json.loads(raw.decode("ascii"))
        self.assertEqual(sorted(r["title"] for r in records),
                         sorted(w.title for w in self.helper_windows()))
        for record in records:
            self.assertEqual(record["handle"], self.helper.hwnd(record["title"]))
        self.assertFalse((self.folder / "windows.json.tmp").exists())

    def test_saved_csv_reads_back(self):
        path = self.folder / "windows.csv"
        self.save_through_dialog(path)
        wait_until(path.exists, message="the saved file")
        raw = path.read_bytes()
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), raw[:10])
        rows = list(csv.DictReader(io.StringIO(raw.decode("utf-8-sig"), newline="")))
        self.assertEqual(sorted(r["title"] for r in rows),
                         sorted(w.title for w in self.helper_windows()))

    def test_a_failed_write_names_the_file_and_leaves_nothing(self):
        path = self.folder / "blocked.json"
        (self.folder / "blocked.json.tmp").mkdir()  # where the temporary file would go
        self.save_through_dialog(path)
        box = wait_until(lambda: self.probe.find("#32770", "Vantrel"), message="the error box")[0]
        texts = " ".join(c["text"] for c in self.probe.children(f"h:{box}"))
        self.assertIn("blocked.json", texts)
        self.probe.command(1, f"h:{box}")
        wait_until(lambda: not self.probe.find("#32770", "Vantrel"), message="the box closed")
        self.assertFalse(path.exists())


class BringBackTest(DesktopTestCase):
    """View > Bring Off-screen Windows Back."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow("E2E Back Far", rect=(-4000, 300, -3700, 500))]

    def test_brings_the_window_back_then_says_when_none_is_lost(self):
        far = f"h:{self.helper.hwnd('E2E Back Far')}"
        self.probe.command(ids.kBringBack1)
        left, top, right, bottom = self.desktop.work_area()
        centred = (left + (right - left - 300) // 2, top + (bottom - top - 200) // 2)
        wait_until(lambda: self.probe.info(far)["rect"][:2] == centred,
                   message="the window in the middle of the work area")
        self.probe.command(ids.kBringBack1)
        wait_until(lambda: self.probe.status() == "No window is off-screen.",
                   message="the status bar message")


if __name__ == "__main__":
    unittest.main()
