#pragma once

#include "platform/ui/wnd.h"

namespace vantrel {

class TfrmUpdater final : public ui::Form {
 public:
  bool Create(HWND owner);
};

}  // namespace vantrel
