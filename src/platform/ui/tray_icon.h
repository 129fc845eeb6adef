// One icon in the notification area, owned by a window: added by Add, put back by Readd after
// the shell's task bar was made anew, and taken away by Remove or at the latest by the
// destructor.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string_view>

namespace vantrel::ui {

class TrayIcon {
 public:
  // How the icon is handed to the shell; Shell_NotifyIconW unless another is given.
  using NotifyFunction = BOOL(WINAPI*)(DWORD message, NOTIFYICONDATAW* data);

  explicit TrayIcon(NotifyFunction notify = nullptr);
  ~TrayIcon() { Remove(); }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  TrayIcon(TrayIcon&& other) noexcept;
  TrayIcon& operator=(TrayIcon&& other) noexcept;

  // The shell tells the owner about mouse events on the icon with callbackMessage, whose
  // lParam is the mouse message. The icon is not owned; a shared icon fits.
  // With a retry timer id, a shell that refuses the icon is asked again by that timer of the
  // owner, every kRetryMilliseconds, until it takes it: at logon a program started from the Run
  // key may ask before the task bar is ready, and no "TaskbarCreated" may follow. The owner
  // hands the timer's ticks to OnRetryTimer.
  bool Add(HWND owner, UINT id, UINT callbackMessage, HICON icon, std::wstring_view tip,
           UINT_PTR retryTimer = 0);
  // Adds the same icon again, for when the shell has lost it (the "TaskbarCreated" message).
  bool Readd();
  // One more try; the timer stops once the shell has the icon.
  bool OnRetryTimer();
  void Remove();

  // Whether this is the message the shell broadcasts when its task bar has been made anew.
  static bool IsTaskbarCreated(UINT message);
  // Lets that message through to the window when the program runs elevated, where message
  // filtering would keep a normal Explorer's broadcast out; true when the system took it.
  static bool AllowTaskbarCreated(HWND owner);

  static constexpr UINT kRetryMilliseconds = 3000;

 private:
  NotifyFunction notify_;
  NOTIFYICONDATAW data_{};
  bool held_ = false;
  UINT_PTR retryTimer_ = 0;
};

}  // namespace vantrel::ui
