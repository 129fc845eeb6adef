#include "quicksearch/dlgQuickList.h"

namespace vantrel {

bool TfrmQuickList::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmQuickList";
  args.caption = L"Quick List";
  args.style = WS_POPUP;
  args.exStyle = WS_EX_TOOLWINDOW;
  args.x = 0;
  args.y = 0;
  args.width = 359;
  args.height = 170;
  args.parent = owner;
  return CreateForm(args);
}

}  // namespace vantrel
