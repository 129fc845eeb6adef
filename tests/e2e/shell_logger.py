"""Makes tests/tools/url_logger.exe the shell's handler of http addresses for a while, so a test
sees which addresses the program opened; the handler before it is put back afterwards."""

import subprocess
from pathlib import Path

from harness import Desktop, _find_exe

HTTP_COMMAND_KEY = r"HKLM\Software\Classes\http\shell\open\command"


def windows_path(path: Path) -> str:
    return "Z:" + str(path.resolve()).replace("/", "\\")


class ShellLogger:
    def __init__(self, desktop: Desktop, log: Path):
        self.desktop = desktop
        self.log = log
        log.parent.mkdir(parents=True, exist_ok=True)
        log.unlink(missing_ok=True)
        self.saved = self._read_command()
        logger = windows_path(_find_exe("url_logger.exe"))
        self._set_command(f'"{logger}" "{windows_path(log)}" "%1"')

    def restore(self):
        self._set_command(self.saved)

    def opened(self) -> list:
        return self.log.read_text().splitlines() if self.log.exists() else []

    def _reg(self, *args) -> str:
        process = self.desktop.wine("reg", *args, stdout=subprocess.PIPE)
        out, _ = process.communicate(timeout=60)
        return out.decode("utf-8", "replace")

    def _read_command(self) -> str:
        for line in self._reg("query", HTTP_COMMAND_KEY, "/ve").splitlines():
            parts = line.strip().split("REG_SZ", 1)
            if len(parts) == 2:
                return parts[1].strip()
        return ""

    def _set_command(self, command: str):
        self._reg("add", HTTP_COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d", command, "/f")
