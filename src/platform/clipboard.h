// The system clipboard, as far as the program writes to it.
#pragma once

#include <string_view>

namespace vantrel {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content with the text; false when the clipboard was not changed.
  // A change still waiting on a clipboard owner that does not answer counts as made.
  virtual bool SetText(std::wstring_view text) = 0;
};

}  // namespace vantrel
