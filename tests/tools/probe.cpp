// probe.exe: reads and drives the running program's windows from outside, for the end-to-end
// tests. It runs for a whole test session, so Wine's process start is paid once.
//
// Protocol: one command per line on standard input (UTF-8). The answer is zero or more result
// lines (UTF-8) followed by one end line: "." when the command succeeded, "!<message>" when it
// failed. A result line that starts with "." or "!" gets one more "." in front (dot-stuffing).
// Texts inside result lines and TEXT arguments escape "\" as "\\", and newline, carriage
// return and tab as "\n", "\r", "\t". Result fields are separated by tabs.
//
// TARGET is one of:
//   main      the main window (class "TfrmMain", caption "Vantrel")
//   #ID       the control with that id anywhere below the main window
//   HANDLE    a window handle in decimal
//
// Commands:
//   ping                       -> "pong"
//   quit                       ends the probe
//   main                       -> handle of the main window, 0 when there is none
//   windows                    -> per top-level window: handle, pid, visible, class, title
//   enumcount                  -> how many handles EnumWindows returns right now
//   find CLASS [TITLE]         -> handles of top-level windows; CLASS "*" matches any class,
//                                 TITLE (exact) is optional
//   info TARGET                -> "key<TAB>value" lines: hwnd, visible, iconic, zoomed,
//                                 topmost, enabled, rect (L T R B), client (W H), pid, tid, id,
//                                 parent, owner, classicon (GCLP_HICON), class, title
//   children TARGET            -> per descendant: depth, handle, id, visible, class, text
//   tree TARGET                -> per tree item, depth first: level, item handle,
//                                 selected, expanded, image, text (level 0 are the branches)
//   itemrect TARGET ITEM       -> the screen rectangle (L T R B) of a tree item's text, ITEM
//                                 being an item handle as "tree" gives it; fails when the item
//                                 is scrolled out of sight
//   status TARGET [PART]       -> the status bar text of PART (default 0)
//   combo TARGET               -> the selected index, then one line per item text
//   selectcombo TARGET INDEX   selects INDEX and tells the parent CBN_SELCHANGE, as a user's
//                                 choice does
//   tabs TARGET                -> the selected tab's index, then one line per tab caption
//   listbox TARGET             -> per item: selected (0/1), text
//   listview TARGET            -> per row of a report list view: selected (0/1), then the
//                                 text of each column
//   selectrow TARGET INDEX     selects and focuses that row of a list view (-1: none), which
//                                 tells the parent LVN_ITEMCHANGED as a user's click does
//   text TARGET                -> WM_GETTEXT
//   settext TARGET TEXT        WM_SETTEXT (a single-line edit then sends EN_CHANGE)
//   post TARGET ID             posts WM_COMMAND with ID (menu or accelerator style)
//   send TARGET ID             sends WM_COMMAND with ID and waits until it is handled
//   postmsg TARGET MSG WP LP   posts any message whose parameters are plain numbers
//   sendmsg TARGET MSG WP LP   -> the result of sending such a message
//   close TARGET               posts WM_CLOSE
//   show TARGET SW             ShowWindow with the SW_* number
//   move TARGET X Y            SetWindowPos to (X, Y), size and z-order kept, not activated
//   tbbutton TARGET ID         -> state, image and style of the tool button with command ID
//   focus TARGET               -> focused window and its control id in TARGET's GUI thread
//   foreground                 -> the foreground window's handle
//   workarea                   -> the primary monitor's work area: L T R B
//   clipboard                  -> the CF_UNICODETEXT text, no line when there is none
//   setclipboard TEXT          puts TEXT on the clipboard
//   alive PID                  -> 1 while the process runs, else 0
//   roundtrip EDIT MS          posts EM_LIMITTEXT to an edit control and waits up to MS for
//                                 its thread to take it (read back by a sent EM_GETLIMITTEXT,
//                                 which a thread waiting inside its own SendMessage still
//                                 answers) -> the milliseconds it took; fails after MS. The
//                                 old limit is posted back afterwards.
//   display W H                ChangeDisplaySettingsEx to W x H pixels, for this session only:
//                                 resizes Wine's virtual desktop, and every program hears
//                                 WM_DISPLAYCHANGE -> the screen's size then: W H
//   workarea                   -> SPI_GETWORKAREA: L T R B, as this process sees it: under
//                                 Wine a process may keep the work area it read first, so
//                                 ask a probe started after the change
//   registerhotkey MODS VK     -> 1 when RegisterHotKey for this thread accepts the
//                                 combination (it is unregistered again at once), else 0
//   trayicon TARGET ID         -> 1 when the shell knows an icon of TARGET with ID (a
//                                 NIM_MODIFY that changes nothing succeeds), else 0; a
//                                 handle TARGET may name a window that no longer exists
//   traydelete TARGET ID       -> the result (1/0) of NIM_DELETE on that icon
//   syscolor INDEX R G B       sets the system colour INDEX (COLOR_*) for the whole session,
//                                 as a theme change does (WM_SYSCOLORCHANGE goes to every
//                                 top-level window) -> the colour before: R G B
//   broadcast NAME             posts the registered message NAME to every top-level window,
//                                 as the shell does with "TaskbarCreated"
//   settingchange AREA         sends WM_SETTINGCHANGE with the text AREA to every top-level
//                                 window, as Windows does when a setting changed (for
//                                 "ImmersiveColorSet": the app mode), and returns once all
//                                 answered (5 s each at most)
//   appmode VALUE              sets AppsUseLightTheme of the current user (the key
//                                 ...\CurrentVersion\Themes\Personalize): a number as a
//                                 REG_DWORD, "text:T" as a REG_SZ, "-" deletes it
//   sendrepeat TARGET ID N     sends WM_COMMAND with ID N times, each waiting until handled
//   resources PID              -> "handles", "gdi" and "user" lines with the process's counts,
//                                 "-" for a count the system does not answer (Wine: all three),
//                                 and "windows": its top-level windows and their descendants
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_text.h"

namespace {

constexpr UINT kSendTimeoutMs = 5000;

std::wstring Escape(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'\\':
        out += L"\\\\";
        break;
      case L'\n':
        out += L"\\n";
        break;
      case L'\r':
        out += L"\\r";
        break;
      case L'\t':
        out += L"\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::wstring Unescape(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const wchar_t next = text[++i];
    out.push_back(next == L'n' ? L'\n' : next == L'r' ? L'\r' : next == L't' ? L'\t' : next);
  }
  return out;
}

std::wstring Num(long long value) {
  return std::to_wstring(value);
}

std::wstring HandleText(HWND hwnd) {
  return std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd));
}

std::wstring WindowText(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &length)) {
    return {};
  }
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied);
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(hwnd, name, 256);
  return name;
}

// Memory in the process that owns a window, for messages whose parameters are pointers.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND owner, size_t size) : size_(size) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(owner, &pid);
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_)
      base_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (base_)
      ::VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    if (process_)
      ::CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool Ok() const { return base_ != nullptr; }
  char* At(size_t offset) const { return static_cast<char*>(base_) + offset; }
  bool Write(size_t offset, const void* data, size_t size) const {
    return ::WriteProcessMemory(process_, At(offset), data, size, nullptr) != FALSE;
  }
  bool Read(const void* address, void* data, size_t size) const {
    return ::ReadProcessMemory(process_, address, data, size, nullptr) != FALSE;
  }
  std::wstring ReadText(const void* address, size_t maxChars) const {
    std::wstring text(maxChars, L'\0');
    if (!Read(address, text.data(), maxChars * sizeof(wchar_t)))
      return {};
    text.resize(::wcsnlen(text.c_str(), maxChars));
    return text;
  }

 private:
  HANDLE process_ = nullptr;
  void* base_ = nullptr;
  size_t size_;
};

class ProbeError {
 public:
  explicit ProbeError(std::wstring message) : message_(std::move(message)) {}
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &result)) {
    throw ProbeError(L"message " + Num(message) + L" not answered");
  }
  return static_cast<LRESULT>(result);
}

HWND MainWindow() {
  return ::FindWindowW(L"TfrmMain", L"Vantrel");
}

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchChildId(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  if (::GetDlgCtrlID(child) != search->id)
    return TRUE;
  search->found = child;
  return FALSE;
}

HWND FindDescendant(HWND parent, int id) {
  if (HWND direct = ::GetDlgItem(parent, id))
    return direct;
  ChildSearch search{id, nullptr};
  ::EnumChildWindows(parent, MatchChildId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

long long ParseNumber(const std::wstring& text) {
  wchar_t* end = nullptr;
  const long long value = std::wcstoll(text.c_str(), &end, 0);
  if (text.empty() || *end != L'\0')
    throw ProbeError(L"not a number: " + text);
  return value;
}

HWND Target(const std::wstring& target) {
  HWND hwnd = nullptr;
  if (target == L"main") {
    hwnd = MainWindow();
  } else if (!target.empty() && target[0] == L'#') {
    if (HWND main = MainWindow())
      hwnd = FindDescendant(main, static_cast<int>(ParseNumber(target.substr(1))));
  } else {
    hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(ParseNumber(target)));
  }
  if (!hwnd || !::IsWindow(hwnd))
    throw ProbeError(L"no window " + target);
  return hwnd;
}

// A target, where a handle in decimal need not name a living window.
HWND AnyHandle(const std::wstring& target) {
  if (!target.empty() && std::iswdigit(target[0]))
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(ParseNumber(target)));
  return Target(target);
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

using Lines = std::vector<std::wstring>;

void ReadTree(HWND tree, Lines& out) {
  constexpr size_t kTextChars = 1024;
  RemoteBuffer remote(tree, sizeof(TVITEMW) + kTextChars * sizeof(wchar_t));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the tree's process");
  const auto selected = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));

  std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int level) {
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     Send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
      TVITEMW query{};
      query.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_IMAGE;
      query.hItem = item;
      query.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
      query.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof(TVITEMW)));
      query.cchTextMax = static_cast<int>(kTextChars);
      if (!remote.Write(0, &query, sizeof(query)) ||
          !Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At(0)))) {
        throw ProbeError(L"TVM_GETITEMW failed");
      }
      TVITEMW answer{};
      remote.Read(remote.At(0), &answer, sizeof(answer));
      const std::wstring text = remote.ReadText(answer.pszText, kTextChars);
      out.push_back(Num(level) + L"\t" + Num(reinterpret_cast<INT_PTR>(item)) + L"\t" +
                    (item == selected ? L"1" : L"0") + L"\t" +
                    ((answer.state & TVIS_EXPANDED) ? L"1" : L"0") + L"\t" + Num(answer.iImage) +
                    L"\t" + Escape(text));
      const auto child = reinterpret_cast<HTREEITEM>(
          Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
      walk(child, level + 1);
    }
  };
  walk(reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0);
}

// The rectangle of the item's text on the screen, where a click lands on the item.
std::wstring TreeItemRect(HWND tree, HTREEITEM item) {
  RemoteBuffer remote(tree, sizeof(RECT));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the tree's process");
  // TVM_GETITEMRECT takes the item in the rectangle's place and answers there.
  RECT rect{};
  std::memcpy(&rect, &item, sizeof(item));
  remote.Write(0, &rect, sizeof(rect));
  if (!Send(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote.At(0))))
    throw ProbeError(L"the item is not in sight");
  remote.Read(remote.At(0), &rect, sizeof(rect));
  ::MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return Num(rect.left) + L" " + Num(rect.top) + L" " + Num(rect.right) + L" " + Num(rect.bottom);
}

std::wstring StatusText(HWND bar, int part) {
  const LRESULT length = Send(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
  const size_t chars = LOWORD(length) + 1;
  RemoteBuffer remote(bar, chars * sizeof(wchar_t));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the status bar's process");
  Send(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote.At(0)));
  return remote.ReadText(remote.At(0), chars);
}

std::wstring ToolButton(HWND toolbar, int command) {
  RemoteBuffer remote(toolbar, sizeof(TBBUTTONINFOW));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the tool bar's process");
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_IMAGE | TBIF_STATE | TBIF_STYLE;
  remote.Write(0, &info, sizeof(info));
  if (Send(toolbar, TB_GETBUTTONINFOW, static_cast<WPARAM>(command),
           reinterpret_cast<LPARAM>(remote.At(0))) < 0) {
    throw ProbeError(L"no tool button " + Num(command));
  }
  remote.Read(remote.At(0), &info, sizeof(info));
  return Num(info.fsState) + L"\t" + Num(info.iImage) + L"\t" + Num(info.fsStyle);
}

std::wstring TabCaption(HWND tabs, int index) {
  constexpr size_t kTextChars = 256;
  RemoteBuffer remote(tabs, sizeof(TCITEMW) + kTextChars * sizeof(wchar_t));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the tab control's process");
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof(TCITEMW)));
  item.cchTextMax = static_cast<int>(kTextChars);
  remote.Write(0, &item, sizeof(item));
  if (!Send(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.At(0))))
    throw ProbeError(L"TCM_GETITEMW failed");
  return remote.ReadText(item.pszText, kTextChars);
}

// A list view's texts live in its own process: the item and its text buffer go there.
std::wstring ListViewRow(HWND list, int row) {
  constexpr size_t kTextChars = 256;
  RemoteBuffer remote(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the list view's process");
  const auto header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER, 0, 0));
  const LRESULT columns = header ? Send(header, HDM_GETITEMCOUNT, 0, 0) : 1;
  const bool selected = Send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
  std::wstring line = selected ? L"1" : L"0";
  for (int column = 0; column < std::max<LRESULT>(columns, 1); ++column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof(LVITEMW)));
    item.cchTextMax = static_cast<int>(kTextChars);
    remote.Write(0, &item, sizeof(item));
    const LRESULT length = Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(remote.At(0)));
    line += L"\t" + Escape(length > 0 ? remote.ReadText(item.pszText, kTextChars) : L"");
  }
  return line;
}

void SelectListViewRow(HWND list, int row) {
  RemoteBuffer remote(list, sizeof(LVITEMW));
  if (!remote.Ok())
    throw ProbeError(L"no memory in the list view's process");
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = row >= 0 ? item.stateMask : 0;
  remote.Write(0, &item, sizeof(item));
  if (!Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
            reinterpret_cast<LPARAM>(remote.At(0))))
    throw ProbeError(L"LVM_SETITEMSTATE failed");
}

std::wstring ListText(HWND list, UINT lengthMessage, UINT textMessage, int index) {
  const LRESULT length = Send(list, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length < 0)
    return {};
  // Standard list boxes and combo boxes marshal these texts across processes.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      Send(list, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

bool OpenClipboardPatiently() {
  // Another process may hold the clipboard for a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::OpenClipboard(nullptr))
      return true;
    ::Sleep(20);
  }
  return false;
}

std::wstring ClipboardText(bool& present) {
  present = false;
  if (!OpenClipboardPatiently())
    throw ProbeError(L"clipboard busy");
  std::wstring text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      present = true;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void SetClipboardText(const std::wstring& text) {
  if (!OpenClipboardPatiently())
    throw ProbeError(L"clipboard busy");
  ::EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (data) {
    std::memcpy(::GlobalLock(data), text.c_str(), bytes);
    ::GlobalUnlock(data);
    if (!::SetClipboardData(CF_UNICODETEXT, data))
      ::GlobalFree(data);
  }
  ::CloseClipboard();
}

void ListChildren(HWND parent, int depth, Lines& out) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    out.push_back(Num(depth) + L"\t" + HandleText(child) + L"\t" + Num(::GetDlgCtrlID(child)) +
                  L"\t" + (::IsWindowVisible(child) ? L"1" : L"0") + L"\t" + ClassName(child) +
                  L"\t" + Escape(WindowText(child)));
    ListChildren(child, depth + 1, out);
  }
}

// Asks the shell about the notification-area icon of a window, as another program can.
bool NotifyIcon(DWORD action, HWND owner, UINT id) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = id;
  return ::Shell_NotifyIconW(action, &data) != FALSE;
}

// Splits off the first `count` words; the rest of the line, if any, is the last element.
std::vector<std::wstring> SplitArgs(const std::wstring& line, size_t count) {
  std::vector<std::wstring> parts;
  size_t pos = 0;
  while (parts.size() < count && pos < line.size()) {
    size_t end = line.find(L' ', pos);
    if (end == std::wstring::npos)
      end = line.size();
    parts.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  if (pos <= line.size() && parts.size() == count)
    parts.push_back(line.substr(std::min(pos, line.size())));
  return parts;
}

void Need(const std::vector<std::wstring>& args, size_t count, const wchar_t* usage) {
  if (args.size() < count)
    throw ProbeError(std::wstring(L"usage: ") + usage);
}

// Runs one command; returns false when the probe should end.
bool Run(const std::wstring& line, Lines& out) {
  const std::vector<std::wstring> words = SplitArgs(line, 1);
  const std::wstring command = words.empty() ? L"" : words[0];
  const std::wstring rest = words.size() > 1 ? words[1] : L"";

  if (command == L"ping") {
    out.push_back(L"pong");
  } else if (command == L"quit") {
    return false;
  } else if (command == L"main") {
    out.push_back(HandleText(MainWindow()));
  } else if (command == L"windows") {
    for (HWND hwnd : TopLevelWindows()) {
      DWORD pid = 0;
      ::GetWindowThreadProcessId(hwnd, &pid);
      out.push_back(HandleText(hwnd) + L"\t" + Num(pid) + L"\t" +
                    (::IsWindowVisible(hwnd) ? L"1" : L"0") + L"\t" + ClassName(hwnd) + L"\t" +
                    Escape(WindowText(hwnd)));
    }
  } else if (command == L"enumcount") {
    out.push_back(Num(static_cast<long long>(TopLevelWindows().size())));
  } else if (command == L"find") {
    const auto args = SplitArgs(rest, 1);
    Need(args, 1, L"find CLASS [TITLE]");
    const bool anyClass = args[0] == L"*";
    const bool anyTitle = args.size() < 2;
    const std::wstring title = anyTitle ? L"" : Unescape(args[1]);
    for (HWND hwnd : TopLevelWindows()) {
      if ((anyClass || ClassName(hwnd) == args[0]) && (anyTitle || WindowText(hwnd) == title))
        out.push_back(HandleText(hwnd));
    }
  } else if (command == L"info") {
    HWND hwnd = Target(rest);
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    DWORD pid = 0;
    const DWORD tid = ::GetWindowThreadProcessId(hwnd, &pid);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    out.push_back(L"hwnd\t" + HandleText(hwnd));
    out.push_back(std::wstring(L"visible\t") + (::IsWindowVisible(hwnd) ? L"1" : L"0"));
    out.push_back(std::wstring(L"iconic\t") + (::IsIconic(hwnd) ? L"1" : L"0"));
    out.push_back(std::wstring(L"zoomed\t") + (::IsZoomed(hwnd) ? L"1" : L"0"));
    out.push_back(std::wstring(L"topmost\t") + ((exStyle & WS_EX_TOPMOST) ? L"1" : L"0"));
    out.push_back(std::wstring(L"enabled\t") + (::IsWindowEnabled(hwnd) ? L"1" : L"0"));
    out.push_back(L"rect\t" + Num(rect.left) + L" " + Num(rect.top) + L" " + Num(rect.right) +
                  L" " + Num(rect.bottom));
    out.push_back(L"client\t" + Num(client.right) + L" " + Num(client.bottom));
    out.push_back(L"pid\t" + Num(pid));
    out.push_back(L"tid\t" + Num(tid));
    out.push_back(L"id\t" + Num(::GetDlgCtrlID(hwnd)));
    out.push_back(L"parent\t" + HandleText(::GetAncestor(hwnd, GA_PARENT)));
    out.push_back(L"owner\t" + HandleText(::GetWindow(hwnd, GW_OWNER)));
    out.push_back(L"classicon\t" +
                  Num(static_cast<long long>(::GetClassLongPtrW(hwnd, GCLP_HICON))));
    out.push_back(L"class\t" + Escape(ClassName(hwnd)));
    out.push_back(L"title\t" + Escape(WindowText(hwnd)));
  } else if (command == L"children") {
    ListChildren(Target(rest), 0, out);
  } else if (command == L"tree") {
    ReadTree(Target(rest), out);
  } else if (command == L"itemrect") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"itemrect TARGET ITEM");
    out.push_back(TreeItemRect(
        Target(args[0]), reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(ParseNumber(args[1])))));
  } else if (command == L"status") {
    const auto args = SplitArgs(rest, 1);
    Need(args, 1, L"status TARGET [PART]");
    const int part =
        args.size() > 1 && !args[1].empty() ? static_cast<int>(ParseNumber(args[1])) : 0;
    out.push_back(Escape(StatusText(Target(args[0]), part)));
  } else if (command == L"combo") {
    HWND combo = Target(rest);
    out.push_back(Num(Send(combo, CB_GETCURSEL, 0, 0)));
    const LRESULT count = Send(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
      out.push_back(Escape(ListText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, i)));
  } else if (command == L"selectcombo") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"selectcombo TARGET INDEX");
    HWND combo = Target(args[0]);
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(ParseNumber(args[1])), 0);
    Send(::GetParent(combo), WM_COMMAND,
         MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(combo)), CBN_SELCHANGE),
         reinterpret_cast<LPARAM>(combo));
  } else if (command == L"tabs") {
    HWND tabs = Target(rest);
    out.push_back(Num(Send(tabs, TCM_GETCURSEL, 0, 0)));
    const LRESULT count = Send(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
      out.push_back(Escape(TabCaption(tabs, i)));
  } else if (command == L"listbox") {
    HWND list = Target(rest);
    const LRESULT count = Send(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
      const bool selected = Send(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
      out.push_back(std::wstring(selected ? L"1" : L"0") + L"\t" +
                    Escape(ListText(list, LB_GETTEXTLEN, LB_GETTEXT, i)));
    }
  } else if (command == L"listview") {
    HWND list = Target(rest);
    const LRESULT count = Send(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
      out.push_back(ListViewRow(list, i));
  } else if (command == L"selectrow") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"selectrow TARGET INDEX");
    SelectListViewRow(Target(args[0]), static_cast<int>(ParseNumber(args[1])));
  } else if (command == L"text") {
    out.push_back(Escape(WindowText(Target(rest))));
  } else if (command == L"settext") {
    const auto args = SplitArgs(rest, 1);
    Need(args, 1, L"settext TARGET TEXT");
    const std::wstring text = args.size() > 1 ? Unescape(args[1]) : L"";
    Send(Target(args[0]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  } else if (command == L"post" || command == L"send") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"post|send TARGET ID");
    const WPARAM id = static_cast<WPARAM>(ParseNumber(args[1]));
    if (command == L"post") {
      if (!::PostMessageW(Target(args[0]), WM_COMMAND, id, 0))
        throw ProbeError(L"PostMessageW failed");
    } else {
      Send(Target(args[0]), WM_COMMAND, id, 0);
    }
  } else if (command == L"postmsg" || command == L"sendmsg") {
    const auto args = SplitArgs(rest, 4);
    Need(args, 4, L"postmsg|sendmsg TARGET MSG WPARAM LPARAM");
    HWND hwnd = Target(args[0]);
    const UINT message = static_cast<UINT>(ParseNumber(args[1]));
    const auto wParam = static_cast<WPARAM>(ParseNumber(args[2]));
    const auto lParam = static_cast<LPARAM>(ParseNumber(args[3]));
    if (command == L"postmsg") {
      if (!::PostMessageW(hwnd, message, wParam, lParam))
        throw ProbeError(L"PostMessageW failed");
    } else {
      out.push_back(Num(Send(hwnd, message, wParam, lParam)));
    }
  } else if (command == L"close") {
    if (!::PostMessageW(Target(rest), WM_CLOSE, 0, 0))
      throw ProbeError(L"PostMessageW failed");
  } else if (command == L"show") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"show TARGET SW");
    ::ShowWindow(Target(args[0]), static_cast<int>(ParseNumber(args[1])));
  } else if (command == L"workarea") {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    out.push_back(Num(work.left) + L" " + Num(work.top) + L" " + Num(work.right) + L" " +
                  Num(work.bottom));
  } else if (command == L"display") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"display W H");
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = static_cast<DWORD>(ParseNumber(args[0]));
    mode.dmPelsHeight = static_cast<DWORD>(ParseNumber(args[1]));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL)
      throw ProbeError(L"ChangeDisplaySettingsExW answered " + Num(result));
    out.push_back(Num(::GetSystemMetrics(SM_CXSCREEN)) + L" " +
                  Num(::GetSystemMetrics(SM_CYSCREEN)));
  } else if (command == L"move") {
    const auto args = SplitArgs(rest, 3);
    Need(args, 3, L"move TARGET X Y");
    ::SetWindowPos(Target(args[0]), nullptr, static_cast<int>(ParseNumber(args[1])),
                   static_cast<int>(ParseNumber(args[2])), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (command == L"tbbutton") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"tbbutton TARGET ID");
    out.push_back(ToolButton(Target(args[0]), static_cast<int>(ParseNumber(args[1]))));
  } else if (command == L"focus") {
    HWND hwnd = Target(rest);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hwnd, nullptr), &info))
      throw ProbeError(L"GetGUIThreadInfo failed");
    out.push_back(HandleText(info.hwndFocus) + L"\t" +
                  Num(info.hwndFocus ? ::GetDlgCtrlID(info.hwndFocus) : 0));
  } else if (command == L"foreground") {
    out.push_back(HandleText(::GetForegroundWindow()));
  } else if (command == L"clipboard") {
    bool present = false;
    const std::wstring text = ClipboardText(present);
    if (present)
      out.push_back(Escape(text));
  } else if (command == L"setclipboard") {
    SetClipboardText(Unescape(rest));
  } else if (command == L"alive") {
    const auto pid = static_cast<DWORD>(ParseNumber(rest));
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    const bool running = process && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    if (process)
      ::CloseHandle(process);
    out.push_back(running ? L"1" : L"0");
  } else if (command == L"roundtrip") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"roundtrip EDIT MS");
    HWND edit = Target(args[0]);
    const auto bound = static_cast<DWORD>(ParseNumber(args[1]));
    const auto old = static_cast<WPARAM>(Send(edit, EM_GETLIMITTEXT, 0, 0));
    const WPARAM marker = old > 1 ? old - 1 : old + 1;
    const DWORD start = ::GetTickCount();
    if (!::PostMessageW(edit, EM_LIMITTEXT, marker, 0))
      throw ProbeError(L"PostMessageW failed");
    bool taken = false;
    DWORD elapsed = 0;
    for (;;) {
      taken = static_cast<WPARAM>(Send(edit, EM_GETLIMITTEXT, 0, 0)) == marker;
      elapsed = ::GetTickCount() - start;
      if (taken || elapsed > bound)
        break;
      ::Sleep(5);
    }
    ::PostMessageW(edit, EM_LIMITTEXT, old, 0);
    if (!taken)
      throw ProbeError(L"posted message not handled within " + Num(bound) + L" ms");
    out.push_back(Num(elapsed));
  } else if (command == L"workarea") {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    out.push_back(Num(area.left) + L" " + Num(area.top) + L" " + Num(area.right) + L" " +
                  Num(area.bottom));
  } else if (command == L"registerhotkey") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"registerhotkey MODS VK");
    constexpr int kProbeHotKey = 1;
    const bool registered =
        ::RegisterHotKey(nullptr, kProbeHotKey, static_cast<UINT>(ParseNumber(args[0])),
                         static_cast<UINT>(ParseNumber(args[1]))) != FALSE;
    if (registered)
      ::UnregisterHotKey(nullptr, kProbeHotKey);
    out.push_back(registered ? L"1" : L"0");
  } else if (command == L"syscolor") {
    const auto args = SplitArgs(rest, 4);
    Need(args, 4, L"syscolor INDEX R G B");
    const int index = static_cast<int>(ParseNumber(args[0]));
    const COLORREF before = ::GetSysColor(index);
    const COLORREF after = RGB(ParseNumber(args[1]), ParseNumber(args[2]), ParseNumber(args[3]));
    if (!::SetSysColors(1, &index, &after))
      throw ProbeError(L"SetSysColors refused");
    out.push_back(Num(GetRValue(before)) + L" " + Num(GetGValue(before)) + L" " +
                  Num(GetBValue(before)));
  } else if (command == L"trayicon" || command == L"traydelete") {
    const auto args = SplitArgs(rest, 2);
    Need(args, 2, L"trayicon|traydelete TARGET ID");
    const bool done = NotifyIcon(command == L"trayicon" ? NIM_MODIFY : NIM_DELETE,
                                 AnyHandle(args[0]), static_cast<UINT>(ParseNumber(args[1])));
    out.push_back(done ? L"1" : L"0");
  } else if (command == L"broadcast") {
    const UINT message = ::RegisterWindowMessageW(rest.c_str());
    if (!message || !::PostMessageW(HWND_BROADCAST, message, 0, 0))
      throw ProbeError(L"cannot broadcast " + rest);
  } else if (command == L"settingchange") {
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                          reinterpret_cast<LPARAM>(rest.c_str()), SMTO_ABORTIFHUNG, 5000, &answer);
  } else if (command == L"appmode") {
    const wchar_t* path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
      throw ProbeError(L"cannot open the Personalize key");
    }
    LSTATUS done = ERROR_SUCCESS;
    if (rest == L"-") {
      done = ::RegDeleteValueW(key, L"AppsUseLightTheme");
      if (done == ERROR_FILE_NOT_FOUND)
        done = ERROR_SUCCESS;
    } else if (rest.rfind(L"text:", 0) == 0) {
      const std::wstring text = rest.substr(5);
      done = ::RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    } else {
      const auto value = static_cast<DWORD>(ParseNumber(rest));
      done = ::RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    ::RegCloseKey(key);
    if (done != ERROR_SUCCESS)
      throw ProbeError(L"cannot write AppsUseLightTheme");
  } else if (command == L"sendrepeat") {
    const auto args = SplitArgs(rest, 3);
    Need(args, 3, L"sendrepeat TARGET ID N");
    HWND hwnd = Target(args[0]);
    const WPARAM id = static_cast<WPARAM>(ParseNumber(args[1]));
    for (long long i = ParseNumber(args[2]); i > 0; --i)
      Send(hwnd, WM_COMMAND, id, 0);
  } else if (command == L"resources") {
    const auto pid = static_cast<DWORD>(ParseNumber(rest));
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process)
      throw ProbeError(L"OpenProcess failed");
    // A running GUI process has handles and GDI and USER objects, so 0 means "not answered":
    // Wine's GetProcessHandleCount succeeds with 0, and GetGuiResources answers 0 on failure.
    DWORD handles = 0;
    const bool haveHandles = ::GetProcessHandleCount(process, &handles) != 0 && handles > 0;
    const DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS);
    ::CloseHandle(process);
    out.push_back(L"handles\t" + (haveHandles ? Num(handles) : std::wstring(L"-")));
    out.push_back(L"gdi\t" + (gdi ? Num(gdi) : std::wstring(L"-")));
    out.push_back(L"user\t" + (user ? Num(user) : std::wstring(L"-")));
    // Its windows, which every system can count: the USER objects a leak most often holds.
    long long windows = 0;
    for (HWND hwnd : TopLevelWindows()) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(hwnd, &owner);
      if (owner != pid)
        continue;
      ++windows;
      ::EnumChildWindows(
          hwnd,
          [](HWND, LPARAM count) {
            ++*reinterpret_cast<long long*>(count);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&windows));
    }
    out.push_back(L"windows\t" + Num(windows));
  } else {
    throw ProbeError(L"unknown command: " + command);
  }
  return true;
}

void WriteOut(const std::string& text) {
  HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Answer(const Lines& lines, const std::wstring& end) {
  std::string text;
  for (const std::wstring& line : lines) {
    if (!line.empty() && (line[0] == L'.' || line[0] == L'!'))
      text += ".";
    text += vantrel::WideToUtf8(line) + "\n";
  }
  text += vantrel::WideToUtf8(end) + "\n";
  WriteOut(text);
}

}  // namespace

int wmain() {
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(in, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    pending.append(buffer, read);
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string raw = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
      Lines out;
      bool goOn = true;
      try {
        goOn = Run(vantrel::Utf8ToWide(raw), out);
        Answer(out, L".");
      } catch (const ProbeError& error) {
        Answer({}, L"!" + Escape(error.Message()));
      }
      if (!goOn)
        return 0;
    }
  }
  return 0;
}
