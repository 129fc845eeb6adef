// The system's capital letters for every script, so a search can ignore case beyond A to Z.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

class CaseMapping {
 public:
  virtual ~CaseMapping() = default;
  // The text with every letter in its capital form. One UTF-16 unit becomes one, so the text
  // keeps its length and surrogate pairs stay whole.
  virtual std::wstring Upper(std::wstring_view text) const = 0;
};

}  // namespace vantrel
