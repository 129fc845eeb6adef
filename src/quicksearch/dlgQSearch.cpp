#include "quicksearch/dlgQSearch.h"

namespace vantrel {

bool TfrmQSearch::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmQSearch";
  args.caption = L"Search Window";
  args.style = WS_POPUP;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  args.x = 0;
  args.y = 0;
  args.width = 240;
  args.height = 65;
  args.parent = owner;
  return CreateForm(args);
}

}  // namespace vantrel
