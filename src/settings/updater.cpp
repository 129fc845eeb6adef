/*
 * Runs a captionless popup whose background is a drawn picture, with a news box on it and two text
 * links that are painted and hit-tested here instead of being controls. CheckVersion starts a
 * download that answers to the main window; when the answer reaches VersionChecked and announces a
 * newer release, Show leads to WM_SHOWWINDOW, where FormShow places the window and starts the news
 * download. NewsLoaded later fills the box. LinkBounds serves both painting and hit-testing, and
 * hotLink_ carries the mouse state into Paint.
 */
#include "settings/updater.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "settings/about_picture.h"
#include "platform/ui/control_ids.h"
#include "platform/system_library.h"
#include "platform/ui/error_box.h"
#include "platform/ui/font.h"
#include "settings/news_text.h"
#include "settings/site_addresses.h"
#include "settings/update_check.h"
#include "settings/updater_placement.h"

namespace vantrel {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kHotLinkColour = RGB(255, 0, 0);

struct Link {
  int id;
  const wchar_t* caption;
  RECT bounds;
};
// Unscaled client coordinates. Together the two places span 314,280 to 481,293 (444 + 37 = 481),
// the same area as kUpdaterLinks, which Place keeps uncovered, so a link moved here must be moved
// there too.
constexpr Link kLinks[] = {
    {ids::kUpdaterLabel1, L"Download Updates", {314, 280, 314 + 105, 280 + 13}},
    {ids::kUpdaterLabel2, L"Cancel", {444, 280, 444 + 37, 280 + 13}},
};

// Null for an id outside kLinks. LinkBounds and PaintLink use the result directly, so they must be
// given ids from the table.
const Link* FindLink(int id) {
  for (const Link& link : kLinks) {
    if (link.id == id)
      return &link;
  }
  return nullptr;
}

// A multiline edit control breaks lines at CR LF, so "a\nb" becomes "a\r\nb". The text is expected
// to hold bare line feeds, as a CR already there is kept and another added.
std::wstring EditLineBreaks(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\n')
      out += L'\r';
    out += c;
  }
  return out;
}

}  // namespace

bool TfrmUpdater::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmUpdater";
  args.caption = L"Oskaro Updater 1.0";
  // WS_CLIPCHILDREN keeps Paint, which copies the picture over the whole client area, from drawing
  // over the news box.
  args.style = WS_POPUP | WS_CLIPCHILDREN;
  // A layered window stays invisible until its attributes are set, as done below once the form
  // exists. Pixels in kColourKey are then transparent.
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
  args.x = 0;
  args.y = 0;
  args.width = kAboutWidth;
  args.height = kAboutHeight;
  args.parent = owner;
  args.background = nullptr;
  if (!CreateForm(args))
    return false;
  ::SetLayeredWindowAttributes(Hwnd(), kColourKey, 255, LWA_COLORKEY);
  return true;
}

HFONT TfrmUpdater::LinkFont() const {
  ui::FontSpec link;
  link.weight = FW_BOLD;
  link.underline = true;
  return ui::FontForDpi(link, Dpi());
}

// The design place, widened to the caption where the bold face runs past it, so the whole
// caption is the link.
RECT TfrmUpdater::LinkBounds(int id) const {
  const Link* link = FindLink(id);
  const RECT& b = link->bounds;
  RECT bounds{Scaled(b.left), Scaled(b.top), Scaled(b.right), Scaled(b.bottom)};
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, LinkFont());
  SIZE text{};
  ::GetTextExtentPoint32W(dc, link->caption, static_cast<int>(::wcslen(link->caption)), &text);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // An unscaled "Download Updates" ends at 419; if the bold caption measures 120 wide, the right
  // edge becomes 314 + 120 = 434. A narrower caption leaves the design place as it is.
  bounds.right = std::max<LONG>(bounds.right, bounds.left + text.cx);
  bounds.bottom = std::max<LONG>(bounds.bottom, bounds.top + text.cy);
  return bounds;
}

void TfrmUpdater::OnDpiChanged(int oldDpi, const RECT& suggested) {
  Form::OnDpiChanged(oldDpi, suggested);
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

// Drawn at the first show, for this window's DPI.
HBITMAP TfrmUpdater::PictureToShow() {
  // The picture is kept between paints and drawn again only when the DPI differs from the one
  // recorded with it. The window keeps ownership, so callers must not delete the handle.
  if (!ownPicture_ || ownPictureDpi_ != Dpi()) {
    ownPicture_ = DrawAboutPicture(Dpi());
    ownPictureDpi_ = Dpi();
  }
  return ownPicture_.Get();
}

void TfrmUpdater::CheckVersion(std::wstring_view address, int release) {
  // The answer goes to the main window, which owns this one and the check's answer.
  const HWND owner = ::GetWindow(Hwnd(), GW_OWNER);
  if (!owner || check_.Running())
    return;
  // The number is stored only when the check has started, so that VersionChecked compares the
  // answer with the release it was asked for.
  if (check_.Start(address, owner, WM_VERSION_CHECKED))
    release_ = release;
}

void TfrmUpdater::VersionChecked(const PostedDownload& posted) {
  if (!check_.Finished(posted))
    return;
  const DownloadResult& result = posted.result;
  if (!result.error.empty()) {
    ShowErrorBox(::GetActiveWindow(), result.error);
    return;
  }
  // When no newer release is announced, the check ends without a word to the user.
  if (NewerReleaseAnnounced(result.body, release_))
    Show();
}

void TfrmUpdater::AbandonDownloads() {
  check_.Abandon();
  news_.Abandon();
}

// Runs at every change from hidden to visible. The news page comes later, from its own thread;
// a download still running from an earlier show fills the text when it ends.
void TfrmUpdater::FormShow() {
  // The box is created at the first show and reused by later ones.
  if (!newsText_.Hwnd()) {
    newsText_.Create(Hwnd(), ids::kUpdaterWebBrowser1,
                     WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL);
    newsText_.PlaceScaled({32, 72, 449, 193});
  }
  // Only the first show chooses a place; later shows leave the window where it is.
  if (!placed_) {
    Place();
    placed_ = true;
  }
  newsText_.SetText(L"Loading\u2026");
  news_.Start(Site().newsPage, Hwnd(), WM_NEWS_LOADED);
}

void TfrmUpdater::NewsLoaded(LPARAM lParam) {
  // Ownership is taken before the result is judged, so a result that news_ turns down is freed as
  // well.
  const std::unique_ptr<PostedDownload> posted = TakePostedDownload(lParam);
  if (!news_.Finished(*posted))
    return;
  const std::optional<std::string>& body = posted->result.body;
  newsText_.SetText(body ? EditLineBreaks(NewsText(*body)) : L"The news page could not be loaded.");
}

// Centred on the monitor of the active window, and out from under our main window's links side:
// that window is usually locked on top, where no window of ours that is not can rise above it.
void TfrmUpdater::Place() const {
  HWND active = ::GetForegroundWindow();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // With no foreground window, the flag selects the primary monitor. If the monitor cannot be
  // read, the window stays where it is.
  if (!::GetMonitorInfoW(::MonitorFromWindow(active, MONITOR_DEFAULTTOPRIMARY), &monitor))
    return;
  auto toRect = [](const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; };
  Rect obstacle;
  const HWND owner = ::GetWindow(Hwnd(), GW_OWNER);
  RECT ownerFrame{};
  if (owner && ::IsWindowVisible(owner) && ::GetWindowRect(owner, &ownerFrame))
    obstacle = toRect(ownerFrame);
  const Rect links{Scaled(kUpdaterLinks.left), Scaled(kUpdaterLinks.top),
                   Scaled(kUpdaterLinks.right), Scaled(kUpdaterLinks.bottom)};
  const Point corner =
      PlaceClearOf(toRect(monitor.rcMonitor), toRect(monitor.rcWork),
                   Size{Scaled(kAboutWidth), Scaled(kAboutHeight)}, links, obstacle);
  ::SetWindowPos(Hwnd(), nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmUpdater::Label1Click() const {
  ShellOpen(Site().installer);
}

void TfrmUpdater::Label2MouseEnter(int link) {
  // The whole client area is repainted, so the picture covers the caption in its old colour before
  // the new one is drawn.
  hotLink_ = link;
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void TfrmUpdater::Label2MouseLeave() {
  hotLink_ = 0;
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

// Returns 0 for no link, so ids in the table must not be 0. PtInRect leaves out the right and
// bottom edges: an unscaled, unwidened "Cancel" is hit at x 480 but not at 481.
int TfrmUpdater::LinkAt(POINT client) const {
  for (const Link& link : kLinks) {
    const RECT bounds = LinkBounds(link.id);
    if (::PtInRect(&bounds, client))
      return link.id;
  }
  return 0;
}

void TfrmUpdater::OnMouseMove(LPARAM lParam) {
  const int link = LinkAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // Moves within the same link, or outside both, cause no repaint.
  if (link == hotLink_)
    return;
  if (link) {
    // WM_MOUSELEAVE comes once per request, so it is asked for again on entering a link. Without
    // it, a mouse that jumps from a link straight out of the window would leave the link red.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Hwnd(), 0};
    ::TrackMouseEvent(&track);
    Label2MouseEnter(link);
  } else {
    Label2MouseLeave();
  }
}

bool TfrmUpdater::OnSetCursor() const {
  // WM_SETCURSOR carries no mouse position, so it is read here and turned into client coordinates.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(Hwnd(), &cursor);
  if (!LinkAt(cursor))
    return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void TfrmUpdater::PaintLink(HDC dc, int id) const {
  const Link* link = FindLink(id);
  SelectedObject font(dc, LinkFont());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, hotLink_ == id ? kHotLinkColour : kLinkColour);
  RECT bounds = LinkBounds(id);
  ::DrawTextW(dc, link->caption, -1, &bounds, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

void TfrmUpdater::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(Hwnd(), &ps);
  HDC source = ::CreateCompatibleDC(dc);
  {
    // The inner block ends the selection before DeleteDC, so the picture is no longer held by the
    // DC being deleted.
    SelectedObject selected(source, PictureToShow());
    ::BitBlt(dc, 0, 0, Scaled(kAboutWidth), Scaled(kAboutHeight), source, 0, 0, SRCCOPY);
  }
  ::DeleteDC(source);
  // The links come after the picture, which would otherwise cover them.
  for (const Link& link : kLinks)
    PaintLink(dc, link.id);
  ::EndPaint(Hwnd(), &ps);
}

LRESULT TfrmUpdater::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      // A nonzero lParam means the change came from the owner being minimised or restored, or the
      // like, not from a call to show the window; the news is not loaded again then.
      if (wParam && lParam == 0)
        FormShow();
      break;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done: Paint covers the client area anyway, and a separate erase
      // would flicker.
      return 1;
    case WM_NEWS_LOADED:
      NewsLoaded(lParam);
      return 0;
    case WM_DESTROY: {
      // Results already posted would be dropped with the window's queue, unfreed.
      news_.Abandon();
      MSG pending;
      // The returned pointer is dropped at once, which frees that result.
      while (::PeekMessageW(&pending, Hwnd(), WM_NEWS_LOADED, WM_NEWS_LOADED, PM_REMOVE))
        TakePostedDownload(pending.lParam);
      return 0;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return 0;
    case WM_MOUSELEAVE:
      Label2MouseLeave();
      return 0;
    case WM_SETCURSOR:
      // The news box passes its WM_SETCURSOR up to this window, so the handle is compared to leave
      // the box its own cursor. TRUE stops further processing that would replace the hand.
      if (reinterpret_cast<HWND>(wParam) == Hwnd() && LOWORD(lParam) == HTCLIENT && OnSetCursor())
        return TRUE;
      break;
    case WM_LBUTTONUP: {
      const int link = LinkAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (link == ids::kUpdaterLabel1)
        Label1Click();
      else if (link == ids::kUpdaterLabel2)
        Label2Click();
      return 0;
    }
    case WM_COMMAND:
      // The links' commands, for tools that drive the window from outside.
      if (lParam == 0 && LOWORD(wParam) == ids::kUpdaterLabel1)
        Label1Click();
      else if (lParam == 0 && LOWORD(wParam) == ids::kUpdaterLabel2)
        Label2Click();
      return 0;
    case WM_CTLCOLORSTATIC:
      // The read-only news box keeps a white page.
      ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOW));
      // The system owns this brush, so nobody has to delete it.
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace vantrel
