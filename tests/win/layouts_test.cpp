// Layouts on real windows: the test process's own and those of helper_windows.exe. Under Wine
// another process's minimised or maximised window reports its current rectangle as its restore
// place, and SetWindowPlacement refuses another process's window; so the helper's windows are
// checked for their states and, when normal, their places (restore places are checked natively
// against the fake window manager).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "layouts/layout_book.h"
#include "platform/win32_handles.h"
#include "platform/win32_process_table.h"
#include "platform/win32_text_file_store.h"
#include "platform/win32_window_manager.h"
#include "test_windows.h"

namespace vantrel {
namespace {

using layouts::LayoutBook;
using layouts::LayoutId;
using layouts::Replace;
using testing::PumpUntil;
using testing::TestWindow;
using testing::TestWindowArgs;
using namespace std::chrono_literals;

// Cuts the test program's own path just after its last backslash, so a file name can be appended
// directly: C:\t\tests.exe gives C:\t\. A path without a backslash gives an empty string, since
// npos + 1 wraps to 0.
std::wstring Folder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring own(path);
  return own.substr(0, own.find_last_of(L'\\') + 1);
}

// Builds a path in the user's temporary folder and deletes what an earlier run left there, so the
// file does not exist at the start. The process id in the name keeps two runs at the same time
// apart.
std::wstring TempFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  // No separator is added, because GetTempPathW returns a path that already ends in a backslash.
  const std::wstring path =
      std::wstring(folder) + name + std::to_wstring(::GetCurrentProcessId()) + L".json";
  ::DeleteFileW(path.c_str());
  return path;
}

// helper_windows.exe with its standard input and output on pipes of ours, ended with the object.
class Helper {
 public:
  // Starts the helper, waits for its READY and then collects the handles it printed. If the start
  // fails or READY does not come in time, Windows() stays empty, so a test must check the count
  // before it indexes the list.
  explicit Helper(const std::vector<std::wstring>& windowArgs) {
    // Both ends of each pipe are made inheritable, then the flag is cleared on the two ends kept
    // here. If the helper inherited the writing end of its own input, closing in_ would not bring
    // that input to an end.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE inRead = nullptr, outWrite = nullptr;
    ::CreatePipe(&inRead, &in_, &inherit, 0);
    ::CreatePipe(&out_, &outWrite, &inherit, 0);
    ::SetHandleInformation(in_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
    // The path is quoted because the folder may contain spaces, and each window description
    // because its title does.
    std::wstring commandLine = L"\"" + Folder() + L"helper_windows.exe\"";
    for (const std::wstring& window : windowArgs)
      commandLine += L" --window \"" + window + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    // Handle inheritance has to be on for the helper to receive its pipe ends.
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &info)) {
      process_ = info.hProcess;
      ::CloseHandle(info.hThread);
    }
    ::CloseHandle(inRead);
    ::CloseHandle(outWrite);
    if (!WaitFor("READY"))
      return;
    // Reads the number after each "HWND ". stoull stops at the first character that is not a
    // digit, and ++at steps past the match just used: in "HWND 123\nHWND 456" the finds are at 0
    // and 9. This runs once, so the helper has to print its handles before READY.
    for (std::size_t at = 0; (at = text_.find("HWND ", at)) != std::string::npos; ++at)
      windows_.push_back(reinterpret_cast<HWND>(std::stoull(text_.substr(at + 5))));
  }
  // Closing the input comes first, as that is what the wait depends on. A helper still running
  // after 5 seconds is terminated, so a test that ends early does not leave it behind.
  ~Helper() {
    ::CloseHandle(in_);  // the helper ends at the end of its input
    if (process_ && ::WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0)
      ::TerminateProcess(process_, 1);
    if (process_)
      ::CloseHandle(process_);
    ::CloseHandle(out_);
  }
  // The object owns its pipe and process handles; a copy would close them a second time.
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  const std::vector<HWND>& Windows() const { return windows_; }
  // The caller supplies the newline that ends the command. The write's result is not reported, so
  // a test learns that a command was taken by waiting for the helper's answer.
  void Send(const std::string& line) {
    DWORD written = 0;
    ::WriteFile(in_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  // Reads the helper's output until it holds the word, pumping our messages meanwhile.
  bool WaitFor(const std::string& word, std::chrono::milliseconds bound = 15000ms) {
    return PumpUntil(
        [&] {
          DWORD available = 0;
          // ReadFile on an empty pipe blocks, which would stop the message pumping and defeat the
          // time limit, so only bytes already there are read.
          if (::PeekNamedPipe(out_, nullptr, 0, nullptr, &available, nullptr) && available) {
            std::string chunk(available, '\0');
            DWORD read = 0;
            ::ReadFile(out_, chunk.data(), available, &read, nullptr);
            text_.append(chunk.data(), read);
          }
          return text_.find(word) != std::string::npos;
        },
        bound);
  }

 private:
  HANDLE in_ = nullptr;
  HANDLE out_ = nullptr;
  HANDLE process_ = nullptr;
  // Everything read so far, only ever appended to. A word split over two reads is therefore still
  // found, but one that came earlier satisfies WaitFor at once, so each awaited answer needs a
  // word of its own.
  std::string text_;
  std::vector<HWND> windows_;
};

// Falls back to a default placement when the manager has none, so a comparison has a value on both
// sides.
WindowPlacement PlacementOf(const WindowManager& windows, HWND hwnd) {
  return windows.Placement(FromHwnd(hwnd)).value_or(WindowPlacement{});
}

// Gives edges, not a width and height. If the call fails the result is all zeros.
Rect WindowRectOf(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return Rect{r.left, r.top, r.right, r.bottom};
}

class LayoutsTest : public ::testing::Test {
 protected:
  LayoutBook Book() {
    return LayoutBook(windows, processes, files, path, [] { return 1; });
  }

  Win32WindowManager windows;
  Win32ProcessTable processes;
  Win32TextFileStore files;
  // gtest builds a new fixture for each test, so this runs again each time and removes the file of
  // the test before.
  std::wstring path = TempFile(L"vantrel-layouts-");
};

TEST_F(LayoutsTest, OwnWindowsComeBackToTheirPlacesAndStatesAndUndoTakesThemAway) {
  TestWindow normal(TestWindowArgs{L"Layout own normal", true, false, true, {100, 60, 500, 360}});
  TestWindow toMinimise(
      TestWindowArgs{L"Layout own minimise", true, false, true, {150, 90, 550, 390}});
  TestWindow toMaximise(
      TestWindowArgs{L"Layout own maximise", true, false, true, {200, 120, 600, 420}});
  LayoutBook book = Book();
  const auto saved = book.Save(L"Own");
  ASSERT_TRUE(saved.saved) << std::string(saved.message.begin(), saved.message.end());
  // Taken before anything moves, so these are the placements the restore has to reproduce.
  const WindowPlacement normalBefore = PlacementOf(windows, normal.Hwnd());
  const WindowPlacement minimiseBefore = PlacementOf(windows, toMinimise.Hwnd());
  const WindowPlacement maximiseBefore = PlacementOf(windows, toMaximise.Hwnd());

  // Elsewhere: one moved, one minimised, one maximised; and the other way round.
  ::SetWindowPos(normal.Hwnd(), nullptr, 600, 500, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(toMinimise.Hwnd(), SW_MINIMIZE);
  ::ShowWindow(toMaximise.Hwnd(), SW_MAXIMIZE);
  // The state just before the restore, which is what the undo has to bring back.
  const WindowPlacement normalMoved = PlacementOf(windows, normal.Hwnd());
  const WindowPlacement minimised = PlacementOf(windows, toMinimise.Hwnd());
  const WindowPlacement maximised = PlacementOf(windows, toMaximise.Hwnd());

  const auto restored = book.Restore(LayoutId{L"Own", false});
  ASSERT_TRUE(restored.found);
  EXPECT_EQ(restored.result.notAnswering, 0);
  EXPECT_EQ(restored.result.refused, 0);
  EXPECT_EQ(PlacementOf(windows, normal.Hwnd()), normalBefore);
  EXPECT_EQ(PlacementOf(windows, toMinimise.Hwnd()), minimiseBefore);
  EXPECT_EQ(PlacementOf(windows, toMaximise.Hwnd()), maximiseBefore);
  // Asks the system directly as well, so the check does not rest on the window manager class
  // alone.
  EXPECT_FALSE(::IsIconic(toMinimise.Hwnd()));
  EXPECT_FALSE(::IsZoomed(toMaximise.Hwnd()));

  ASSERT_TRUE(book.CanUndo());
  book.Undo();
  EXPECT_EQ(PlacementOf(windows, normal.Hwnd()), normalMoved);
  EXPECT_TRUE(::IsIconic(toMinimise.Hwnd()));
  EXPECT_TRUE(::IsZoomed(toMaximise.Hwnd()));
  // For these two only the state is compared; the full placement after an undo is checked on the
  // moved window.
  EXPECT_EQ(PlacementOf(windows, toMinimise.Hwnd()).state, minimised.state);
  EXPECT_EQ(PlacementOf(windows, toMaximise.Hwnd()).state, maximised.state);
  ::DeleteFileW(path.c_str());
}

TEST_F(LayoutsTest, HelperWindowsStartedAgainComeBackByProgramClassAndTitle) {
  const std::vector<std::wstring> saved = {
      L"title=Layout helper normal;rect=120,80,520,380",
      L"title=Layout helper minimised;rect=160,100,560,400;minimized=1",
      L"title=Layout helper maximised;rect=200,120,600,420;maximized=1",
  };
  LayoutBook book = Book();
  // Declared outside the block so the old handles outlive the first helper, which ends with the
  // block and takes its windows along.
  std::vector<HWND> before;
  {
    Helper helper(saved);
    ASSERT_EQ(helper.Windows().size(), 3u);
    before = helper.Windows();
    ASSERT_TRUE(book.Save(L"Helper").saved);
  }
  // New handles, everything elsewhere and in the other states.
  Helper again({
      L"title=Layout helper normal;rect=700,500,900,700;maximized=1",
      L"title=Layout helper minimised;rect=650,450,900,650",
      L"title=Layout helper maximised;rect=600,400,900,600;minimized=1",
  });
  ASSERT_EQ(again.Windows().size(), 3u);
  // With the same handles again, the restore could succeed without matching by program, class and
  // title.
  EXPECT_NE(again.Windows(), before);
  const auto restored = book.Restore(LayoutId{L"Helper", false});
  ASSERT_TRUE(restored.found);
  // The status is wide text, narrowed character by character for gtest's output, so only ASCII
  // comes through intact.
  EXPECT_EQ(restored.result.putBack, 3)
      << std::string(restored.result.status.begin(), restored.result.status.end());
  // The handles come in the order of the window arguments. The names give the state that was
  // saved, not the present one: the window called minimised starts out normal here.
  const HWND normal = again.Windows()[0];
  const HWND minimised = again.Windows()[1];
  const HWND maximised = again.Windows()[2];
  // Polled, because the windows belong to another process and may take up their new state after
  // Restore has returned. Only the normal window's rectangle is compared.
  EXPECT_TRUE(PumpUntil([&] {
    return !::IsZoomed(normal) && !::IsIconic(normal) && ::IsIconic(minimised) &&
           ::IsZoomed(maximised) && WindowRectOf(normal) == Rect{120, 80, 520, 380};
  })) << "normal at "
      << WindowRectOf(normal).left << "," << WindowRectOf(normal).top << " zoomed "
      << ::IsZoomed(normal) << ", minimised " << ::IsIconic(minimised) << ", maximised "
      << ::IsZoomed(maximised);
  ::DeleteFileW(path.c_str());
}

TEST_F(LayoutsTest, AHungWindowIsSkippedWhileTheRestArePutBack) {
  TestWindow own(
      TestWindowArgs{L"Layout own beside a hung one", true, false, true, {100, 60, 500, 360}});
  Helper helper({L"title=Layout helper to hang;rect=300,200,700,500"});
  ASSERT_EQ(helper.Windows().size(), 1u);
  const HWND hung = helper.Windows()[0];
  LayoutBook book = Book();
  ASSERT_TRUE(book.Save(L"Hung").saved);
  ::SetWindowPos(own.Hwnd(), nullptr, 640, 480, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(hung, nullptr, 50, 50, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  // Lets the move arrive before the helper stops taking messages; the last check relies on the
  // window being at 50 by then.
  PumpUntil([&] { return WindowRectOf(hung).left == 50; });

  helper.Send("hang 60000\n");
  ASSERT_TRUE(helper.WaitFor("HUNG"));
  // The system calls a window hung after some seconds without taking a message.
  ASSERT_TRUE(PumpUntil([&] { return ::IsHungAppWindow(hung) != FALSE; }, 20000ms));
  const auto restored = book.Restore(LayoutId{L"Hung", false});
  ASSERT_TRUE(restored.found);
  EXPECT_EQ(restored.result.notAnswering, 1)
      << std::string(restored.result.status.begin(), restored.result.status.end())
      << " hung now: " << ::IsHungAppWindow(hung);
  // The leading comma shows that the count is added after other text in the status line.
  EXPECT_NE(restored.result.status.find(L", 1 not answering"), std::wstring::npos);
  // The window beside the hung one was moved to 640, 480, so this shows that the restore went on
  // past the one it skipped.
  EXPECT_EQ(WindowRectOf(own.Hwnd()), (Rect{100, 60, 500, 360}));
  // The restore came back within the hang, and asked the hung window for nothing: once it
  // answers again it is where it was.
  helper.Send("resume\n");
  ASSERT_TRUE(helper.WaitFor("RESUMED"));
  ::SendMessageTimeoutW(hung, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  // The window was saved at left 300 and moved to 50. A 300 here would mean that a request had
  // waited out the hang and then moved it; the WM_NULL before this gives the window time to answer
  // first.
  EXPECT_EQ(WindowRectOf(hung).left, 50);
  ::DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace vantrel
