#include "settings/updater.h"

namespace vantrel {

bool TfrmUpdater::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmUpdater";
  args.caption = L"Oskaro Updater 1.0";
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
