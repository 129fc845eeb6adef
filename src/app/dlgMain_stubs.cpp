// Stand-ins until the settings file is read and written: the settings live in memory only.
#include "app/dlgMain.h"
#include "app/control_ids.h"

namespace vantrel {

SettingsValues& TfrmMain::Settings() {
  return settings_;
}

void TfrmMain::SaveSettings() {
  ApplyRefreshTimer(settings_.autoRefresh, settings_.refreshTime);
}

}  // namespace vantrel
