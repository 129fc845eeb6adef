// A clipboard that keeps the last text put on it, and can refuse like a clipboard held open
// by another program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace vantrel::testing {

class FakeClipboard : public Clipboard {
 public:
  bool SetText(std::wstring_view text) override {
    if (busy)
      return false;
    text_ = std::wstring(text);
    return true;
  }
  const std::optional<std::wstring>& Text() const { return text_; }

  bool busy = false;

 private:
  std::optional<std::wstring> text_;
};

}  // namespace vantrel::testing
