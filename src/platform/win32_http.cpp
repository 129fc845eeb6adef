#include "platform/win32_http.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system_library.h"
#include "platform/win32_handles.h"

namespace vantrel {
namespace {

constexpr wchar_t kAgent[] = L"Oskaro Updater 1.0";

// The web client, and the network libraries it brings, are loaded by the first request on the
// thread that makes it, not at start.
struct WinInet {
  template <typename Function>
  static Function Find(const char* name) {
    return SystemFunction<Function>(L"wininet.dll", name);
  }
  decltype(&::InternetOpenW) open = Find<decltype(&::InternetOpenW)>("InternetOpenW");
  decltype(&::InternetOpenUrlW) openUrl = Find<decltype(&::InternetOpenUrlW)>("InternetOpenUrlW");
  decltype(&::InternetSetOptionW) setOption =
      Find<decltype(&::InternetSetOptionW)>("InternetSetOptionW");
  decltype(&::InternetQueryDataAvailable) dataAvailable =
      Find<decltype(&::InternetQueryDataAvailable)>("InternetQueryDataAvailable");
  decltype(&::InternetReadFile) readFile = Find<decltype(&::InternetReadFile)>("InternetReadFile");
  decltype(&::HttpQueryInfoW) queryInfo = Find<decltype(&::HttpQueryInfoW)>("HttpQueryInfoW");
  decltype(&::InternetCloseHandle) closeHandle =
      Find<decltype(&::InternetCloseHandle)>("InternetCloseHandle");

  bool Complete() const {
    return open && openUrl && setOption && dataAvailable && readFile && queryInfo && closeHandle;
  }
};

const WinInet& Api() {
  static const WinInet api;
  return api;
}

struct InternetTraits {
  using Handle = HINTERNET;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { Api().closeHandle(h); }
};
using UniqueInternet = UniqueHandle<InternetTraits>;

// WinINet waits in whole milliseconds; a wait that has run out still gets one.
DWORD WaitFor(const Deadline& deadline) {
  const auto remaining = deadline.Remaining().count();
  return static_cast<DWORD>(std::clamp<long long>(remaining, 1, 0x7FFFFFFF));
}

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
  Api().setOption(handle, option, &milliseconds, sizeof(milliseconds));
}

class Win32BodyReader final : public BodyReader {
 public:
  Win32BodyReader(UniqueInternet session, UniqueInternet request, const Deadline& deadline)
      : session_(std::move(session)), request_(std::move(request)), deadline_(deadline) {
    DWORD length = 0;
    DWORD size = sizeof(length);
    if (Api().queryInfo(request_.Get(), HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length,
                        &size, nullptr)) {
      announced_ = length;
    }
  }

  // Asks only for what has arrived, so that a server that trickles its body cannot keep a
  // read waiting for a full buffer past the deadline.
  std::size_t Read(char* buffer, std::size_t size) override {
    SetTimeout(request_.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, WaitFor(deadline_));
    DWORD available = 0;
    if (!Api().dataAvailable(request_.Get(), &available, 0, 0) || available == 0)
      return 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(available, size));
    DWORD read = 0;
    Api().readFile(request_.Get(), buffer, wanted, &read);
    received_ += read;
    return read;
  }

  bool Complete() const override { return !announced_ || received_ >= *announced_; }

 private:
  // Declared in this order so that the address handle is closed before the session's.
  UniqueInternet session_;
  UniqueInternet request_;
  const Deadline& deadline_;
  std::optional<std::uint64_t> announced_;
  std::uint64_t received_ = 0;
};

}  // namespace

std::unique_ptr<BodyReader> Win32HttpClient::Open(std::wstring_view address,
                                                  const Deadline& deadline, HttpFailure& failure) {
  failure = HttpFailure::kNone;
  if (!Api().Complete()) {
    failure = HttpFailure::kInitialize;
    return nullptr;
  }
  UniqueInternet session(Api().open(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) {
    failure = HttpFailure::kInitialize;
    return nullptr;
  }
  // Connecting and waiting for the headers share the check's time.
  const DWORD wait = WaitFor(deadline);
  SetTimeout(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, wait);
  SetTimeout(session.Get(), INTERNET_OPTION_SEND_TIMEOUT, wait);
  SetTimeout(session.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, wait);
  UniqueInternet request(Api().openUrl(session.Get(), std::wstring(address).c_str(), nullptr, 0,
                                       INTERNET_FLAG_RELOAD, 0));
  if (!request) {
    failure = HttpFailure::kOpenAddress;
    return nullptr;
  }
  return std::make_unique<Win32BodyReader>(std::move(session), std::move(request), deadline);
}

}  // namespace vantrel
