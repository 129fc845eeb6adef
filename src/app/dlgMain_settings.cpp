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

void TfrmMain::OpenSettingsFile() {
  if (auto message = settingsFile_.Open())
    unreadSettingsMessage_ = std::move(*message);
}

void TfrmMain::ReportUnreadSettings() {
  if (auto message = std::exchange(unreadSettingsMessage_, std::nullopt))
    ShowErrorBox(Hwnd(), *message);
}

void TfrmMain::LoadSettings() {
  SyncStartupBox();
  settings_ = ReadSettings(settingsFile_.Copy(), VirtualScreenSize());
  ScaleDefaultMainSize(settingsFile_.Copy(), Dpi(), settings_);
  ApplyStoredMainBounds();
  const Size box{Scaled(kSearchBoxSize.width), Scaled(kSearchBoxSize.height)};
  Point search = QuickSearchPlace(settings_.searchX, settings_.searchY, windows_.PrimaryWorkArea(),
                                  VirtualScreenSize(), box);
  if (!PlaceStored(settingsFile_.Copy(), "SearchX", "SearchY")) {
    const Placement fitted =
        FitInWorkArea(Placement{search.x, search.y, box.width, box.height},
                      WorkAreaAt(windows_.Monitors(), search, windows_.PrimaryWorkArea()), box);
    search = Point{fitted.x, fitted.y};
  }
  SetSearchBoxPlace(search.x, search.y);
  cbListMode.SetSelectedIndex(settings_.listType);
  TickListModeMenu(cbListMode.SelectedIndex());
  lockState_ = settings_.stayOnTop;
  if (settings_.additionalInfo) {
    pnWinInfo.Show();
    Layout();
  }
  ApplyRefreshTimer(settings_.autoRefresh, ClampRefreshTime(settings_.refreshTime));
  if (settings_.checkForUpdates)
    RunUpdateCheck();
}

void TfrmMain::ApplyStoredMainBounds() {
  MINMAXINFO limits{};
  OnGetMinMaxInfo(&limits);
  if (auto bounds = StoredMainBounds(settings_, windows_.PrimaryWorkArea())) {
    bounds->width = std::max<int>(bounds->width, limits.ptMinTrackSize.x);
    bounds->height = std::max<int>(bounds->height, limits.ptMinTrackSize.y);
    // The default corner, the middle of the screen, leaves a scaled window reaching past the
    // bottom of the screen: a first start brings it whole onto its monitor. A place the user
    // left it at is kept as it is.
    if (!PlaceStored(settingsFile_.Copy(), "MainX", "MainY")) {
      const Rect work =
          WorkAreaAt(windows_.Monitors(), Point{bounds->x, bounds->y}, windows_.PrimaryWorkArea());
      bounds = FitInWorkArea(*bounds, work, Size{limits.ptMinTrackSize.x, limits.ptMinTrackSize.y});
    }
    ::SetWindowPos(Hwnd(), nullptr, bounds->x, bounds->y, bounds->width, bounds->height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const RECT frame = WindowRect();
  const Point place = CentredMainPlace(windows_.PrimaryScreenSize(),
                                       Size{frame.right - frame.left, frame.bottom - frame.top},
                                       VirtualScreenRect());
  ::SetWindowPos(Hwnd(), nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::SaveSettings(SaveMoment moment) {
  if (!settingsFile_.Opened()) {
    OpenSettingsFile();
    ReportUnreadSettings();
  }
  ApplyRefreshTimer(settings_.autoRefresh, ClampRefreshTime(settings_.refreshTime));
  SettingsValues values = settings_;
  values.listType = cbListMode.SelectedIndex();
  values.stayOnTop = lockState_;
  values.additionalInfo = WinInfoOpen();
  const RECT frame = WindowRect();
  values.mainX = frame.left;
  values.mainY = frame.top;
  values.mainWidth = frame.right - frame.left;
  values.mainHeight = frame.bottom - frame.top;
  const Point search = SearchBoxPlaceToSave();
  values.searchX = search.x;
  values.searchY = search.y;
  if (const auto message = settingsFile_.Save(values, moment))
    ShowErrorBox(Hwnd(), *message);
}

// Where the quick search box goes at its next show; kept here too for a main window without
// the box (the Windows-tier tests make one).
void TfrmMain::SetSearchBoxPlace(int left, int top) {
  searchBoxLeft_ = left;
  searchBoxTop_ = top;
  if (frmQSearch) {
    frmQSearch->SavedLeft = left;
    frmQSearch->SavedTop = top;
  }
}

// The box's edges once it has been shown in this run, else the place it was given.
Point TfrmMain::SearchBoxPlaceToSave() const {
  return frmQSearch ? frmQSearch->PlaceToSave() : Point{searchBoxLeft_, searchBoxTop_};
}

}  // namespace vantrel
