"""The quick search box's place across runs: read from "options.conf", written at every hide
and at exit, and kept by a run that never showed the box."""

import re

from harness import DesktopTestCase, ids, wait_until

STORED = (300, 400)
OPTIONS = ("[General]\nCheckForUpdates=0\n"
           f"[Position]\nSearchX={STORED[0]}\nSearchY={STORED[1]}\n")


def saved_place(text):
    """(SearchX, SearchY) as the settings file's text holds them, or None."""
    section, values = "", {}
    for line in (text or "").splitlines():
        line = line.strip()
        header = re.fullmatch(r"\[(.*)\]", line)
        if header:
            section = header.group(1).strip().lower()
        elif "=" in line and section == "position":
            key, value = (part.strip() for part in line.split("=", 1))
            values[key.lower()] = value
    try:
        return int(values["searchx"]), int(values["searchy"])
    except (KeyError, ValueError):
        return None


class QuickSearchRestartTest(DesktopTestCase):
    app_scope = "test"
    options_conf = OPTIONS

    def box(self):
        return f"h:{self.probe.find('TfrmQSearch', 'Search Window')[0]}"

    def open_box(self):
        self.probe.command(ids.kQuickSearch1)
        wait_until(lambda: self.probe.is_visible(self.box()), message="the box shown")
        return self.box()

    def saved_place(self):
        return saved_place(self.desktop.read_options_conf())

    def restart_keeping_the_file(self):
        """Ends the program and starts it again over the file it left."""
        self.desktop.stop_vantrel(self.app)
        self.app = self.desktop.start_vantrel()

    def test_the_box_reopens_where_it_was_hidden_after_a_restart(self):
        box = self.open_box()
        self.assertEqual(self.probe.info(box)["rect"][:2], STORED, "the stored place")
        self.probe.move_window(box, 350, 420)
        self.probe.close_window(box)
        wait_until(lambda: self.saved_place() == (350, 420), message="the place saved at the hide")

        self.restart_keeping_the_file()
        box = self.open_box()
        self.assertEqual(self.probe.info(box)["rect"][:2], (350, 420))

    def test_a_run_that_never_shows_the_box_keeps_its_place(self):
        self.restart_keeping_the_file()
        self.assertEqual(self.saved_place(), STORED, "saved at exit without the box")
        box = self.open_box()
        self.assertEqual(self.probe.info(box)["rect"][:2], STORED)

    def test_show_search_opens_the_box_after_the_first_show(self):
        self.desktop.stop_vantrel(self.app)
        self.app = self.desktop.start_vantrel(
            options_conf=OPTIONS.replace("[General]\n", "[General]\nShowSearch=1\n"))
        wait_until(lambda: self.probe.is_visible(self.box()), message="the box shown at start")
        self.assertEqual(self.probe.info(self.box())["rect"][:2], STORED)
