// Stand-ins until the settings file is read and written: the settings of this run live only
// in memory.
#include "app/dlgMain.h"

namespace vantrel {

SettingsValues& TfrmMain::Settings() {
  return settings_;
}

void TfrmMain::SaveSettings() {}

}  // namespace vantrel
