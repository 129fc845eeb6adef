/*
 * Fetches one address at a time on a detached thread and posts the text back to a window. Start
 * and the thread hold the same reference-counted state, so either side may let go first. After
 * Start the owner touches that state only to set the abandoned flag, and the run number in each
 * result lets Finished tell the awaited one from a leftover.
 */
#include "settings/download_thread.h"

#include <atomic>
#include <utility>

#include "platform/win32_http.h"

namespace vantrel {

struct DownloadThread::Shared {
  std::wstring address;
  HWND target = nullptr;
  UINT message = 0;
  std::uint32_t run = 0;
  std::atomic<bool> abandoned{false};
};

DWORD WINAPI DownloadThread::Run(void* param) {
  // The thread's own reference: the state outlives whichever side lets go last.
  const std::unique_ptr<std::shared_ptr<DownloadThread::Shared>> held(
      static_cast<std::shared_ptr<DownloadThread::Shared>*>(param));
  const DownloadThread::Shared& shared = **held;
  Win32HttpClient http;
  const SteadyDeadline deadline(kCheckTimeLimit);
  auto posted = std::make_unique<PostedDownload>();
  posted->run = shared.run;
  posted->result = DownloadText(http, shared.address, deadline);
  // Looked at once the download has ended, so Abandon does not cut the transfer short; it only
  // keeps the result from being posted.
  if (shared.abandoned)
    return 0;
  // A window that is gone refuses the message, and the result goes with this thread.
  if (::PostMessageW(shared.target, shared.message, 0, reinterpret_cast<LPARAM>(posted.get())))
    posted.release();
  return 0;
}

bool DownloadThread::Start(std::wstring_view address, HWND target, UINT message) {
  if (shared_)
    return false;
  auto shared = std::make_shared<Shared>();
  shared->address = std::wstring(address);
  shared->target = target;
  shared->message = message;
  shared->run = ++run_;
  auto* param = new std::shared_ptr<Shared>(shared);
  HANDLE thread = ::CreateThread(nullptr, 0, Run, param, 0, nullptr);
  if (!thread) {
    // No thread took over this reference, and shared_ is still empty, so Start can be called
    // again.
    delete param;
    return false;
  }
  ::CloseHandle(thread);  // never joined
  shared_ = std::move(shared);
  return true;
}

bool DownloadThread::Finished(const PostedDownload& posted) {
  if (!shared_ || posted.run != shared_->run)
    return false;
  shared_.reset();
  return true;
}

void DownloadThread::Abandon() {
  if (shared_)
    shared_->abandoned = true;
  shared_.reset();
}

}  // namespace vantrel
