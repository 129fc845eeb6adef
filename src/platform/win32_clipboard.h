// The clipboard through user32. Text goes on as Unicode; the system offers it as ANSI text
// to programs that ask for that.
#pragma once

#include <windows.h>

#include "platform/clipboard.h"

namespace vantrel {

class Win32Clipboard final : public Clipboard {
 public:
  // The owner window is the one the clipboard is opened for.
  explicit Win32Clipboard(HWND owner) : owner_(owner) {}
  bool SetText(std::wstring_view text) override;

 private:
  HWND owner_;
};

}  // namespace vantrel
