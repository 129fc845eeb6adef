"""End-to-end harness: the real vantrel.exe in a Wine virtual desktop, driven from outside.

The pieces, from the bottom up:

* ``wait_until(cond, timeout)`` polls ``cond`` until it returns something truthy.
* ``Probe`` talks to the long-running ``probe.exe`` (see the command list at the top of
  tests/tools/probe.cpp): ``probe.tree()``, ``probe.branches()``, ``probe.status()``,
  ``probe.command(id)``, ``probe.set_filter(text)``, ``probe.info(target)``, ...
* ``Desktop`` owns an Xvfb display, a Wine prefix, the virtual desktop, the probe and every
  process started through it: ``desktop.spawn_helper(HelperWindow(...), ...)``,
  ``desktop.start_vantrel()``, ``desktop.screenshot(name)`` (read back with ``Image``),
  ``desktop.xdotool("key", "Down")``; ``stop()`` ends all of them by process id and then runs
  ``wineserver -k`` for its prefix. From its start it holds a tray icon of its own, so
  Wine's task bar is up and ``desktop.work_area()`` is the same in every test.
* ``shared_desktop()`` boots one desktop for the whole run; ``DesktopTestCase`` gives each test
  class that desktop, and optionally a running vantrel.exe per class or per test.

Environment:
  VANTREL_BUILD_DIR   MinGW x86_64 build folder with src/vantrel.exe, tests/probe.exe and
                      tests/helper_windows.exe (default: build/x86_64 in the repository)
  WINEPREFIX          Wine prefix to use (default /tmp/vantrel-e2e-prefix); booted once, reused
  XVFB_DISPLAY_BASE   first X display number to try (default 110)
  E2E_ARTIFACTS       where screenshots and logs go (default: <build dir>/e2e-artifacts)
"""

from __future__ import annotations

import atexit
import dataclasses
import os
import queue
import re
import shutil
import signal
import subprocess
import threading
import time
import unittest
from pathlib import Path
from typing import Callable, Iterable, Optional, TypeVar

REPO = Path(__file__).resolve().parents[2]
WINE = os.environ.get("WINE_LOADER", "/usr/lib/wine/wine64")
DESKTOP_NAME = "vantrel"
DESKTOP_SIZE = "1280x1024"

T = TypeVar("T")


# --- control and command ids, read from the program's own header ---------------------------

class _Ids:
    def __init__(self, header: Path):
        text = header.read_text(encoding="utf-8")
        for name, value in re.findall(r"constexpr\s+int\s+(k\w+)\s*=\s*(-?\d+)\s*;", text):
            setattr(self, name, int(value))


ids = _Ids(REPO / "src" / "platform" / "ui" / "control_ids.h")

LIST_ALL, LIST_ONLY_VISIBLE, LIST_ONLY_HIDDEN = 0, 1, 2

# What the program finds in "options.conf" unless a test says otherwise: no start-up goes to
# the network.
DEFAULT_OPTIONS_CONF = "[General]\nCheckForUpdates=0\n"
_KEEP = object()
MODE_MENU_IDS = {
    LIST_ALL: ids.kAllVisible1,
    LIST_ONLY_VISIBLE: ids.kOnlyVisible1,
    LIST_ONLY_HIDDEN: ids.kOnlyInvisible1,
}


# --- waiting ---------------------------------------------------------------------------------

class ProbeError(Exception):
    """The probe reported a failure (no such window, message not answered, ...)."""


def wait_until(cond: Callable[[], T], timeout: float = 10.0, interval: float = 0.1,
               message: str = "") -> T:
    """Polls ``cond`` until it returns a truthy value and returns that value.

    ProbeError raised by ``cond`` counts as "not yet". On time-out raises AssertionError naming
    ``message`` (or the condition) and the last value or error seen.
    """
    deadline = time.monotonic() + timeout
    last: object = None
    while True:
        try:
            value = cond()
            if value:
                return value
            last = value
        except ProbeError as error:
            last = error
        if time.monotonic() >= deadline:
            what = message or getattr(cond, "__name__", "condition")
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}; last: {last!r}")
        time.sleep(interval)


# --- text escapes shared with probe.exe ------------------------------------------------------

def _escape(text: str) -> str:
    return (text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")
            .replace("\t", "\\t"))


def _unescape(text: str) -> str:
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            i += 1
            c = {"n": "\n", "r": "\r", "t": "\t"}.get(text[i], text[i])
        out.append(c)
        i += 1
    return "".join(out)


class _LineReader:
    """Reads a pipe's lines on a thread, so a hung child cannot hang the test."""

    def __init__(self, stream):
        self._lines: queue.Queue = queue.Queue()
        self._thread = threading.Thread(target=self._pump, args=(stream,), daemon=True)
        self._thread.start()

    def _pump(self, stream):
        for raw in iter(stream.readline, b""):
            self._lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        self._lines.put(None)

    def readline(self, timeout: float) -> Optional[str]:
        """The next line; None at end of stream. Raises TimeoutError."""
        try:
            return self._lines.get(timeout=timeout)
        except queue.Empty:
            raise TimeoutError("no output within %g s" % timeout) from None


# --- what the probe reads back ---------------------------------------------------------------

@dataclasses.dataclass
class TreeItem:
    level: int
    item: int
    selected: bool
    expanded: bool
    image: int
    text: str


@dataclasses.dataclass
class Branch:
    """A top-level node of the window tree with its detail lines."""
    title: str
    item: int
    selected: bool
    expanded: bool
    image: int
    lines: list

    def line(self, prefix: str) -> Optional[str]:
        """The rest of the first detail line that starts with ``prefix``."""
        for text in self.lines:
            if text.startswith(prefix):
                return text[len(prefix):]
        return None

    @property
    def handle(self) -> Optional[int]:
        value = self.line("Handle: ")
        return int(value) if value is not None and value.isdigit() else None

    @property
    def position(self) -> Optional[str]:
        return self.line("Position: ")

    @property
    def visible(self) -> bool:
        return self.line("State: ") == "Visible on desktop"


@dataclasses.dataclass
class StatusCounts:
    summary: int
    visible: int
    invisible: int


class Probe:
    """The running probe.exe. Targets are "main", a control id (int) or a handle ("h:N")."""

    def __init__(self, process: subprocess.Popen, timeout: float = 15.0):
        self._process = process
        self._reader = _LineReader(process.stdout)
        self._timeout = timeout
        self._lock = threading.Lock()

    @property
    def pid(self) -> int:
        return self._process.pid

    @staticmethod
    def target(target) -> str:
        if isinstance(target, int):
            return f"#{target}"
        if isinstance(target, str) and target.startswith("h:"):
            return target[2:]
        return str(target)

    def call(self, *words, timeout: Optional[float] = None) -> list:
        """Sends one command line and returns its result lines; raises ProbeError.
        ``timeout`` bounds the wait for each answer line (default: the probe's)."""
        line = " ".join(str(w) for w in words)
        with self._lock:
            if self._process.poll() is not None:
                raise RuntimeError("probe.exe is not running")
            self._process.stdin.write((line + "\n").encode("utf-8"))
            self._process.stdin.flush()
            lines = []
            while True:
                answer = self._reader.readline(timeout or self._timeout)
                if answer is None:
                    raise RuntimeError(f"probe.exe ended during {line!r}")
                if answer == ".":
                    return lines
                if answer.startswith("!"):
                    raise ProbeError(f"{line}: {_unescape(answer[1:])}")
                lines.append(answer[1:] if answer.startswith(".") else answer)

    def close(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.write(b"quit\n")
                self._process.stdin.close()
                self._process.wait(timeout=5)
            except (OSError, subprocess.TimeoutExpired):
                pass

    # Windows ---------------------------------------------------------------------------

    def main_window(self) -> Optional[int]:
        hwnd = int(self.call("main")[0])
        return hwnd or None

    def find(self, cls: str = "*", title: Optional[str] = None) -> list:
        words = ["find", cls] + ([_escape(title)] if title is not None else [])
        return [int(h) for h in self.call(*words)]

    def windows(self) -> list:
        """Every top-level window: dicts with hwnd, pid, visible, cls, title."""
        result = []
        for line in self.call("windows"):
            hwnd, pid, visible, cls, title = line.split("\t", 4)
            result.append(dict(hwnd=int(hwnd), pid=int(pid), visible=visible == "1", cls=cls,
                               title=_unescape(title)))
        return result

    def enum_count(self) -> int:
        return int(self.call("enumcount")[0])

    def info(self, target="main") -> dict:
        """hwnd, visible, iconic, zoomed, topmost, enabled, rect, client, pid, tid, id,
        parent, owner, classicon, cls, title of a window or control."""
        raw = dict(line.split("\t", 1) for line in self.call("info", self.target(target)))
        info = {k: int(raw[k]) for k in ("hwnd", "pid", "tid", "id", "parent", "owner",
                                         "classicon")}
        for k in ("visible", "iconic", "zoomed", "topmost", "enabled"):
            info[k] = raw[k] == "1"
        info["rect"] = tuple(int(v) for v in raw["rect"].split())
        info["client"] = tuple(int(v) for v in raw["client"].split())
        info["cls"] = _unescape(raw["class"])
        info["title"] = _unescape(raw["title"])
        return info

    def is_visible(self, target="main") -> bool:
        return self.info(target)["visible"]

    def children(self, target="main") -> list:
        result = []
        for line in self.call("children", self.target(target)):
            depth, hwnd, cid, visible, cls, text = line.split("\t", 5)
            result.append(dict(depth=int(depth), hwnd=int(hwnd), id=int(cid),
                               visible=visible == "1", cls=cls, text=_unescape(text)))
        return result

    def focus(self, target="main") -> tuple:
        """(focused window handle, its control id) in the target's GUI thread."""
        hwnd, cid = self.call("focus", self.target(target))[0].split("\t")
        return int(hwnd), int(cid)

    def foreground(self) -> int:
        return int(self.call("foreground")[0])

    def alive(self, windows_pid: int) -> bool:
        return self.call("alive", windows_pid)[0] == "1"

    # Controls --------------------------------------------------------------------------

    def tree(self, target=ids.kTvWindows) -> list:
        items = []
        for line in self.call("tree", self.target(target)):
            level, item, selected, expanded, image, text = line.split("\t", 5)
            items.append(TreeItem(int(level), int(item), selected == "1", expanded == "1",
                                  int(image), _unescape(text)))
        return items

    def branches(self, target=ids.kTvWindows) -> list:
        """The tree's top-level nodes, each with the texts of its children."""
        result = []
        for item in self.tree(target):
            if item.level == 0:
                result.append(Branch(item.text, item.item, item.selected, item.expanded,
                                     item.image, []))
            elif item.level == 1 and result:
                result[-1].lines.append(item.text)
        return result

    def item_rect(self, item: int, target=ids.kTvWindows) -> tuple:
        """The screen rectangle (left, top, right, bottom) of a tree item's text."""
        return tuple(int(v) for v in self.call("itemrect", self.target(target), item)[0].split())

    def selected_item(self, target=ids.kTvWindows) -> Optional[TreeItem]:
        return next((i for i in self.tree(target) if i.selected), None)

    def select_tree_item(self, item: int, target=ids.kTvWindows):
        tvm_selectitem, tvgn_caret = 0x110B, 0x0009
        self.send_message(target, tvm_selectitem, tvgn_caret, item)

    def status(self, target=ids.kSbMain, part: int = 0) -> str:
        return _unescape(self.call("status", self.target(target), part)[0])

    def status_counts(self, target=ids.kSbMain) -> Optional[StatusCounts]:
        match = re.fullmatch(r"Summary / Visible / Invisible: (-?\d+) / (-?\d+) / (-?\d+)",
                             self.status(target))
        return StatusCounts(*(int(g) for g in match.groups())) if match else None

    def combo(self, target=ids.kCbListMode) -> tuple:
        """(selected index, item texts)."""
        lines = self.call("combo", self.target(target))
        return int(lines[0]), [_unescape(t) for t in lines[1:]]

    def combo_index(self, target=ids.kCbListMode) -> int:
        return self.combo(target)[0]

    def select_combo(self, index: int, target=ids.kCbListMode):
        """Selects an item and notifies the parent, as a user's choice does."""
        self.call("selectcombo", self.target(target), index)

    def tabs(self, target) -> tuple:
        """(selected index, tab captions)."""
        lines = self.call("tabs", self.target(target))
        return int(lines[0]), [_unescape(t) for t in lines[1:]]

    def listbox(self, target=ids.kLWinInfo) -> list:
        """[(selected, text), ...]."""
        result = []
        for line in self.call("listbox", self.target(target)):
            selected, text = line.split("\t", 1)
            result.append((selected == "1", _unescape(text)))
        return result

    def list_view(self, target) -> list:
        """[(selected, [column texts]), ...] of a report list view."""
        result = []
        for line in self.call("listview", self.target(target)):
            selected, *texts = line.split("\t")
            result.append((selected == "1", [_unescape(t) for t in texts]))
        return result

    def select_row(self, index: int, target):
        """Selects a list view's row (-1: none), the parent told as by a click."""
        self.call("selectrow", self.target(target), index)

    def select_lines(self, indexes: Iterable[int], target=ids.kLWinInfo):
        """Selects exactly these lines of a multiple-selection list box (LB_SETSEL)."""
        lb_setsel = 0x0185
        self.send_message(target, lb_setsel, 0, -1)  # none
        for index in indexes:
            self.send_message(target, lb_setsel, 1, index)

    def text(self, target) -> str:
        return _unescape(self.call("text", self.target(target))[0])

    def set_text(self, target, text: str):
        self.call("settext", self.target(target), _escape(text))

    def filter_text(self) -> str:
        return self.text(ids.kEFilter)

    def set_filter(self, text: str):
        """WM_SETTEXT on the filter box; the single-line edit then sends EN_CHANGE."""
        self.set_text(ids.kEFilter, text)

    def tool_button(self, command_id: int, toolbar=ids.kTbMain) -> tuple:
        """(state, image, style) of a tool button."""
        return tuple(int(v) for v in self.call("tbbutton", self.target(toolbar),
                                                command_id)[0].split("\t"))

    # Commands --------------------------------------------------------------------------

    def command(self, command_id: int, target="main"):
        """Posts WM_COMMAND with a menu or button id, as a click on it does."""
        self.call("post", self.target(target), command_id)

    def send_command(self, command_id: int, target="main"):
        """Sends WM_COMMAND and returns once the window has handled it."""
        self.call("send", self.target(target), command_id)

    def post_message(self, target, message: int, wparam: int = 0, lparam: int = 0):
        self.call("postmsg", self.target(target), message, wparam, lparam)

    def send_message(self, target, message: int, wparam: int = 0, lparam: int = 0) -> int:
        return int(self.call("sendmsg", self.target(target), message, wparam, lparam)[0])

    def close_window(self, target="main"):
        self.call("close", self.target(target))

    def show_window(self, target, sw: int):
        self.call("show", self.target(target), sw)

    def work_area(self) -> tuple:
        """The primary monitor's work area (left, top, right, bottom)."""
        return tuple(int(v) for v in self.call("workarea")[0].split())

    def change_display(self, width: int, height: int) -> tuple:
        """Resizes the virtual desktop, as a change of display set-up does; gives the screen's
        size afterwards."""
        return tuple(int(v) for v in self.call("display", width, height)[0].split())

    def move_window(self, target, x: int, y: int):
        """SetWindowPos to (x, y) from outside; the window's own placing rules apply."""
        self.call("move", self.target(target), x, y)

    def send_command_repeated(self, command_id: int, times: int, target="main",
                              timeout: float = 600.0):
        """Sends WM_COMMAND ``times`` times in a row, each handled before the next."""
        self.call("sendrepeat", self.target(target), command_id, times, timeout=timeout)

    def resources(self, windows_pid: int) -> dict:
        """Handle, GDI and USER object counts of a process; None where the system does not
        answer (none of them under Wine)."""
        counts = {}
        for line in self.call("resources", windows_pid):
            key, value = line.split("\t", 1)
            counts[key] = None if value == "-" else int(value)
        return counts

    def clipboard(self) -> Optional[str]:
        lines = self.call("clipboard")
        return _unescape(lines[0]) if lines else None

    def set_clipboard(self, text: str):
        self.call("setclipboard", _escape(text))

    def round_trip(self, edit=ids.kEFilter, bound_ms: int = 1000) -> int:
        """Milliseconds until the edit's thread handles a posted message; ProbeError when it
        does not within ``bound_ms``."""
        return int(self.call("roundtrip", self.target(edit), bound_ms)[0])

    # System and shell --------------------------------------------------------------------

    def can_register_hotkey(self, modifiers: int, key: int) -> bool:
        """Whether another program could register this combination now."""
        return self.call("registerhotkey", modifiers, key)[0] == "1"

    def set_system_colour(self, index: int, rgb) -> tuple:
        """Sets a system colour (COLOR_*) for the whole session, as a theme change does, and
        gives the colour it had."""
        return tuple(int(v) for v in self.call("syscolor", index, *rgb)[0].split())

    def has_tray_icon(self, owner, icon_id: int) -> bool:
        """Whether the shell holds the icon; owner may be a handle of a window now gone."""
        return self.call("trayicon", self.target(owner), icon_id)[0] == "1"

    def delete_tray_icon(self, owner, icon_id: int) -> bool:
        return self.call("traydelete", self.target(owner), icon_id)[0] == "1"

    def broadcast(self, registered_message: str):
        self.call("broadcast", registered_message)

    def setting_change(self, area: str):
        """WM_SETTINGCHANGE with the text to every top-level window, as Windows sends it;
        returns once all have answered."""
        self.call("settingchange", area, timeout=60)

    def set_app_mode(self, value):
        """The current user's AppsUseLightTheme: a number (a REG_DWORD), a str (a REG_SZ), or
        None to delete it."""
        if value is None:
            self.call("appmode", "-")
        elif isinstance(value, str):
            self.call("appmode", "text:" + value)
        else:
            self.call("appmode", int(value))


# --- processes started on the desktop --------------------------------------------------------

@dataclasses.dataclass
class HelperWindow:
    """One window of helper_windows.exe; rect is (left, top, right, bottom)."""
    title: str
    visible: bool = True
    minimized: bool = False
    maximized: bool = False
    rect: Optional[tuple] = None
    icon: bool = False
    topmost: bool = False
    toolwindow: bool = False
    noactivate: bool = False
    cls: Optional[str] = None  # a window class of this name instead of the helper's own

    def argument(self) -> str:
        # UTF-16 hex survives Wine's conversion of the command line whatever the locale.
        units = self.title.encode("utf-16-le")
        hexed = "".join("%02X%02X" % (units[i + 1], units[i]) for i in range(0, len(units), 2))
        parts = [f"titlehex={hexed}"]
        for key in ("visible", "minimized", "maximized", "icon", "topmost", "toolwindow"):
            parts.append(f"{key}={int(getattr(self, key))}")
        if self.noactivate:
            parts.append("noactivate=1")
        if self.rect:
            parts.append("rect=" + ",".join(str(v) for v in self.rect))
        if self.cls:
            parts.append(f"class={self.cls}")
        return ";".join(parts)


class HelperNeverStarted(RuntimeError):
    """helper_windows.exe ended without a line of output: Wine did not get it running."""


class HelperProcess:
    """A running helper_windows.exe; ends when its standard input closes."""

    def __init__(self, process: subprocess.Popen, windows: Iterable[HelperWindow],
                 timeout: float = 30.0):
        self.process = process
        self.windows = list(windows)
        self.handles: list = []
        self._reader = reader = _LineReader(process.stdout)
        said_anything = False
        while True:
            line = reader.readline(timeout)
            if line is None and not said_anything:
                raise HelperNeverStarted(
                    f"helper_windows.exe ended before a word (exit code {process.poll()})")
            if line is None or line.startswith("ERROR"):
                raise RuntimeError(f"helper_windows.exe failed: {line}")
            said_anything = True
            if line == "READY":
                break
            if line.startswith("HWND "):
                self.handles.append(int(line.split(" ", 2)[1]))

    @property
    def pid(self) -> int:
        return self.process.pid

    def hwnd(self, title: str) -> int:
        for window, handle in zip(self.windows, self.handles):
            if window.title == title:
                return handle
        raise KeyError(title)

    def _tell(self, line: str, answer: str, timeout: float = 15.0):
        self.process.stdin.write((line + "\n").encode("utf-8"))
        self.process.stdin.flush()
        while True:
            got = self._reader.readline(timeout)
            if got is None:
                raise RuntimeError(f"helper_windows.exe ended during {line!r}")
            if got == answer:
                return

    def hang(self, most_ms: int = 30000):
        """Stops the helper's windows from handling any message until ``resume()`` (or
        ``most_ms``); returns once they have stopped."""
        self._tell(f"hang {most_ms}", "HUNG")

    def resume(self):
        self._tell("resume", "RESUMED")

    def run_child(self, command_line: str, timeout: float = 90.0) -> int:
        """Titles the first window with the command line, as cmd titles its console, runs it as
        a child of the helper and gives its exit code (-1: it did not start or did not end)."""
        self.process.stdin.write(f"run {command_line}\n".encode("utf-8"))
        self.process.stdin.flush()
        while True:
            got = self._reader.readline(timeout)
            if got is None:
                raise RuntimeError("helper_windows.exe ended while its child ran")
            if got.startswith("RAN "):
                return int(got[4:])

    def own_clipboard(self):
        """Puts the first window's title on the clipboard, owned by that window."""
        self._tell("clipboard", "CLIPBOARD")

    def stop(self, timeout: float = 10.0):
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
                self.process.wait(timeout=timeout)
            except (OSError, subprocess.TimeoutExpired):
                _kill(self.process)


@dataclasses.dataclass
class CtlResult:
    """What one run of vantrelctl.exe gave: exit code, standard output and error as text, and
    how long the run took (Wine's start of a process included)."""
    code: int
    out: str
    err: str
    seconds: float


class AppProcess:
    """A running vantrel.exe (the Unix process of the Wine loader that runs it)."""

    def __init__(self, process: subprocess.Popen):
        self.process = process

    @property
    def pid(self) -> int:
        return self.process.pid

    def rss_kib(self) -> int:
        """The resident size of the process: its working set, as Linux sees it."""
        return resident_kib(self.process.pid)

    def running(self) -> bool:
        return self.process.poll() is None

    def wait_exit(self, timeout: float = 20.0) -> int:
        return wait_until(lambda: self.process.poll() is not None, timeout,
                          message="vantrel.exe to end") and self.process.returncode


def resident_kib(pid: int) -> int:
    """VmRSS of a Linux process in KiB (a Wine program runs as one Linux process)."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise ValueError(f"no VmRSS for process {pid}")


def remove_layouts_files(folder: Path):
    """Deletes layouts.json and layouts.json.bad in the folder, files or folders alike."""
    for path in (folder / "layouts.json", folder / "layouts.json.bad"):
        if path.is_dir():
            shutil.rmtree(path)
        elif path.exists():
            path.unlink()


def _kill(process: subprocess.Popen, timeout: float = 5.0):
    """Ends one process we started, by its id."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=timeout)


# --- the desktop -----------------------------------------------------------------------------

def build_dir() -> Path:
    return Path(os.environ.get("VANTREL_BUILD_DIR", REPO / "build" / "x86_64")).resolve()


def _find_exe(name: str) -> Path:
    root = build_dir()
    for rel in (f"src/{name}", f"tests/{name}", name):
        if (root / rel).is_file():
            return root / rel
    found = sorted(root.rglob(name))
    if not found:
        raise FileNotFoundError(f"{name} not found under {root}; build it or set "
                                "VANTREL_BUILD_DIR")
    return found[0]


def remove_layouts_file(file: Path):
    """Deletes a layouts.json and the layouts.json.bad kept aside beside it (either may be a
    folder a test made to block the file)."""
    for path in (file, file.with_name("layouts.json.bad")):
        if path.is_dir():
            shutil.rmtree(path)
        elif path.exists():
            path.unlink()


class Desktop:
    """Xvfb + Wine prefix + virtual desktop + probe, and everything started through it."""

    def __init__(self, prefix: Optional[str] = None, display_base: Optional[int] = None):
        self.prefix = Path(prefix or os.environ.get("WINEPREFIX", "/tmp/vantrel-e2e-prefix"))
        self.display_base = int(display_base or os.environ.get("XVFB_DISPLAY_BASE", "110"))
        self.artifacts = Path(os.environ.get("E2E_ARTIFACTS", build_dir() / "e2e-artifacts"))
        self.display: Optional[str] = None
        self.probe: Optional[Probe] = None
        self._xvfb: Optional[subprocess.Popen] = None
        self._started: list = []  # every Popen we own, ended at stop()
        self._log = None
        self.vantrel_exe = _find_exe("vantrel.exe")
        self.probe_exe = _find_exe("probe.exe")
        self.helper_exe = _find_exe("helper_windows.exe")

    # Environment ---------------------------------------------------------------------------

    def env(self) -> dict:
        env = dict(os.environ)
        env.update(WINEPREFIX=str(self.prefix), WINEDEBUG="-all", DISPLAY=self.display or "",
                   WINEDLLOVERRIDES="mscoree,mshtml=", WINE_LOADER=WINE,
                   WINE_DESKTOP_NAME=DESKTOP_NAME, WINE_DESKTOP_SIZE=DESKTOP_SIZE)
        return env

    def _popen(self, args, stdin=subprocess.DEVNULL, stdout=None) -> subprocess.Popen:
        process = subprocess.Popen([str(a) for a in args], env=self.env(), stdin=stdin,
                                   stdout=stdout if stdout is not None else self._log,
                                   stderr=self._log, start_new_session=True)
        self._started.append(process)
        return process

    def wine(self, *args, stdin=subprocess.DEVNULL, stdout=None) -> subprocess.Popen:
        return self._popen([WINE, *args], stdin=stdin, stdout=stdout)

    # Start and stop ------------------------------------------------------------------------

    def start(self):
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self._log = open(self.artifacts / "wine.log", "ab")
        try:
            self._start_xvfb()
            self._wineserver("-k")  # leftovers of an earlier run in our own prefix
            self._boot_prefix()
            self.wine("explorer", f"/desktop={DESKTOP_NAME},{DESKTOP_SIZE}")
            probe = self.wine(self.probe_exe, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            self.probe = Probe(probe)
            wait_until(lambda: self.probe.call("ping") == ["pong"], 30, message="the probe")
            # The virtual desktop's own windows (tray, DDE) show that explorer is up.
            wait_until(lambda: self.probe.find("Shell_TrayWnd") or self.probe.enum_count() > 2,
                       30, message="the virtual desktop")
            self._hold_task_bar()
        except BaseException:
            self.stop()
            raise
        return self

    def _hold_task_bar(self):
        """Puts up a tray icon of our own for the whole run and waits for the work area.

        Wine's explorer shows its task bar only while some tray icon exists, and the work area
        follows the bar a moment later; held from the start, both stay put whatever the program
        under test does with its own icon, so every test sees the same work area.
        """
        self.spawn_helper(tray=True)

        def settled():
            bars = [h for h in self.probe.find("Shell_TrayWnd")
                    if self.probe.is_visible(f"h:{h}")]
            return bars and self.work_area()[3] == self.probe.info(f"h:{bars[0]}")["rect"][1]
        wait_until(settled, 30, message="the work area to leave room for the task bar")

    def work_area(self) -> tuple:
        """SPI_GETWORKAREA (left, top, right, bottom) as a program started now sees it.

        A Wine process may keep the work area it read first, so a fresh probe reads it.
        """
        probe = self.wine(self.probe_exe, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            out, _ = probe.communicate(b"workarea\nquit\n", timeout=30)
        except subprocess.TimeoutExpired:
            _kill(probe)
            raise
        finally:
            self._started.remove(probe)
        return tuple(int(v) for v in out.decode().splitlines()[0].split())

    def _start_xvfb(self):
        n = self.display_base
        for _ in range(50):
            if not (Path(f"/tmp/.X{n}-lock").exists() or Path(f"/tmp/.X11-unix/X{n}").exists()):
                xvfb = subprocess.Popen(
                    ["Xvfb", f":{n}", "-screen", "0", f"{DESKTOP_SIZE}x24", "-nolisten", "tcp"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
                socket = Path(f"/tmp/.X11-unix/X{n}")
                try:
                    wait_until(lambda: socket.exists() or xvfb.poll() is not None, 10,
                               message=f"Xvfb :{n}")
                except AssertionError:
                    _kill(xvfb)
                    raise
                if xvfb.poll() is None:
                    self._xvfb = xvfb
                    self.display = f":{n}"
                    return
            n += 1
        raise RuntimeError("no free X display")

    def _boot_prefix(self):
        # The shared shell helper knows how the prefix is set up (default desktop, no crash
        # dialog); it does the work only once per prefix.
        script = REPO / "scripts" / "wine-lib.sh"
        subprocess.run(["bash", "-c", f'source "{script}" && boot_prefix'], env=self.env(),
                       stdout=self._log, stderr=self._log, timeout=300, check=True)

    def _wineserver(self, *args):
        server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        subprocess.run([server, *args], env=self.env(), stdout=self._log, stderr=self._log,
                       timeout=60, check=False)

    def stop(self):
        if self.probe:
            self.probe.close()
            self.probe = None
        for process in reversed(self._started):
            if process.stdin:
                try:
                    process.stdin.close()
                except OSError:
                    pass
            _kill(process)
        self._started.clear()
        if self.display:
            self._wineserver("-k")
            self._wineserver("-w")
        if self._xvfb:
            _kill(self._xvfb)
            self._xvfb = None
        self.display = None
        if self._log:
            self._log.close()
            self._log = None

    # Programs ------------------------------------------------------------------------------

    def spawn_helper(self, *windows: HelperWindow, tray: bool = False,
                     churn_ms: int = 0) -> HelperProcess:
        """Starts helper_windows.exe with these windows (and with ``tray`` an icon in the
        notification area); waits until they all exist. With ``churn_ms`` it then creates and
        destroys a window every that many milliseconds."""
        args = [self.helper_exe] + (["--tray"] if tray else [])
        if churn_ms:
            args += ["--churn", churn_ms]
        for window in windows:
            args += ["--window", window.argument()]
        # Now and then Wine ends a new process before its first instruction (seen once in some
        # hundreds of starts); a helper that never said a word is started once more.
        for attempt in (1, 2):
            process = self.wine(*args, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            try:
                return HelperProcess(process, windows)
            except HelperNeverStarted:
                _kill(process)
                if attempt == 2:
                    raise
            except BaseException:
                _kill(process)
                raise

    @property
    def options_conf_path(self) -> Path:
        """The settings file beside vantrel.exe."""
        return Path(self.vantrel_exe).parent / "options.conf"

    def write_options_conf(self, text):
        """Writes the settings file as UTF-8 bytes (bytes as they are), or deletes it for
        None."""
        path = self.options_conf_path
        if text is None:
            path.unlink(missing_ok=True)
        else:
            path.write_bytes(text if isinstance(text, bytes) else text.encode("utf-8"))

    def read_options_conf(self) -> Optional[str]:
        """The settings file as the program left it (line ends kept), None when missing."""
        path = self.options_conf_path
        return path.read_bytes().decode("utf-8") if path.exists() else None

    def start_vantrel(self, wait: bool = True, timeout: float = 30.0,
                      options_conf=_KEEP, exe: Optional[str] = None) -> AppProcess:
        """Starts vantrel.exe; with ``wait``, returns once its main window shows a list.

        ``options_conf`` is written to the settings file first (None deletes it); by default
        the file is left as it is. ``exe`` names another build of the program beside it
        (such as "vantrel_no_site.exe")."""
        if options_conf is not _KEEP:
            self.write_options_conf(options_conf)
        app = AppProcess(self.wine(_find_exe(exe) if exe else self.vantrel_exe))
        if wait:
            def shown():
                if not app.running():
                    raise AssertionError(f"vantrel.exe ended with {app.process.returncode}")
                return (self.probe.main_window() and self.probe.is_visible("main")
                        and self.probe.status_counts())
            wait_until(shown, timeout, message="the main window and its list")
            # The first show posts its after-show steps (the hotkeys among them). A posted
            # round trip that starts once the show is certainly over comes back after them:
            # the first trip may overtake them, the second cannot.
            self.probe.round_trip()
            self.probe.round_trip()
        return app

    def stop_vantrel(self, app: AppProcess, timeout: float = 15.0):
        """Leaves by File > Exit; ends the process by id if that does not work."""
        if not app.running():
            return
        try:
            if self.probe.main_window():
                self.probe.command(ids.kExit2)
            app.wait_exit(timeout)
        except (AssertionError, ProbeError):
            _kill(app.process)

    def run_ctl(self, *args, timeout: float = 30.0) -> CtlResult:
        """Runs vantrelctl.exe with the arguments on this desktop and waits for its end."""
        exe = _find_exe("vantrelctl.exe")
        started = time.monotonic()
        result = subprocess.run([WINE, str(exe), *(str(a) for a in args)], env=self.env(),
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout,
                                check=False)
        return CtlResult(result.returncode, result.stdout.decode("utf-8"),
                         result.stderr.decode("utf-8", "replace"), time.monotonic() - started)

    def end(self, process):
        """Ends one process started here (a HelperProcess, AppProcess or Popen)."""
        if isinstance(process, HelperProcess):
            process.stop()
        else:
            _kill(getattr(process, "process", process))

    def xdotool(self, *args: str):
        """Runs xdotool on this desktop's display, for real key presses and mouse input."""
        subprocess.run(["xdotool", *args], env=self.env(), stdout=self._log, stderr=self._log,
                       timeout=30, check=True)

    def screenshot(self, name: str) -> Optional[Path]:
        if not self.display:
            return None
        safe = re.sub(r"[^\w.-]+", "_", name)[:150]
        path = self.artifacts / f"{safe}.png"
        result = subprocess.run(["import", "-display", self.display, "-window", "root",
                                 str(path)], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=30, check=False)
        return path if result.returncode == 0 else None


class Image:
    """The pixels of a screenshot (or any picture ImageMagick reads), as (R, G, B) tuples."""

    def __init__(self, path: Path):
        raw = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30,
                             check=True).stdout
        # "P6 <width> <height> <maximum>" and one blank, then the RGB bytes.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", raw)
        if not header:
            raise ValueError(f"not a picture: {path}")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self._pixels = raw[header.end():]

    def pixel(self, x: int, y: int) -> tuple:
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) is outside the {self.width} x {self.height} picture")
        offset = (y * self.width + x) * 3
        return tuple(self._pixels[offset:offset + 3])


_shared: Optional[Desktop] = None


def shared_desktop() -> Desktop:
    """The one desktop of this run, started at first use and stopped at exit."""
    global _shared
    if _shared is None:
        desktop = Desktop()
        desktop.start()
        _shared = desktop
        atexit.register(stop_shared_desktop)
    return _shared


def stop_shared_desktop():
    global _shared
    if _shared is not None:
        _shared.stop()
        _shared = None


def current_desktop() -> Optional[Desktop]:
    return _shared


# A stray SIGTERM (a time-out of the caller) should still end our processes.
def _on_term(signum, frame):
    stop_shared_desktop()
    raise SystemExit(128 + signum)


if threading.current_thread() is threading.main_thread():
    signal.signal(signal.SIGTERM, _on_term)


# --- test cases ------------------------------------------------------------------------------

class DesktopTestCase(unittest.TestCase):
    """Base class: ``self.desktop`` and ``self.probe`` for the shared desktop.

    ``app_scope`` decides whether vantrel.exe runs: "class" (one copy for the whole class,
    started after ``helper_windows()``), "test" (a fresh copy per test) or None.
    """

    app_scope: Optional[str] = "class"
    # Written to "options.conf" before every start of vantrel.exe (None deletes the file);
    # options_conf_bytes, when set, is written instead, byte for byte.
    options_conf: Optional[str] = DEFAULT_OPTIONS_CONF
    options_conf_bytes: Optional[bytes] = None
    desktop: Desktop
    probe: Probe
    app: Optional[AppProcess] = None
    helper: Optional[HelperProcess] = None

    @classmethod
    def helper_windows(cls) -> list:
        """Windows to create before vantrel.exe starts; override in a test class."""
        return []

    @classmethod
    def _options_conf_content(cls):
        return cls.options_conf_bytes if cls.options_conf_bytes is not None else cls.options_conf

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.desktop = shared_desktop()
        cls.probe = cls.desktop.probe
        wait_until(lambda: cls.probe.main_window() is None, 15,
                   message="no main window left from an earlier test")
        windows = cls.helper_windows()
        cls.helper = cls.desktop.spawn_helper(*windows) if windows else None
        if cls.app_scope == "class":
            cls.app = cls.desktop.start_vantrel(options_conf=cls._options_conf_content())

    @classmethod
    def tearDownClass(cls):
        if cls.app:
            cls.desktop.stop_vantrel(cls.app)
            cls.app = None
        if cls.helper:
            cls.helper.stop()
            cls.helper = None
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        if self.app_scope == "test":
            self.app = self.desktop.start_vantrel(options_conf=self._options_conf_content())
            self.addCleanup(self._stop_test_app)

    def _stop_test_app(self):
        if self.app:
            self.desktop.stop_vantrel(self.app)
            self.app = None
