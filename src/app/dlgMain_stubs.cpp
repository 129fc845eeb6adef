// Stand-ins for what the settings file brings; replaced when it lands.
#include "app/dlgMain.h"

namespace vantrel {

SettingsValues& TfrmMain::Settings() {
  return settings_;
}

}  // namespace vantrel
