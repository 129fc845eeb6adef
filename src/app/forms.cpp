#include "app/forms.h"

#include "actions/dlgShowPlaceAndSize.h"
#include "app/dlgAbout.h"
#include "app/control_ids.h"
#include "app/dlgMain.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/dlgQuickList.h"
#include "settings/dlgOptions.h"
#include "settings/updater.h"

namespace vantrel {

TfrmMain* frmMain = nullptr;
TfrmAbout* frmAbout = nullptr;
TfrmOptions* frmOptions = nullptr;
TfrmQSearch* frmQSearch = nullptr;
TfrmShowPlaceAndSize* frmShowPlaceAndSize = nullptr;
TfrmQuickList* frmQuickList = nullptr;
TfrmUpdater* frmUpdater = nullptr;

int RunApplication() {
  Win32WindowManager windows;
  TfrmMain main(windows);
  TfrmAbout about;
  TfrmOptions options;
  TfrmQSearch search;
  TfrmShowPlaceAndSize overlay;
  TfrmQuickList quickList;
  TfrmUpdater updater;
  frmMain = &main;
  frmAbout = &about;
  frmOptions = &options;
  frmQSearch = &search;
  frmShowPlaceAndSize = &overlay;
  frmQuickList = &quickList;
  frmUpdater = &updater;

  if (!main.Create())
    return 1;
  HWND owner = main.Hwnd();
  about.Create(owner);
  options.Create(owner);
  options.Bind(main.Settings());
  // Topmost windows stay unowned: an owned topmost popup keeps its owner out of the topmost
  // group under Wine, which would defeat the main window's lock.
  search.Create(nullptr);
  overlay.Create();
  quickList.Create(nullptr);
  updater.Create(owner);

  // The menu's keyboard shortcuts.
  ACCEL shortcuts[] = {{FCONTROL | FSHIFT | FVIRTKEY, 'Q', ids::kQuickSearch1}};
  HACCEL accelerators = ::CreateAcceleratorTableW(shortcuts, 1);

  main.ShowMainWindow();
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (::TranslateAcceleratorW(main.Hwnd(), accelerators, &msg))
      continue;
    if (::IsDialogMessageW(main.Hwnd(), &msg))
      continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  ::DestroyAcceleratorTable(accelerators);
  return static_cast<int>(msg.wParam);
}

}  // namespace vantrel
