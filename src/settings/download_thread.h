// A download on a thread of its own. The user interface never waits for it: the result comes
// back as a message posted to a window, and a thread still running at exit is left behind.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "settings/update_check.h"

namespace vantrel {

// What the thread posts: lParam of its message points to one, allocated for the receiver, who
// takes it with TakePostedDownload whatever it then does with it.
struct PostedDownload {
  std::uint32_t run = 0;
  DownloadResult result;
};

inline std::unique_ptr<PostedDownload> TakePostedDownload(LPARAM lParam) {
  return std::unique_ptr<PostedDownload>(reinterpret_cast<PostedDownload*>(lParam));
}

class DownloadThread {
 public:
  DownloadThread() = default;
  ~DownloadThread() { Abandon(); }
  DownloadThread(const DownloadThread&) = delete;
  DownloadThread& operator=(const DownloadThread&) = delete;

  // Downloads the address within kCheckTimeLimit, name resolution included, on a new thread
  // that works on copies only; its PostedDownload arrives at `target` as `message`. False, and
  // nothing started, while an earlier download still runs or when no thread can be made.
  bool Start(std::wstring_view address, HWND target, UINT message);
  bool Running() const { return shared_ != nullptr; }
  // Whether the posted result is the one this object waits for; it then no longer runs. A
  // result of an abandoned run is not.
  bool Finished(const PostedDownload& posted);
  // From now on the running thread, if any, changes nothing and reports nothing.
  void Abandon();

 private:
  struct Shared;
  static DWORD WINAPI Run(void* param);

  std::shared_ptr<Shared> shared_;  // held by the running thread too
  std::uint32_t run_ = 0;
};

}  // namespace vantrel
