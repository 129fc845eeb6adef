"""vantrelctl layout save / list / restore / delete on helper windows, and layouts.json as a
script reads it. Under Wine another program's minimised or maximised window gives its current
rectangle as its restore place, so the places checked here are those of normal windows, and
the states of all."""

import csv
import io
import json
import shutil
import unittest
from pathlib import Path

from harness import DesktopTestCase, HelperWindow, _find_exe, wait_until

SAVED = [HelperWindow("E2E Layout Normal", rect=(120, 90, 520, 390)),
         HelperWindow("E2E Layout Minimised", rect=(160, 110, 560, 410), minimized=True),
         HelperWindow("E2E Layout Maximised", rect=(200, 130, 600, 430), maximized=True)]
# The same windows started again elsewhere, each in another state.
MOVED = [HelperWindow("E2E Layout Normal", rect=(700, 500, 900, 700), maximized=True),
         HelperWindow("E2E Layout Minimised", rect=(650, 450, 900, 650)),
         HelperWindow("E2E Layout Maximised", rect=(600, 400, 900, 600), minimized=True)]
NAME = "E2E Desk"


class CtlLayoutTest(DesktopTestCase):
    app_scope = None

    def setUp(self):
        super().setUp()
        self.file = _find_exe("vantrelctl.exe").parent / "layouts.json"
        self.aside = self.file.with_name("layouts.json.bad")
        self._clear()
        self.addCleanup(self._clear)

    def _clear(self):
        for path in (self.file, self.aside):
            if path.is_dir():
                shutil.rmtree(path)
            elif path.exists():
                path.unlink()

    def spawn(self, windows):
        helper = self.desktop.spawn_helper(*windows)
        self.addCleanup(helper.stop)
        return helper

    def ctl(self, *args, code=0):
        result = self.desktop.run_ctl("layout", *args)
        self.assertEqual(result.code, code, f"{args}: {result.out} {result.err}")
        return result

    def state(self, helper, title):
        return self.probe.info(f"h:{helper.hwnd(title)}")

    def test_save_list_restore_and_delete_on_windows_started_again(self):
        helper = self.spawn(SAVED)
        saved = self.ctl("save", NAME)
        self.assertTrue(saved.out.startswith(f'Layout "{NAME}" saved: '), saved.out)

        # The file is UTF-8 JSON a script reads: the helper's windows with program and state.
        document = json.loads(self.file.read_text(encoding="utf-8"))
        self.assertEqual(document["version"], 1)
        (layout,) = document["layouts"]
        self.assertEqual(layout["name"], NAME)
        self.assertEqual(layout["setup"]["description"], "1 monitor, 1280 \u00d7 1024")
        windows = {w["title"]: w for w in layout["windows"]}
        for window, expected in zip(SAVED, ("normal", "minimized", "maximized")):
            record = windows[window.title]
            self.assertEqual(record["state"], expected)
            self.assertEqual(record["handle"], helper.hwnd(window.title))
            self.assertTrue(record["program"].lower().endswith("helper_windows.exe"))
        self.assertEqual(layout["windowCount"], len(layout["windows"]))

        listed = json.loads(self.ctl("list", "--format", "json").out)
        self.assertEqual([(e["name"], e["setup"], e["windows"]) for e in listed],
                         [(NAME, "1 monitor, 1280 \u00d7 1024", len(layout["windows"]))])
        rows = list(csv.DictReader(io.StringIO(self.ctl("list", "--format", "csv").out,
                                               newline="")))
        self.assertEqual([row["name"] for row in rows], [NAME])
        self.assertIn(NAME, self.ctl("list").out)

        helper.stop()
        again = self.spawn(MOVED)
        normal = "E2E Layout Normal"
        self.assertTrue(self.state(again, normal)["zoomed"])

        dry = self.ctl("restore", NAME, "--dry-run")
        for window in SAVED:
            self.assertIn(f'"{window.title}" (same program, class and title)', dry.out)
        self.assertTrue(self.state(again, normal)["zoomed"], "the dry run moved a window")

        restored = self.ctl("restore", NAME)
        self.assertTrue(restored.out.startswith(f'Layout "{NAME}": '), restored.out)
        wait_until(lambda: (not self.state(again, normal)["zoomed"],
                            tuple(self.state(again, normal)["rect"]),
                            self.state(again, "E2E Layout Minimised")["iconic"],
                            self.state(again, "E2E Layout Maximised")["zoomed"])
                   == (True, (120, 90, 520, 390), True, True), 15)

        self.ctl("restore", "No such layout", code=1)
        self.ctl("restore", "No such layout", "--dry-run", code=1)
        self.ctl("save", "x" * 65, code=3)
        self.ctl("frobnicate", code=3)
        self.ctl("delete", NAME)
        self.ctl("delete", NAME, code=1)
        self.assertEqual(json.loads(self.ctl("list", "--format", "json").out), [])

    def test_a_damaged_file_is_kept_aside_and_a_new_one_written(self):
        damaged = b'{"version": 1, "layouts": [ {"name": "cut off'
        self.file.write_bytes(damaged)
        listed = self.ctl("list", code=4)
        self.assertIn("Cannot read", listed.err)
        self.assertEqual(self.file.read_bytes(), damaged)
        saved = self.ctl("save", "After damage")
        self.assertIn("layouts.json.bad", saved.err)
        self.assertEqual(self.aside.read_bytes(), damaged)
        names = [e["name"] for e in json.loads(self.ctl("list", "--format", "json").out)]
        self.assertEqual(names, ["After damage"])

    def test_a_file_that_cannot_be_written_is_exit_code_4(self):
        self.file.mkdir()  # a folder where the file goes: neither read nor replaced
        result = self.ctl("save", "Nowhere", code=4)
        self.assertIn("layouts.json", result.err)
        self.assertTrue(self.file.is_dir())


if __name__ == "__main__":
    unittest.main()
