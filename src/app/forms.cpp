#include "app/forms.h"

#include <initializer_list>
#include <iterator>

#include "platform/ui/control_ids.h"
#include "app/program_forms.h"
#include "platform/ui/startup_trace.h"

namespace vantrel {

TfrmMain* frmMain = nullptr;
TfrmAbout* frmAbout = nullptr;
TfrmOptions* frmOptions = nullptr;
TfrmQSearch* frmQSearch = nullptr;
TfrmShowPlaceAndSize* frmShowPlaceAndSize = nullptr;
TfrmQuickList* frmQuickList = nullptr;
TfrmUpdater* frmUpdater = nullptr;

bool ProgramForms::Create() {
  frmMain = &main;
  frmAbout = &about;
  frmOptions = &options;
  frmQSearch = &search;
  frmShowPlaceAndSize = &overlay;
  frmQuickList = &quickList;
  frmUpdater = &updater;

  if (!main.Create())
    return false;
  HWND owner = main.Hwnd();
  about.Create(owner);
  ui::StartupStep("about box created");
  options.Create(owner);
  options.Bind(main.Settings(), main.OptionsDialogActions());
  ui::StartupStep("options dialog created");
  // Topmost windows stay unowned: an owned topmost popup keeps its owner out of the topmost
  // group under Wine, which would defeat the main window's lock.
  search.Create(nullptr);
  search.Bind(program.controller, quickList);
  ui::StartupStep("quick search box created");
  overlay.Create();
  ui::StartupStep("highlight frame created");
  quickList.Create(nullptr);
  ui::StartupStep("quick list created");
  updater.Create(owner);
  ui::StartupStep("update window created");
  return true;
}

void ProgramForms::Destroy() {
  // Destroying the windows is no moment of the settings: the box's hide then saves nothing.
  search.Unbind();
  // The pointers go first: a form hidden by its destruction (the quick search box) then finds
  // no main window to save through, as the exit has saved already.
  frmMain = nullptr;
  frmAbout = nullptr;
  frmOptions = nullptr;
  frmQSearch = nullptr;
  frmShowPlaceAndSize = nullptr;
  frmQuickList = nullptr;
  frmUpdater = nullptr;
  // The owned forms go with the main window; destroying one twice does nothing.
  for (ui::Form* form : std::initializer_list<ui::Form*>{&updater, &quickList, &overlay, &search,
                                                         &options, &about, &main}) {
    form->Destroy();
  }
}

int RunApplication() {
  ProgramForms forms;
  if (!forms.Create())
    return 1;
  TfrmMain& main = forms.main;

  // The menu's keyboard shortcuts.
  ACCEL shortcuts[] = {{FCONTROL | FSHIFT | FVIRTKEY, 'Q', ids::kQuickSearch1},
                       {FVIRTKEY, VK_F5, ids::kBtnRefreshList}};
  HACCEL accelerators =
      ::CreateAcceleratorTableW(shortcuts, static_cast<int>(std::size(shortcuts)));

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
