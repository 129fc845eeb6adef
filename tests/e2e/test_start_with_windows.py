"""Start with Windows through the real (Wine) registry: the start-up value found at the first
show ticks the box and is written again with this executable's path; the box writes and deletes
it at once."""

import subprocess
import unittest

from harness import DesktopTestCase, ids, shared_desktop, wait_until
from shell_logger import windows_path

RUN_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run"
VALUE = "Oskaro Vantrel"
BM_GETCHECK = 0x00F0
BM_CLICK = 0x00F5


def reg(desktop, *args) -> str:
    process = desktop.wine("reg", *args, stdout=subprocess.PIPE)
    out, _ = process.communicate(timeout=60)
    return out.decode("utf-8", "replace")


def run_value(desktop):
    """(type, data) of the start-up value, None when there is none."""
    for line in reg(desktop, "query", RUN_KEY, "/v", VALUE).splitlines():
        line = line.strip()
        if line.startswith(VALUE):
            parts = line[len(VALUE):].split(None, 1)
            return parts[0], parts[1].strip() if len(parts) > 1 else ""
    return None


class StartWithWindowsTest(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        # The value of a copy installed elsewhere, there before the program starts.
        reg(shared_desktop(), "add", RUN_KEY, "/v", VALUE, "/t", "REG_SZ", "/d",
            r'"D:\old place\vantrel.exe"', "/f")
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        reg(cls.desktop, "delete", RUN_KEY, "/v", VALUE, "/f")

    def test_found_value_ticks_the_box_and_the_box_acts_at_once(self):
        own = ("REG_SZ", f'"{windows_path(self.desktop.vantrel_exe)}"')
        wait_until(lambda: run_value(self.desktop) == own,
                   message="the value written again with this executable's path")

        self.probe.command(ids.kOptions1)
        dialog = wait_until(lambda: self.probe.find("TfrmOptions", "Vantrel Options"),
                            message="the options dialog")[0]
        controls = {c["id"]: c for c in self.probe.children(f"h:{dialog}")}
        startup = f"h:{controls[ids.kCbStartup]['hwnd']}"
        self.assertEqual(self.probe.send_message(startup, BM_GETCHECK), 1)

        self.probe.send_message(startup, BM_CLICK)
        self.assertIsNone(run_value(self.desktop), "unticking deletes the value at once")
        self.probe.send_message(startup, BM_CLICK)
        self.assertEqual(run_value(self.desktop), own, "ticking writes it at once")
        self.probe.post_message(f"h:{controls[ids.kBtnOK]['hwnd']}", BM_CLICK)
        wait_until(lambda: not self.probe.is_visible(f"h:{dialog}"), message="the dialog closed")


if __name__ == "__main__":
    unittest.main()
