// The main window's side of the settings file: opening the copy, loading it into the holders at
// the first show, and saving the holders back.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/ui/error_box.h"
#include "platform/win32_text.h"
#include "quicksearch/dlgQSearch.h"

namespace vantrel {
namespace {

// The quick search box's outer size as laid out at 96 DPI.
constexpr Size kSearchBoxSize{240, 65};

Size VirtualScreenSize() {
  return Size{::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Rect VirtualScreenRect() {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const Size size = VirtualScreenSize();
  return Rect{left, top, left + size.width, top + size.height};
}

}  // namespace

void TfrmMain::ReportUnreadSettings() {
  if (auto message = controller_.TakeUnreadSettingsMessage())
    ShowErrorBox(Hwnd(), *message);
}

// Start: the controller takes the file's values, and the window, the search box's place, the
// list mode, the lock and the details panel are set from them.
void TfrmMain::LoadSettings() {
  SyncStartupBox();
  controller_.LoadSettings(VirtualScreenSize(), Dpi());
  ApplyLoadedSettings(true);
}

// A file that could not be read at the start and was read later: what the start does with its
// values is done now, and the hotkeys registered meanwhile give way to the file's.
void TfrmMain::SettingsFileTaken() {
  ApplyLoadedSettings(false);
}

void TfrmMain::ApplyLoadedSettings(bool atStart) {
  const SettingsValues& settings = controller_.Settings();
  ApplyStoredMainBounds();
  const Size box{Scaled(kSearchBoxSize.width), Scaled(kSearchBoxSize.height)};
  Point search = QuickSearchPlace(settings.searchX, settings.searchY, windows_.PrimaryWorkArea(),
                                  VirtualScreenSize(), box);
  if (!PlaceStored(controller_.SettingsCopy(), "SearchX", "SearchY")) {
    const Placement fitted =
        FitInWorkArea(Placement{search.x, search.y, box.width, box.height},
                      WorkAreaAt(windows_.Monitors(), search, windows_.PrimaryWorkArea()), box);
    search = Point{fitted.x, fitted.y};
  }
  SetSearchBoxPlace(search.x, search.y);
  cbListMode.SetSelectedIndex(settings.listType);
  TickListModeMenu(cbListMode.SelectedIndex());
  if (atStart) {
    // The show applies the lock and opens the panel through its toggle.
    lockState_ = settings.stayOnTop;
    if (settings.additionalInfo) {
      pnWinInfo.Show();
      Layout();
    }
    return;
  }
  if (lockState_ != settings.stayOnTop)
    btnOnTopClick();
  if (WinInfoOpen() != settings.additionalInfo)
    tbExpandInfoClick();
  if (registeredMainHotKey_ || registeredSearchHotKey_) {
    UnregisterGlobalHotKeys();
    RegisterGlobalHotKeys();
  }
}

void TfrmMain::ApplyStoredMainBounds() {
  MINMAXINFO limits{};
  OnGetMinMaxInfo(&limits);
  if (auto bounds = StoredMainBounds(controller_.Settings(), windows_.PrimaryWorkArea())) {
    bounds->width = std::max<int>(bounds->width, limits.ptMinTrackSize.x);
    bounds->height = std::max<int>(bounds->height, limits.ptMinTrackSize.y);
    // The default corner, the middle of the screen, leaves a scaled window reaching past the
    // bottom of the screen: a first start brings it whole onto its monitor. A place the user
    // left it at is kept as it is.
    if (!PlaceStored(controller_.SettingsCopy(), "MainX", "MainY")) {
      const Rect work =
          WorkAreaAt(windows_.Monitors(), Point{bounds->x, bounds->y}, windows_.PrimaryWorkArea());
      bounds = FitInWorkArea(*bounds, work, Size{limits.ptMinTrackSize.x, limits.ptMinTrackSize.y});
    }
    ::SetWindowPos(Hwnd(), nullptr, bounds->x, bounds->y, bounds->width, bounds->height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const RECT frame = WindowRect();
    const Point place = CentredMainPlace(windows_.PrimaryScreenSize(),
                                         Size{frame.right - frame.left, frame.bottom - frame.top},
                                         VirtualScreenRect());
    ::SetWindowPos(Hwnd(), nullptr, place.x, place.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The file's values stand for the window only where it really went.
  NoteMainBounds();
}

void TfrmMain::NoteMainBounds() {
  const RECT frame = WindowRect();
  controller_.NoteMainBounds(Rect{frame.left, frame.top, frame.right, frame.bottom});
}

// Where the quick search box goes at its next show.
void TfrmMain::SetSearchBoxPlace(int left, int top) {
  controller_.NoteSearchBoxPlace(Point{left, top});
  if (frmQSearch) {
    frmQSearch->SavedLeft = left;
    frmQSearch->SavedTop = top;
  }
}

}  // namespace vantrel
