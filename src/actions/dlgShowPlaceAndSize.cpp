#include "actions/dlgShowPlaceAndSize.h"

namespace vantrel {

bool TfrmShowPlaceAndSize::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmShowPlaceAndSize";
  args.caption = L"Oskaro Support Window";
  args.style = WS_POPUP;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED;
  args.x = 0;
  args.y = 0;
  args.width = 0;
  args.height = 0;
  args.parent = owner;
  return CreateForm(args);
}

}  // namespace vantrel
