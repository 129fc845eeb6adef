#include "platform/win32_clipboard.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace vantrel {
namespace {

// Holds the clipboard open for one scope.
class OpenedClipboard {
 public:
  // Another program may hold the clipboard open for a moment (a clipboard viewer reading what
  // changed); a copy is not given up for that.
  explicit OpenedClipboard(HWND owner) {
    constexpr int kAttempts = 20;
    constexpr DWORD kPauseMs = 10;
    for (int attempt = 0; attempt < kAttempts && !open_; ++attempt) {
      if (attempt > 0)
        ::Sleep(kPauseMs);
      open_ = ::OpenClipboard(owner) != FALSE;
    }
  }
  ~OpenedClipboard() {
    if (open_)
      ::CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

// Global memory until the clipboard takes it over.
class GlobalText {
 public:
  explicit GlobalText(std::wstring_view text)
      : memory_(::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    if (!memory_)
      return;
    if (auto* target = static_cast<wchar_t*>(::GlobalLock(memory_))) {
      std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
      target[text.size()] = L'\0';
      ::GlobalUnlock(memory_);
    } else {
      ::GlobalFree(memory_);
      memory_ = nullptr;
    }
  }
  ~GlobalText() {
    if (memory_)
      ::GlobalFree(memory_);
  }
  GlobalText(const GlobalText&) = delete;
  GlobalText& operator=(const GlobalText&) = delete;

  HGLOBAL Get() const { return memory_; }
  void Release() { memory_ = nullptr; }

 private:
  HGLOBAL memory_;
};

bool PutText(HWND owner, std::wstring_view text) {
  GlobalText memory(text);
  if (!memory.Get())
    return false;
  OpenedClipboard clipboard(owner);
  if (!clipboard || !::EmptyClipboard())
    return false;
  if (!::SetClipboardData(CF_UNICODETEXT, memory.Get()))
    return false;
  memory.Release();  // the clipboard owns it now
  return true;
}

struct CopyJob {
  HWND owner;
  std::wstring text;
  std::atomic<bool> result{false};
};

DWORD WINAPI RunCopy(void* param) {
  std::unique_ptr<std::shared_ptr<CopyJob>> held(static_cast<std::shared_ptr<CopyJob>*>(param));
  CopyJob& job = **held;
  job.result = PutText(job.owner, job.text);
  return 0;
}

}  // namespace

// EmptyClipboard sends WM_DESTROYCLIPBOARD to the clipboard's owner and waits for the answer,
// so a hung owner would freeze the program with it. The copy runs on a thread of its own; a
// copy that is not done in a moment finishes there when the owner answers.
bool Win32Clipboard::SetText(std::wstring_view text) {
  constexpr DWORD kPatienceMs = 300;  // longer than the wait for a clipboard held open
  auto job = std::make_shared<CopyJob>();
  job->owner = owner_;
  job->text = text;
  auto* param = new std::shared_ptr<CopyJob>(job);
  HANDLE thread = ::CreateThread(nullptr, 0, RunCopy, param, 0, nullptr);
  if (!thread) {
    delete param;
    return PutText(owner_, text);
  }
  // The previous owner may be our own window: its WM_DESTROYCLIPBOARD is answered while we wait.
  bool finished = false;
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD spent = ::GetTickCount() - start;
    const DWORD left = spent < kPatienceMs ? kPatienceMs - spent : 0;
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0) {
      finished = true;
      break;
    }
    if (woke != WAIT_OBJECT_0 + 1)
      break;
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  ::CloseHandle(thread);
  if (!finished)
    return true;  // under way
  return job->result;
}

}  // namespace vantrel
