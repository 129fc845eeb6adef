// The program's seven windows as one owner: created hidden in their fixed order, alive until the
// program ends, and destroyed while every object still stands, so each form's WM_DESTROY steps
// run.
#pragma once

#include "actions/dlgShowPlaceAndSize.h"
#include "app/dlgAbout.h"
#include "app/dlgMain.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/dlgQuickList.h"
#include "settings/dlgOptions.h"
#include "settings/updater.h"

namespace vantrel {

class ProgramForms {
 public:
  ProgramForms() = default;
  ~ProgramForms() { Destroy(); }
  ProgramForms(const ProgramForms&) = delete;
  ProgramForms& operator=(const ProgramForms&) = delete;

  // Creates the windows and points the program-wide form pointers at them; false when the main
  // window cannot be made.
  bool Create();
  // Destroys whatever windows are left, the last made first, and clears the form pointers.
  void Destroy();

  Win32WindowManager windows;
  Win32Program program{windows};
  TfrmMain main{program};
  TfrmAbout about;
  TfrmOptions options;
  TfrmQSearch search;
  TfrmShowPlaceAndSize overlay;
  TfrmQuickList quickList;
  TfrmUpdater updater;
};

}  // namespace vantrel
