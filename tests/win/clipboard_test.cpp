/*
 * Shows that a copy succeeds although another process holds the clipboard open: the test starts
 * this executable as a child that opens the clipboard, signals a named event, keeps hold for 150
 * ms and ends, and the parent tries its copy once it sees the signal.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32_clipboard.h"
#include "platform/win32_handles.h"
#include "win/clipboard_reader.h"
#include "win/test_windows.h"

namespace vantrel {
namespace testing {

constexpr wchar_t kClipboardHeldEvent[] = L"VantrelTestClipboardHeld";

int HoldClipboard() {
  if (!::OpenClipboard(nullptr))
    return 1;
  // The parent creates the event before it starts the child, so it can be opened by name; setting
  // it is the one right asked for.
  UniqueKernelHandle held(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kClipboardHeldEvent));
  ::SetEvent(held.Get());
  ::Sleep(150);
  ::CloseClipboard();
  return 0;
}

}  // namespace testing

namespace {

TEST(Win32Clipboard, CopyWaitsForAClipboardAnotherProgramHoldsForAMoment) {
  UniqueKernelHandle held(::CreateEventW(nullptr, TRUE, FALSE, testing::kClipboardHeldEvent));
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + testing::kHoldClipboardFlag;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
  UniqueKernelHandle child(process.hProcess);
  UniqueKernelHandle thread(process.hThread);
  // Without this wait the copy could run before the child opened the clipboard, and the test would
  // prove nothing.
  ASSERT_EQ(::WaitForSingleObject(held.Get(), 10000), WAIT_OBJECT_0);

  // The program opens the clipboard for its main window; a window of our own stands in.
  testing::TestWindow owner({.title = L"Vantrel clipboard owner", .visible = false});
  Win32Clipboard clipboard(owner.Hwnd());
  EXPECT_TRUE(clipboard.SetText(L"Handle: 42\r"));
  ASSERT_EQ(::WaitForSingleObject(child.Get(), 10000), WAIT_OBJECT_0);
  const auto texts = testing::ReadClipboardHere();
  ASSERT_TRUE(texts.has_value());
  EXPECT_EQ(texts->unicode, L"Handle: 42\r");
}

}  // namespace
}  // namespace vantrel
