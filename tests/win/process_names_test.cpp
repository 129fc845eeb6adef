#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <winternl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/dlgMain.h"
#include "platform/ui/control_ids.h"
#include "ctl/ctl_run.h"
#include "fakes/fake_window_manager.h"
#include "inventory/myprocessunit.h"
#include "platform/win32_case_mapping.h"
#include "platform/win32_handles.h"
#include "platform/win32_process_table.h"
#include "platform/win32_window_manager.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::FakeWindow;
using testing::FakeWindowManager;
using testing::PumpUntil;
using testing::TestWindow;

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

std::wstring HelperPath() {
  std::wstring path = OwnPath();
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"owner_helper.exe";
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A process of ours that owns one titled window, ended with the object.
class OwnerHelper {
 public:
  explicit OwnerHelper(const std::wstring& title) : title_(title) {
    std::wstring commandLine = L"\"" + HelperPath() + L"\" \"" + title + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &info)) {
      process_.Reset(info.hProcess);
      UniqueKernelHandle thread(info.hThread);
      id_ = info.dwProcessId;
      PumpUntil([this] {
        window_ = ::FindWindowW(L"VantrelOwnerHelper", title_.c_str());
        return window_ != nullptr;
      });
    }
  }
  ~OwnerHelper() { End(); }
  OwnerHelper(const OwnerHelper&) = delete;
  OwnerHelper& operator=(const OwnerHelper&) = delete;

  void End(UINT exitCode = 0) {
    if (!process_)
      return;
    ::TerminateProcess(process_.Get(), exitCode);
    ::WaitForSingleObject(process_.Get(), 10000);
    process_.Reset();
  }

  HWND Window() const { return window_; }
  DWORD Id() const { return id_; }

 private:
  std::wstring title_;
  UniqueKernelHandle process_;
  DWORD id_ = 0;
  HWND window_ = nullptr;
};

// The number of handles this process holds. Wine keeps no per-process count
// (GetProcessHandleCount reports 0), so there the system-wide handle list is counted instead.
DWORD OpenHandleCount() {
  DWORD count = 0;
  if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count > 0)
    return count;
  struct Entry {
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT backTrace;
    USHORT type;
    ULONG attributes;
    ULONG reserved;
  };
  struct Table {
    ULONG_PTR count;
    ULONG_PTR reserved;
    Entry entries[1];
  };
  constexpr auto kExtendedHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(64);
  constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
  using QueryFn = NTSTATUS(WINAPI*)(SYSTEM_INFORMATION_CLASS, void*, ULONG, ULONG*);
  auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query)
    return 0;
  std::vector<char> buffer(1 << 20);
  NTSTATUS status;
  ULONG length = 0;
  while ((status = query(kExtendedHandleInformation, buffer.data(),
                         static_cast<ULONG>(buffer.size()), &length)) == kLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0)
    return 0;
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  const ULONG_PTR self = ::GetCurrentProcessId();
  for (ULONG_PTR i = 0; i < table->count; ++i) {
    if (table->entries[i].processId == self)
      ++count;
  }
  return count;
}

std::vector<std::wstring> LinesOfFirstBranch(HWND tree) {
  std::vector<std::wstring> lines;
  HTREEITEM branch = TreeView_GetRoot(tree);
  for (HTREEITEM item = branch ? TreeView_GetChild(tree, branch) : nullptr; item;
       item = TreeView_GetNextSibling(tree, item)) {
    lines.push_back(testing::TreeItemText(tree, item));
  }
  return lines;
}

std::wstring OwnerLineOfFirstBranch(HWND tree) {
  for (const std::wstring& line : LinesOfFirstBranch(tree)) {
    if (line.rfind(kOwnerProcessPrefix, 0) == 0)
      return line;
  }
  return L"(no owner line)";
}

TEST(ProcessNames, WindowOfOurProcessShowsItsFullExecutablePath) {
  OwnerHelper helper(L"Vantrel owner probe helper");
  ASSERT_NE(helper.Window(), nullptr);
  TestWindow own({.title = L"Vantrel owner probe own"});

  Win32WindowManager windows;
  Win32ProcessTable processes;
  struct Case {
    HWND window;
    std::wstring path;
  };
  const Case cases[] = {{helper.Window(), HelperPath()}, {own.Hwnd(), OwnPath()}};
  for (const Case& c : cases) {
    const std::wstring perWindow = OwnerProcessName(windows, processes, FromHwnd(c.window));
    EXPECT_TRUE(SamePath(perWindow, c.path)) << perWindow << L" / " << c.path;
    EXPECT_EQ(PerRefreshOwnerNames(windows, processes).OwnerName(FromHwnd(c.window)), perWindow);
  }

  TfrmMain main(windows);
  ASSERT_TRUE(main.Create());
  main.AllVisible1Click(kListAll);
  main.RefreshWindowList(L"Vantrel owner probe helper");
  const std::wstring line = OwnerLineOfFirstBranch(::GetDlgItem(main.Hwnd(), ids::kTvWindows));
  EXPECT_TRUE(SamePath(line, std::wstring(kOwnerProcessPrefix) + HelperPath())) << line;
}

// The start time is what tells a process from a later one with its identifier: readable and
// steady while it runs, gone with it.
TEST(ProcessNames, StartTimeIsSteadyWhileTheProcessRunsAndGoneAfter) {
  OwnerHelper helper(L"Vantrel owner probe started");
  ASSERT_NE(helper.Window(), nullptr);
  Win32WindowManager windows;
  Win32ProcessTable processes;
  const auto own = processes.ProcessStartTime(::GetCurrentProcessId());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(processes.ProcessStartTime(::GetCurrentProcessId()), own);
  const auto started = processes.ProcessStartTime(helper.Id());
  ASSERT_TRUE(started.has_value());
  EXPECT_GE(*started, *own);
  // Asked again, the table answers from the process it holds open: as a fresh look would.
  EXPECT_EQ(processes.ProcessStartTime(helper.Id()), started);
  EXPECT_EQ(Win32ProcessTable().ProcessStartTime(helper.Id()), started);

  OwnerNameCache cache;
  const WindowHandle window = FromHwnd(helper.Window());
  const std::wstring name = PerRefreshOwnerNames(windows, processes, &cache).OwnerName(window);
  EXPECT_TRUE(SamePath(name, HelperPath())) << name;
  ASSERT_NE(cache.Find(helper.Id(), *started), nullptr);
  EXPECT_EQ(*cache.Find(helper.Id(), *started), name);

  const DWORD id = helper.Id();
  helper.End();
  EXPECT_FALSE(processes.ProcessStartTime(id).has_value());
}

// The parent links the system records: a program started here names this process as its parent,
// so vantrelctl's walk from it comes up to this process.
TEST(ProcessNames, ParentsLeadFromAChildToThisProcess) {
  OwnerHelper helper(L"Vantrel owner probe parent");
  ASSERT_NE(helper.Window(), nullptr);
  Win32ProcessTable processes;
  const auto links = processes.ProcessParents();
  ASSERT_TRUE(links.has_value());
  const auto child = std::find_if(links->begin(), links->end(),
                                  [&](const ProcessLink& link) { return link.id == helper.Id(); });
  ASSERT_NE(child, links->end());
  EXPECT_EQ(child->parent, ::GetCurrentProcessId());
  const std::vector<ProcessId> chain = ctl::ProcessAndAncestors(processes, helper.Id(), 0);
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain[0], helper.Id());
  EXPECT_EQ(chain[1], ::GetCurrentProcessId());
}

// Ended is ended whatever the exit code, the one that reads as "still active" (259) too, both
// for a process the table holds open and for one it opens afresh (alive only through the held
// handle).
TEST(ProcessNames, AnEndedProcessIsLetGoWhateverItsExitCode) {
  for (const UINT exitCode : {0u, 1u, static_cast<UINT>(STILL_ACTIVE)}) {
    SCOPED_TRACE("exit code " + std::to_string(exitCode));
    OwnerHelper helper(L"Vantrel owner probe exit code");
    ASSERT_NE(helper.Window(), nullptr);
    const DWORD id = helper.Id();
    Win32ProcessTable processes;
    ASSERT_TRUE(processes.ProcessStartTime(id).has_value());
    helper.End(exitCode);
    EXPECT_FALSE(Win32ProcessTable().ProcessStartTime(id).has_value());
    EXPECT_FALSE(processes.ProcessStartTime(id).has_value());
  }
}

TEST(ProcessNames, WindowOfAnEndedProcessHasNoOwnerName) {
  OwnerHelper helper(L"Vantrel owner probe ended");
  ASSERT_NE(helper.Window(), nullptr);
  const WindowHandle window = FromHwnd(helper.Window());
  const DWORD endedId = helper.Id();
  helper.End();
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(ToHwnd(window)); }));

  Win32WindowManager windows;
  Win32ProcessTable processes;
  EXPECT_EQ(OwnerProcessName(windows, processes, window), L"");
  EXPECT_EQ(PerRefreshOwnerNames(windows, processes).OwnerName(window), L"");

  // A window enumerated while its process was running, asked about after it ended.
  const auto running = processes.SnapshotProcesses();
  ASSERT_TRUE(running.has_value());
  for (const SnapshotProcess& p : *running) {
    if (p.id == endedId)
      GTEST_SKIP() << "the system gave the identifier to a new process";
  }
  FakeWindowManager desktop;
  const WindowHandle stale =
      desktop.Add(FakeWindow{.title = L"Vantrel owner probe ended", .process = endedId});
  EXPECT_EQ(OwnerProcessName(desktop, processes, stale), L"");

  TfrmMain main(desktop);
  ASSERT_TRUE(main.Create());
  main.AllVisible1Click(kListAll);
  EXPECT_EQ(OwnerLineOfFirstBranch(::GetDlgItem(main.Hwnd(), ids::kTvWindows)), L"Owner Process: ");
}

TEST(ProcessNames, RefreshesLeaveNoHandlesOpen) {
  OwnerHelper helper(L"Vantrel owner probe handles");
  ASSERT_NE(helper.Window(), nullptr);
  Win32WindowManager windows;
  TfrmMain main(windows);
  ASSERT_TRUE(main.Create());
  main.AllVisible1Click(kListAll);

  // Each refresh opens every running process, once or once per listed window.
  const wchar_t* filter = L"Vantrel owner probe handles";
  const TfrmMain::OwnerNamesFactory factories[] = {
      nullptr,
      [&windows, &main] {
        return std::make_unique<PerWindowOwnerNames>(windows, main.Processes());
      },
  };
  for (const auto& factory : factories) {
    main.SetOwnerNamesFactory(factory);
    for (int i = 0; i < 5; ++i)
      main.RefreshWindowList(filter);
    const DWORD before = OpenHandleCount();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 200; ++i)
      main.RefreshWindowList(filter);
    const DWORD after = OpenHandleCount();
    EXPECT_LE(after, before) << (factory ? "per window" : "per refresh");
    const std::wstring line = OwnerLineOfFirstBranch(::GetDlgItem(main.Hwnd(), ids::kTvWindows));
    EXPECT_TRUE(SamePath(line, std::wstring(kOwnerProcessPrefix) + HelperPath())) << line;
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// End Program holds the process from the question on: the held handle reads the start time the
// table knows for the id, ends the program, and then reads as ended.
TEST(OpenToEnd, EndsAnotherProgramThroughTheHeldHandleAndGivesTheSystemsReasonWhenItCannot) {
  OwnerHelper helper(L"Vantrel end process helper");
  ASSERT_NE(helper.Window(), nullptr);
  Win32ProcessTable processes;
  OpenedToEnd opened = processes.OpenToEnd(helper.Id());
  ASSERT_NE(opened.process, nullptr) << opened.reason;
  const auto started = opened.process->StartTime();
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(processes.ProcessStartTime(helper.Id()), started);
  EXPECT_EQ(opened.process->End(), std::nullopt);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(helper.Window()); }));
  EXPECT_TRUE(PumpUntil([&] { return !opened.process->StartTime().has_value(); }));

  // No process has an odd identifier: it is gone, and the system says why.
  const OpenedToEnd none = processes.OpenToEnd(0xFFFFFFF1u);
  EXPECT_EQ(none.process, nullptr);
  EXPECT_TRUE(none.gone);
  EXPECT_FALSE(none.reason.empty());
}

// The search options compare capitals by the system's own mapping, for every script.
TEST(Win32CaseMapping, CapitalsOfEveryScriptKeepingTheLength) {
  const Win32CaseMapping mapping;
  struct Case {
    std::wstring text, upper;
  };
  const Case cases[] = {
      {L"notepad", L"NOTEPAD"},
      {L"Ärger im büro", L"ÄRGER IM BÜRO"},
      {L"Почта", L"ПОЧТА"},
      {L"άλφα", L"ΆΛΦΑ"},
      {L"mail \U0001F600 x", L"MAIL \U0001F600 X"},  // a pair outside the basic plane, whole
      {L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mapping.Upper(c.text), c.upper) << c.text.size();
}

}  // namespace
}  // namespace vantrel
