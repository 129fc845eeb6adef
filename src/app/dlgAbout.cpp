#include "app/dlgAbout.h"

namespace vantrel {

bool TfrmAbout::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmAbout";
  args.caption = L"About Vantrel";
  args.style = WS_POPUP;
  args.exStyle = WS_EX_TOOLWINDOW;
  args.x = 0;
  args.y = 0;
  args.width = 530;
  args.height = 311;
  args.parent = owner;
  return CreateForm(args);
}

}  // namespace vantrel
