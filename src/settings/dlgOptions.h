#pragma once

#include "platform/ui/wnd.h"

namespace vantrel {

class TfrmOptions final : public ui::Form {
 public:
  bool Create(HWND owner);
};

}  // namespace vantrel
