// HTTP downloads through WinINet.
#pragma once

#include "platform/http.h"

namespace vantrel {

class Win32HttpClient final : public HttpClient {
 public:
  std::unique_ptr<BodyReader> Open(std::wstring_view address, const Deadline& deadline,
                                   HttpFailure& failure) override;
};

}  // namespace vantrel
