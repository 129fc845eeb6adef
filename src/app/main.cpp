// Program entry: one running copy per desktop, then the windows and the message loop.
#include <windows.h>
#include <commctrl.h>

#include "app/forms.h"
#include "platform/ui/startup_trace.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The mutex stays owned, and its handle open, until the process ends.
  vantrel::ui::StartupStep("wWinMain");
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, L"UniqueVantrel1ProgrammMutex");
  if (::WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT)
    return 0;

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  vantrel::ui::StartupStep("common controls");
  return vantrel::RunApplication();
}
