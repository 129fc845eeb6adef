#pragma once

#include "platform/ui/wnd.h"

namespace vantrel {

class TfrmShowPlaceAndSize final : public ui::Form {
 public:
  bool Create(HWND owner);
};

}  // namespace vantrel
