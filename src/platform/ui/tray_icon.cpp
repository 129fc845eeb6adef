#include "platform/ui/tray_icon.h"

#include <algorithm>
#include <utility>

#include "platform/system_library.h"

namespace vantrel::ui {
namespace {

// The shell is loaded when the icon is first put up, after the list is on screen.
BOOL WINAPI ShellNotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
  static const auto notify =
      SystemFunction<decltype(&::Shell_NotifyIconW)>(L"shell32.dll", "Shell_NotifyIconW");
  return notify ? notify(message, data) : FALSE;
}

}  // namespace

TrayIcon::TrayIcon(NotifyFunction notify) : notify_(notify ? notify : ShellNotifyIcon) {}

TrayIcon::TrayIcon(TrayIcon&& other) noexcept
    : notify_(other.notify_),
      data_(other.data_),
      held_(std::exchange(other.held_, false)),
      retryTimer_(std::exchange(other.retryTimer_, 0)) {}

TrayIcon& TrayIcon::operator=(TrayIcon&& other) noexcept {
  if (this != &other) {
    Remove();
    notify_ = other.notify_;
    data_ = other.data_;
    held_ = std::exchange(other.held_, false);
    retryTimer_ = std::exchange(other.retryTimer_, 0);
  }
  return *this;
}

bool TrayIcon::Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, std::wstring_view tip,
                   UINT_PTR retryTimer) {
  Remove();
  retryTimer_ = retryTimer;
  AllowTaskbarCreated(owner);
  data_ = NOTIFYICONDATAW{};
  data_.cbSize = sizeof(data_);
  data_.hWnd = owner;
  data_.uID = id;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = icon;
  const size_t length = std::min(tip.size(), std::size(data_.szTip) - 1);
  std::copy_n(tip.begin(), length, data_.szTip);
  data_.szTip[length] = L'\0';
  return Readd();
}

bool TrayIcon::Readd() {
  if (!data_.hWnd)
    return false;
  // Held from here on even when the shell refused: a later Remove then still asks it to let go.
  held_ = true;
  // A shell that was slow to answer may have taken the icon while reporting a failure: then it
  // takes a change to it.
  if (notify_(NIM_ADD, &data_) || notify_(NIM_MODIFY, &data_)) {
    if (retryTimer_)
      ::KillTimer(data_.hWnd, retryTimer_);
    return true;
  }
  if (retryTimer_)
    ::SetTimer(data_.hWnd, retryTimer_, kRetryMilliseconds, nullptr);
  return false;
}

bool TrayIcon::OnRetryTimer() {
  return Readd();
}

void TrayIcon::Remove() {
  if (retryTimer_ && data_.hWnd)
    ::KillTimer(data_.hWnd, retryTimer_);
  if (!std::exchange(held_, false))
    return;
  NOTIFYICONDATAW remove{};
  remove.cbSize = sizeof(remove);
  remove.hWnd = data_.hWnd;
  remove.uID = data_.uID;
  notify_(NIM_DELETE, &remove);
}

namespace {

UINT TaskbarCreatedMessage() {
  static const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
  return taskbarCreated;
}

}  // namespace

bool TrayIcon::IsTaskbarCreated(UINT message) {
  return TaskbarCreatedMessage() != 0 && message == TaskbarCreatedMessage();
}

bool TrayIcon::AllowTaskbarCreated(HWND owner) {
  // Looked up at run time, not imported: the call came with Windows 7, and a missing import
  // would keep the program from starting at all where it is absent.
  using ChangeFilter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
  static const auto change = reinterpret_cast<ChangeFilter>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
  if (!change || !owner || !TaskbarCreatedMessage())
    return false;
  return change(owner, TaskbarCreatedMessage(), kAllow, nullptr) != FALSE;
}

}  // namespace vantrel::ui
