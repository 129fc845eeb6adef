// Start with Windows and the update check, as the main window's settings use them.
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/win32_registry.h"
#include "settings/dlgOptions.h"
#include "settings/site_addresses.h"
#include "settings/start_with_windows.h"
#include "settings/update_check.h"
#include "settings/updater.h"

namespace vantrel {
namespace {

std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

void TfrmMain::UpdateRunValue(std::wstring_view name, bool remove) const {
  Win32MachineRegistry registry;
  vantrel::UpdateRunValue(registry, name, remove, ExecutablePath());
}

bool TfrmMain::RunValueExists(std::wstring_view keyPath, std::wstring_view name) const {
  return vantrel::RunValueExists(Win32MachineRegistry(), keyPath, name);
}

void TfrmMain::SyncStartupBox() {
  if (frmOptions)
    frmOptions->SetStartupTicked(RunValueExists(kRunKeyPath, kRunValueName));
}

void TfrmMain::StartupBoxClicked(bool ticked) const {
  UpdateRunValue(kRunValueName, !ticked);
}

// Starts the check and returns at once: the show goes on while the version file downloads.
void TfrmMain::RunUpdateCheck() {
  // A build without a web site has nothing to ask, and no failure to report at every start.
  if (Settings().checkForUpdates && frmUpdater && Site().set)
    frmUpdater->CheckVersion(Site().versionFile, CurrentRelease);
}

// The check's answer, which this window now owns; one that comes after the exit began is
// dropped unseen.
void TfrmMain::VersionChecked(LPARAM posted) const {
  const std::unique_ptr<PostedDownload> answer = TakePostedDownload(posted);
  if (!ExitRequested && frmUpdater)
    frmUpdater->VersionChecked(*answer);
}

// Answers still queued when the window ends would be dropped with its queue, unfreed.
void TfrmMain::DropPendingChecks() const {
  MSG pending;
  while (::PeekMessageW(&pending, Hwnd(), WM_VERSION_CHECKED, WM_VERSION_CHECKED, PM_REMOVE))
    TakePostedDownload(pending.lParam);
}

}  // namespace vantrel
