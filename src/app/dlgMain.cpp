/*
 * Builds the main window and routes what reaches it: menu and tool bar commands, timers, hotkeys,
 * tray messages and notifications. Create makes the form, then the menu bar and the controls, and
 * only then lays them out. The first show loads the settings while the window is hidden, fills the
 * list in FormShow, and leaves the tray icon and hotkeys to AfterShow, which a posted message
 * starts. FirstShow marks that sequence, lockState_ the topmost state, and ExitRequested tells a
 * real exit from a close that only hides the window.
 */
#include "app/dlgMain.h"

#include <utility>

#include "actions/window_commands.h"
#include "app/button_images.h"
#include "platform/ui/appearance.h"
#include "platform/ui/control_ids.h"
#include "app/forms.h"
#include "inventory/details_panel.h"
#include "platform/ui/startup_trace.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"
#include "settings/updater.h"

namespace vantrel {
namespace {

constexpr int kDesignClientWidth = 292;
constexpr int kDesignClientHeight = 479;
constexpr int kMinWidth = 300;
constexpr int kToolbarHeight = 29;
constexpr int kFilterHeight = 21;
constexpr int kDesignPanelHeight = 94;  // every opening sizes it to its lines first
constexpr DWORD kMainStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

HICON ProgramIcon() {
  // LR_SHARED leaves the icon to the system, so nobody may destroy it; the static keeps the handle
  // after the first call.
  static HICON icon =
      static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                      0, 0, LR_DEFAULTSIZE | LR_SHARED));
  return icon;
}

}  // namespace

// The form makes and owns the program here. program_ is bound to *ownProgram_, and members are
// initialized in the order of their declaration, so ownProgram_ must stay declared before
// program_, and program_ before controller_.
TfrmMain::TfrmMain(WindowManager& windows)
    : ownProgram_(std::make_unique<Win32Program>(windows)),
      program_(*ownProgram_),
      controller_(program_.controller),
      windows_(windows) {
  controller_.SetPort(this);
  controller_.AddListener(this);
}

// The program is borrowed here and ownProgram_ stays empty. It must outlive the form, whose
// destructor still calls the controller.
TfrmMain::TfrmMain(Win32Program& program)
    : program_(program), controller_(program.controller), windows_(program.windows) {
  controller_.SetPort(this);
  controller_.AddListener(this);
}

// A borrowed controller can live on after the form, so both pointers to the form are taken back.
TfrmMain::~TfrmMain() {
  controller_.RemoveListener(this);
  controller_.SetPort(nullptr);
}

// The steps depend on each other: the menu and the controls need the form's handle, and Layout
// needs the controls. A failed CreateForm ends it before any of them is made.
bool TfrmMain::Create() {
  CreateArgs args;
  args.className = L"TfrmMain";
  args.caption = L"Vantrel";
  args.style = kMainStyle;
  args.x = 0;
  args.y = 0;
  args.width = kDesignClientWidth;
  args.height = kDesignClientHeight;
  args.clientSize = true;
  args.menuBar = true;
  args.icon = ProgramIcon();
  if (!CreateForm(args))
    return false;
  ui::StartupStep("main window's form");
  const Size screen = windows_.PrimaryScreenSize();
  // The design size is that of the client area. The outer size, with borders, caption and menu, is
  // measured once the form exists: an outer width of 308 on a 1920 pixel screen gives a left edge
  // of 806.
  const RECT frame = WindowRect();
  ::SetWindowPos(Hwnd(), nullptr, (screen.width - (frame.right - frame.left)) / 2,
                 (screen.height - (frame.bottom - frame.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  minHeight_ = Scaled(kMainMinHeight);
  CreateMenuBar();
  CreateControls();
  ui::StartupStep("main window's controls");
  FormCreate();
  Layout();
  ui::StartupStep("main window created");
  return true;
}

void TfrmMain::CreateMenuBar() {
  HMENU file = ::CreatePopupMenu();
  ::AppendMenuW(file, MF_STRING, ids::kSaveListAs1, L"Save List &As...");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  // Left empty here. CommandClicked sends the ids from kRestoreLayoutFirst to kRestoreLayoutLast
  // to RestoreLayoutClick.
  restoreMenu_ = ::CreatePopupMenu();
  ::AppendMenuW(file, MF_STRING, ids::kSaveLayout1, L"Save &Layout...");
  ::AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(restoreMenu_), L"&Restore Layout");
  ::AppendMenuW(file, MF_STRING | MF_GRAYED, ids::kUndoLayout1, L"&Undo Layout Restore");
  ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  fileMenu_ = file;
  ::AppendMenuW(file, MF_STRING, ids::kExit2, L"E&xit");

  HMENU view = ::CreatePopupMenu();
  ::AppendMenuW(view, MF_STRING, ids::kAllVisible1, L"All Windows");
  ::AppendMenuW(view, MF_STRING, ids::kOnlyVisible1, L"Only Visible");
  ::AppendMenuW(view, MF_STRING, ids::kOnlyInvisible1, L"Only Invisible");
  ::AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
  // The tool bar's own commands, so that the keyboard and screen readers reach them too; the
  // checks follow the buttons.
  ::AppendMenuW(view, MF_STRING, ids::kBtnOnTop, L"&Lock on Top");
  ::AppendMenuW(view, MF_STRING, ids::kTbExpandInfo, L"Window &Details");
  ::AppendMenuW(view, MF_STRING, ids::kBtnRefreshList, L"&Refresh\tF5");
  ::AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(view, MF_STRING, ids::kQuickSearch1, L"&Quick Search\tCtrl+Shift+Q");
  ::AppendMenuW(view, MF_STRING, ids::kBringBack1, L"&Bring Off-screen Windows Back");
  ::AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(view, MF_STRING, ids::kOptions1, L"&Options");

  HMENU help = ::CreatePopupMenu();
  ::AppendMenuW(help, MF_STRING, ids::kOnlinehelp1, L"&Online Help");
  ::AppendMenuW(help, MF_STRING, ids::kHomepage1, L"Homepage");
  ::AppendMenuW(help, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(help, MF_STRING, ids::kAbout1, L"&About");

  // Once attached, the menu bar and its popups are destroyed together with the window, so nothing
  // frees them separately.
  MainMenu1 = ::CreateMenu();
  ::AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  ::AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
  ::AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
  ::SetMenu(Hwnd(), MainMenu1);
  TickListModeMenu(kListAll);
}

// Sizes both lists for the window's present DPI and picks the button pictures for its theme. The
// icon list starts empty. OnDpiChanged calls this again, after moving the old lists out.
void TfrmMain::CreateImageLists() {
  ilButtons.Create(Scaled(kButtonImageSize), Scaled(kButtonImageSize), 10);
  AddButtonImages(ilButtons, Dpi(), ui::DarkFor(Hwnd()));
  const int icon = ui::SmallIconSize(Dpi());
  ilWindowsIcons.Create(icon, icon, 64);
}

void TfrmMain::CreateControls() {
  HFONT font = ui::FormFont(Dpi());
  // Comes first because the tool bars and the tree below are handed these lists.
  CreateImageLists();

  tbMain.Create(Hwnd(), ids::kTbMain, 0, ilButtons.Get(), false);
  AddMainButtons();
  tbMain.onClick = [this](int id) { CommandClicked(id); };

  cbListMode.Create(tbMain.Hwnd(), ids::kCbListMode, Scaled(145), Scaled(120));
  cbListMode.SetFont(font);
  cbListMode.AddItem(L"All");
  cbListMode.AddItem(L"Only Visible");
  cbListMode.AddItem(L"Only Hidden");
  cbListMode.SetSelectedIndex(kListAll);
  cbListMode.onChange = [this] { cbListModeChange(); };

  pnWinInfo.Create(Hwnd(), ids::kPnWinInfo);
  pnWinInfo.SetBounds(0, 0, Scaled(kDesignClientWidth), Scaled(kDesignPanelHeight));
  lWinInfo.Create(pnWinInfo.Hwnd(), ids::kLWinInfo,
                  WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY);
  lWinInfo.SetFont(font);
  lWinInfo.SetItemHeight(Scaled(kDetailsItemHeight));
  for (std::wstring_view line : kDesignDetailsLines)
    lWinInfo.AddItem(line);
  CreateWinInfoMenu();
  CreateWindowMenu();

  tvWindows.Create(Hwnd(), ids::kTvWindows,
                   WS_VISIBLE | WS_TABSTOP | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS);
  tvWindows.SetFont(font);
  tvWindows.SetImageList(ilWindowsIcons.Get());
  // The tree's item tips are a topmost popup. Left owned by the main window, it sits just above
  // it, and Wine then keeps the main window out of the topmost group when it is locked on top.
  ::SetWindowLongPtrW(TreeView_GetToolTips(tvWindows.Hwnd()), GWLP_HWNDPARENT, 0);
  tvWindows.SetIndent(Scaled(19));
  tvWindows.onClick = [this] { tvWindowsClick(); };
  tvWindows.onSelectionChanged = [this] { tvWindowsSelectionChanged(); };
  tvWindows.onDblClick = [this] { tvWindowsDblClick(); };
  tvWindows.onExpanding = [this](HTREEITEM node) { return tvWindowsExpanding(node); };
  tvWindows.onCustomDrawItem = [this](HTREEITEM node, NMTVCUSTOMDRAW& draw) {
    tvWindowsCustomDrawItem(node, draw);
  };
  tvWindows.onKeyDown = [this](unsigned key, ShiftState shift) {
    // Shift+F10 asks for the tree's menu, as the menu key does; not every system's default
    // handling turns it into WM_CONTEXTMENU.
    if (key == VK_F10 && shift == ShiftState{true, false, false}) {
      // The position -1, -1 is what WM_CONTEXTMENU carries when the menu is asked for by keyboard,
      // so both ways look the same to the handler.
      tvWindowsContextPopup(MAKELPARAM(-1, -1));
      return true;
    }
    // The tree and the filter box share one key handler, told apart by the window passed in. A key
    // that is 0 after the call counts as used up, and the lambda then returns true.
    eFilterKeyDown(tvWindows.Hwnd(), key, shift);
    return key == 0;
  };

  eFilter.Create(Hwnd(), ids::kEFilter);
  eFilter.SetFont(font);
  eFilter.onTextChanged = [this] { eFilterChange(); };
  eFilter.onKeyDown = [this](unsigned key, ShiftState shift) {
    eFilterKeyDown(eFilter.Hwnd(), key, shift);
    return key == 0;
  };

  tbActions.Create(Hwnd(), ids::kTbActions, 0, ilButtons.Get(), true);
  tbActions.SetFont(font);
  AddActionButtons();
  tbActions.onClick = [this](int id) { CommandClicked(id); };

  sbMain.Create(Hwnd(), ids::kSbMain);
  sbMain.SetFont(font);
}

// The tool bars' buttons, with the separators and sizes for the window's DPI.
void TfrmMain::AddMainButtons() {
  // The pictures are chosen from the current state because OnDpiChanged adds the buttons again
  // while the window may be locked or the details open. Layout finds the list-mode box's place by
  // its index in this list, so an entry added before it shifts that index.
  tbMain.AddButtons({
      {ids::kBtnOnTop, lockState_ ? kImageLockOn : kImageLockOff, L"", L"Lock on desktop"},
      {0, 0, L"", L"", Scaled(8)},
      {ids::kBtnRefreshList, kImageRefresh, L"", L"Refresh"},
      {0, 0, L"", L"", Scaled(8)},
      {0, 0, L"", L"", Scaled(145)},  // the list-mode box stands here
      {0, 0, L"", L"", Scaled(8)},
      {ids::kTbExpandInfo, WinInfoOpen() ? kImageInfoOpen : kImageInfoClosed, L"Additional Info",
       L"Additional Info"},
  });
  tbMain.SetButtonSize(Scaled(26), Scaled(25));
}

void TfrmMain::AddActionButtons() {
  // Narrow padding and a small gap between picture and caption, so that all four captions fit
  // the window at its default width.
  ::SendMessageW(tbActions.Hwnd(), TB_SETPADDING, 0, MAKELPARAM(Scaled(6), Scaled(6)));
  ::SendMessageW(tbActions.Hwnd(), TB_SETLISTGAP, static_cast<WPARAM>(Scaled(2)), 0);
  tbActions.AddButtons({
      {ids::kBtnToFront, kImageShow, L"Show",
       L"Show window (Restore if minimized or make visible if hidden)"},
      {ids::kBtnHide, kImageHide, L"Hide", L""},
      {ids::kBtnHightlight, kImageHighlight, L" Highlight", L"Highlight window area on screen."},
      {0, 0, L"", L"", Scaled(8)},
      {ids::kBtnMove, kImageCenter, L"To Center",
       L"Move window to screen center or to specified place"},
  });
}

// Moved to a monitor of another scale: fonts, pictures and every size made again for it.
void TfrmMain::OnDpiChanged(int /*oldDpi*/, const RECT& suggested) {
  const HFONT font = ui::FormFont(Dpi());
  const ui::Wnd* const controls[] = {&cbListMode, &lWinInfo,  &tvWindows,
                                     &eFilter,    &tbActions, &sbMain};
  for (const ui::Wnd* control : controls) {
    control->SetFont(font);
  }
  // The old lists live until the tree and the tool bars hold the new ones: a control must never
  // be left with a destroyed list, not even between two calls.
  const ui::ImageList oldButtons = std::move(ilButtons);
  const ui::ImageList oldIcons = std::move(ilWindowsIcons);
  CreateImageLists();
  tvWindows.SetImageList(ilWindowsIcons.Get());
  ui::Toolbar* const bars[] = {&tbMain, &tbActions};
  for (ui::Toolbar* bar : bars) {
    // The buttons are removed and added anew, not just given new pictures, because the separators'
    // widths were scaled for the old DPI.
    bar->ClearButtons();
    bar->SetImageList(ilButtons.Get());
  }
  AddMainButtons();
  AddActionButtons();
  ::SetWindowPos(cbListMode.Hwnd(), nullptr, 0, 0, Scaled(145), Scaled(120),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  tvWindows.SetItemHeight(Scaled(20));
  tvWindows.SetIndent(Scaled(19));
  lWinInfo.SetItemHeight(Scaled(kDetailsItemHeight));
  // Set before the window is resized, since WM_GETMINMAXINFO answers with this value during the
  // resize. Going from 192 to 96 DPI, the old minimum would be about twice too large and could
  // keep the window taller than the suggested size.
  minHeight_ = Scaled(kMainMinHeight);
  ::SetWindowPos(Hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  tvWindowsClick();  // the details panel's height follows its line height
  const RECT panel = pnWinInfo.WindowRect();
  // The minimum set above did not count the details panel. Its height is known only now, after
  // tvWindowsClick, and it matters only while the panel is open.
  SetMinimumHeight(
      MainMinimumHeight(WinInfoOpen(), panel.bottom - panel.top, Scaled(kMainMinHeight)));
  controller_.RefreshKeepingSelection();  // the window icons again at their new size
  Layout();
}

// FirstShow stays true until AfterShow has finished its first run; FormShow,
// LoadSettingsBeforeFirstShow and AfterShow all test it.
void TfrmMain::FormCreate() {
  tvWindows.SetItemHeight(Scaled(20));
  FirstShow = true;
  CreateTrayMenu();
}

// Places the tool bar and the open details panel from the top down, then the status bar, the
// action bar and the filter box from the bottom up; the tree takes what is left. For example, at
// 96 DPI with a client height of 479, the panel closed and a status bar of 23, bottom goes 456,
// 427, 406, and the tree gets 406 - 29 = 377.
void TfrmMain::Layout() {
  const RECT client = ClientRect();
  const int width = client.right;
  int top = 0;
  int bottom = client.bottom;

  const int toolbarHeight = Scaled(kToolbarHeight);
  tbMain.SetBounds(0, top, width, toolbarHeight);
  // Index 4 is the wide separator that AddMainButtons keeps free for the list-mode box: lock, gap,
  // refresh and gap are 0 to 3.
  const RECT slot = tbMain.ButtonRect(4);
  cbListMode.SetBounds(slot.left, slot.top + Scaled(2), slot.right - slot.left, Scaled(120));
  top += toolbarHeight;

  if (WinInfoOpen()) {
    // The panel keeps the height it already has; only its place and width follow the window.
    const RECT panel = pnWinInfo.WindowRect();
    const int panelHeight = panel.bottom - panel.top;
    pnWinInfo.SetBounds(0, top, width, panelHeight);
    lWinInfo.SetBounds(0, 0, width, panelHeight);
    top += panelHeight;
  }

  ::SendMessageW(sbMain.Hwnd(), WM_SIZE, 0, 0);
  // A status bar places itself at the bottom of its parent when it gets WM_SIZE, so its height is
  // read after that message.
  bottom -= sbMain.Height();
  const int actionsHeight = toolbarHeight;
  bottom -= actionsHeight;
  tbActions.SetBounds(0, bottom, width, actionsHeight);
  const int filterHeight = Scaled(kFilterHeight);
  bottom -= filterHeight;
  eFilter.SetBounds(0, bottom, width, filterHeight);
  // In a very short window the two stacks can meet or cross; the tree then gets height 0 instead
  // of a negative one.
  tvWindows.SetBounds(0, top, width, bottom > top ? bottom - top : 0);
}

void TfrmMain::ShowMainWindow() {
  if (IsVisible()) {
    ::SetForegroundWindow(Hwnd());
    return;
  }
  // Called before the window is shown, because showing it changes which window is in the
  // foreground.
  controller_.NoteForeground();
  ::ShowWindow(Hwnd(), SW_SHOW);
  ::SetForegroundWindow(Hwnd());
}

// Runs at every change from hidden to visible, whoever showed the window.
void TfrmMain::FormShow() {
  // On the first show the settings are normally loaded already, by LoadSettingsBeforeFirstShow,
  // and neither branch runs. Later shows read the settings file again.
  if (FirstShow && !controller_.SettingsLoaded())
    LoadSettings();
  else if (!FirstShow)
    controller_.ReadSettingsFile();
  ui::StartupStep("window shown");
  if (lockState_ && IsVisible()) {
    // lockState_ may hold the wanted state without the window being topmost yet. btnOnTopClick
    // toggles, so the flag is cleared first: true becomes false here and true again there, this
    // time with the button, the menu check and the topmost state set as well.
    lockState_ = false;
    btnOnTopClick();
  }
  controller_.Refresh();
  ui::StartupStep("list filled");
  ::SetFocus(eFilter.Hwnd());
  ::PostMessageW(Hwnd(), WM_AFTER_SHOW, 0, 0);
}

// The stored place and size are taken while the window is still hidden: moving and sizing it
// once it is on screen costs a repaint of every control.
void TfrmMain::LoadSettingsBeforeFirstShow() {
  if (!FirstShow || controller_.SettingsLoaded())
    return;
  LoadSettings();
  ui::StartupStep("settings loaded, window still hidden");
}

// Reached through a message posted at the end of FormShow, so the work here starts after the
// handling of WM_WINDOWPOSCHANGED is over and does not hold up the show itself.
void TfrmMain::AfterShow() {
  if (FirstShow) {
    // The tray icon and the hotkeys come before the possible Hide below, so that a program
    // starting hidden already has them as ways back to its window.
    AddTrayIcon();
    ui::StartupStep("tray icon");
    RegisterGlobalHotKeys();
    ui::StartupStep("hotkeys");
    Show();
    if (Settings().hideMainWindow)
      Hide();
    // Cleared only after the Show and Hide above, so that they still count as part of the first
    // show.
    FirstShow = false;
    if (Settings().showSearch)
      QuickSearch1Click();
  }
  if (WinInfoOpen()) {
    // Re-opened through the toggle, so it is filled and its button shows the open picture.
    pnWinInfo.Hide();
    tbExpandInfoClick();
  }
  ReportUnreadSettings();
}

// Replaces the running timer, so the count starts afresh; 5 seconds become 5000 milliseconds. An
// empty value only stops the timer.
void TfrmMain::SetRefreshTimer(std::optional<int> seconds) {
  ::KillTimer(Hwnd(), ids::kTimer1);
  if (seconds)
    ::SetTimer(Hwnd(), ids::kTimer1, static_cast<UINT>(*seconds) * 1000u, nullptr);
}

// Every WM_CLOSE ends here. Unless Exit2Click has set ExitRequested, the window is only hidden and
// the program keeps running.
void TfrmMain::FormClose() {
  if (ExitRequested) {
    // A check still running is left behind: whatever it finds from now on changes nothing.
    if (frmUpdater)
      frmUpdater->AbandonDownloads();
    // The hotkeys are given back and the controller told of the exit while the window still
    // exists; DestroyWindow comes last.
    UnregisterGlobalHotKeys();
    // A failed save has been shown; leaving goes on, as the user asked.
    controller_.Exiting();
    ::DestroyWindow(Hwnd());
    return;
  }
  Hide();
}

// The flag must be set before the message is sent. SendMessage returns only after FormClose has
// destroyed the window, so nothing after this call may rely on the handle.
void TfrmMain::Exit2Click() {
  ExitRequested = true;
  ::SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

// Toggles the state and brings everything that shows it into line. The button and the View menu
// item share the id kBtnOnTop, so either one arrives here.
void TfrmMain::btnOnTopClick() {
  lockState_ = !lockState_;
  tbMain.SetImage(ids::kBtnOnTop, lockState_ ? kImageLockOn : kImageLockOff);
  ::CheckMenuItem(MainMenu1, ids::kBtnOnTop, MF_BYCOMMAND | (lockState_ ? MF_CHECKED : 0));
  SetTopmost(windows_, FromHwnd(Hwnd()), lockState_);
  controller_.NoteLocked(lockState_);
}

void TfrmMain::tvWindowsDblClick() {
  btnToFrontClick();
}

// The one place where command ids become calls: the tool bars' onClick handlers and WM_COMMAND
// both end here. An id that has no case and lies outside the restore range is ignored.
void TfrmMain::CommandClicked(int id) {
  switch (id) {
    case ids::kBtnOnTop:
      return btnOnTopClick();
    case ids::kBtnRefreshList:
      return btnRefreshListClick();
    case ids::kTbExpandInfo:
      return tbExpandInfoClick();
    case ids::kBtnToFront:
      return btnToFrontClick();
    case ids::kBtnHide:
      return btnHideClick();
    case ids::kBtnHightlight:
      return btnHightlightClick();
    case ids::kBtnMove:
      return btnMoveClick();
    case ids::kExit2:
      return Exit2Click();
    case ids::kSaveListAs1:
      return SaveListAs1Click();
    case ids::kSaveLayout1:
      return SaveLayout1Click();
    case ids::kUndoLayout1:
      return UndoLayout1Click();
    case ids::kBringBack1:
      return BringBack1Click();
    case ids::kShowVantrel1:
      return ShowVantrel1Click();
    case ids::kShowQuickSearch1:
      return ShowQuickSearch1Click();
    case ids::kShowOptions1:
      return ShowOptions1Click();
    case ids::kExit1:
      return Exit1Click();
    case ids::kQuickSearch1:
      return QuickSearch1Click();
    case ids::kCopy1:
      return Copy1Click();
    case ids::kCloseWindow1:
      return CloseWindow1Click();
    case ids::kEndProgram1:
      return EndProgram1Click();
    case ids::kAllVisible1:
    case ids::kOnlyVisible1:
    case ids::kOnlyInvisible1:
      // The handler gets the distance from kAllVisible1, which is 0 for that item itself.
      // Renumbering the three ids would change the modes they select.
      return AllVisible1Click(id - ids::kAllVisible1);
    case ids::kOnlinehelp1:
      return Onlinehelp1Click();
    case ids::kHomepage1:
      return Homepage1Click();
    case ids::kAbout1:
      return About1Click();
    case ids::kOptions1:
      return Options1Click();
    default:
      // The entries of the restore menu take a range of ids, which the cases above cannot express.
      if (id >= ids::kRestoreLayoutFirst && id <= ids::kRestoreLayoutLast)
        return RestoreLayoutClick(id);
      return;
  }
}

LRESULT TfrmMain::OnNotify(NMHDR* header) {
  if (header->hwndFrom == tvWindows.Hwnd() && header->code == NM_RCLICK) {
    tvWindowsRightClick();
    return TRUE;  // the menu is up already; no WM_CONTEXTMENU after it
  }
  if (header->code == TTN_GETDISPINFOW) {
    // A tip asks for its text by the button's id, which may belong to either tool bar. lpszText is
    // pointed at the bar's own string, not at a copy, so that string has to stay in place while
    // the tip uses it.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const int id = static_cast<int>(header->idFrom);
    const std::wstring* hint = tbMain.HintFor(id);
    if (!hint)
      hint = tbActions.HintFor(id);
    if (hint)
      info->lpszText = const_cast<wchar_t*>(hint->c_str());
    return 0;
  }
  return ::DefWindowProcW(Hwnd(), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// Both limits are for the outer window, frame included. The other fields keep the values Windows
// filled in.
void TfrmMain::OnGetMinMaxInfo(MINMAXINFO* info) const {
  info->ptMinTrackSize.x = Scaled(kMinWidth);
  info->ptMinTrackSize.y = minHeight_;
}

// Gives the focus back to the control that had it when another window (the highlight overlay,
// for one) took the activation for a while.
bool TfrmMain::OnActivate(WPARAM wParam) {
  // Returning true ends the handling of WM_ACTIVATE. With false it goes on to DefWindowProc, which
  // sets the focus to the form itself when the window is activated and not minimized.
  HWND focus = ::GetFocus();
  const bool focusInside = focus && ::IsChild(Hwnd(), focus);
  if (LOWORD(wParam) == WA_INACTIVE) {
    // Null when the focus was outside the form, so an older control is not brought back later.
    focusedControl_ = focusInside ? focus : nullptr;
    return false;
  }
  if (focusInside)  // activated by a control taking the focus: leave it there
    return true;
  // A nonzero high word means the window is minimized. The remembered control may also have been
  // destroyed or hidden in the meantime, and then the default handling decides.
  if (HIWORD(wParam) || !focusedControl_ || !::IsWindow(focusedControl_) ||
      !::IsWindowVisible(focusedControl_)) {
    return false;
  }
  ::SetFocus(focusedControl_);
  return true;
}

LRESULT TfrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (OnActivate(wParam))
        return 0;
      break;
    case WM_SIZE:
      Layout();
      return 0;

    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SHOWWINDOW:
      // WM_SHOWWINDOW arrives before the window becomes visible, which is what loading the
      // settings at this point relies on. A nonzero lParam would mean the show did not come from a
      // ShowWindow call.
      if (wParam && lParam == 0)
        LoadSettingsBeforeFirstShow();
      break;
    case WM_WINDOWPOSCHANGED: {
      const UINT flags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
      // With both flags set the window has neither moved nor changed size, as after a pure change
      // of order. If just one is missing, as SWP_NOSIZE is after a resize, the new bounds are
      // noted.
      if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        NoteMainBounds();
      if (flags & SWP_SHOWWINDOW)
        FormShow();
      // Must go on to DefWindowProc: it is what sends WM_SIZE and WM_MOVE out of this message, and
      // without WM_SIZE the Layout call above would not follow a resize.
      break;
    }
    case WM_AFTER_SHOW:
      AfterShow();
      return 0;
    case WM_COMMAND:
      CommandClicked(LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_CONTEXTMENU: {
      // The list's request comes up through the panel, which may name itself as the source.
      const HWND source = reinterpret_cast<HWND>(wParam);
      if (source == lWinInfo.Hwnd() || source == pnWinInfo.Hwnd()) {
        ShowWinInfoMenu(lParam);
        return 0;
      }
      // A right click in the tree is answered in OnNotify already; this serves requests that
      // arrive as WM_CONTEXTMENU, such as the menu key.
      if (source == tvWindows.Hwnd()) {
        tvWindowsContextPopup(lParam);
        return 0;
      }
      break;
    }
    case WM_TIMER:
      // All timers share this window and are told apart by id alone, so every id must be unique.
      // kTimer1 is the one SetRefreshTimer starts.
      if (wParam == ids::kTimer1)
        Timer1Timer();
      else if (wParam == ids::kFilterBurstTimer)
        FilterBurstTimer();
      else if (wParam == ids::kTimerAfterClose)
        AfterCloseTimer();
      else if (wParam == ids::kTrayRetryTimer)
        CoolTrayIcon1.OnRetryTimer();
      else if (wParam == ids::kAutoLayoutTimer)
        AutoLayoutTimer();
      else if (wParam == ids::kLayoutDpiTimer)
        LayoutDpiTimer();
      return 0;
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_HOTKEY:
      WMHotKey(wParam);
      return 0;
    case ids::kTrayIconMessage:
      CoolTrayIcon1Notify(lParam);
      return 0;
    case WM_VERSION_CHECKED:
      VersionChecked(lParam);
      return 0;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_DISPLAYCHANGE:
      controller_.DisplayChanged();
      break;
    case WM_SETTINGCHANGE:
      OnSettingChange(wParam, lParam);
      break;
    case WM_SYSCOLORCHANGE:
      // A change of the system colours takes the same path as a switch of the high contrast
      // setting.
      OnSettingChange(SPI_SETHIGHCONTRAST, 0);
      break;
    case WM_DESTROY:
      // Runs while the handle is still valid. The tray icon has to be removed by hand, or it would
      // linger in the notification area after the program has gone. PostQuitMessage then ends the
      // message loop.
      WatchWindowMoves(false);
      CoolTrayIcon1.Remove();
      DropPendingChecks();
      ::PostQuitMessage(0);
      return 0;
    default:
      // This message's number is registered at run time, so it cannot be a case label. Explorer
      // sends it when it creates the taskbar anew, and icons added before are gone by then.
      if (ui::TrayIcon::IsTaskbarCreated(message)) {
        CoolTrayIcon1.Readd();
        return 0;
      }
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

}  // namespace vantrel
