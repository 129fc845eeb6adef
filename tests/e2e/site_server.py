"""The test web server (tests/tools/site_server.py) on the site port of the x86_64 build."""

import os
import socket
import subprocess
import sys
from pathlib import Path

from harness import REPO, wait_until

PORT = int(os.environ.get("VANTREL_SITE_PORT", "18080"))  # as scripts/build.sh was given
VERSION_ADDRESS = f"http://127.0.0.1:{PORT}/version/vantrel.ver"


class SiteServer:
    """The server as a child process, with its request log; ready when constructed."""

    def __init__(self, version: str, log: Path, trickle: float = 0, hold: float = 0):
        self.log = log
        self.answered_log = log.with_name(log.name + ".answered")
        log.parent.mkdir(parents=True, exist_ok=True)
        log.unlink(missing_ok=True)
        self.answered_log.unlink(missing_ok=True)
        self.process = subprocess.Popen(
            [sys.executable, str(REPO / "tests" / "tools" / "site_server.py"), "--port",
             str(PORT), "--version", version, "--lifetime", "300", "--log", str(log),
             "--trickle", str(trickle), "--hold", str(hold),
             "--answered-log", str(self.answered_log)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(self._listening, message="the test web server")
        except BaseException:
            self.stop()
            raise

    def _listening(self) -> bool:
        if self.process.poll() is not None:
            raise AssertionError(f"the test web server ended with {self.process.returncode}")
        with socket.socket() as s:
            return s.connect_ex(("127.0.0.1", PORT)) == 0

    def requests(self) -> list:
        if not self.log.exists():
            return []
        return [line.split("\t", 1)[0] for line in self.log.read_text().splitlines()]

    def answered(self) -> list:
        """Paths whose answer went out and whose connection the client then closed, in order."""
        if not self.answered_log.exists():
            return []
        return self.answered_log.read_text().splitlines()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
