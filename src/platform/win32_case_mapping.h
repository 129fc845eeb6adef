// The case mapping of the running system: its invariant capitals, or the user's where the
// system has no invariant locale.
#pragma once

#include "platform/case_mapping.h"

namespace vantrel {

class Win32CaseMapping final : public CaseMapping {
 public:
  std::wstring Upper(std::wstring_view text) const override;
};

}  // namespace vantrel
