#include "settings/dlgOptions.h"

namespace vantrel {

bool TfrmOptions::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmOptions";
  args.caption = L"Vantrel Options";
  args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  args.exStyle = WS_EX_DLGMODALFRAME;
  args.x = 0;
  args.y = 0;
  args.width = 337;
  args.height = 451;
  args.parent = owner;
  return CreateForm(args);
}

}  // namespace vantrel
