/*
 * Runs the options dialog: builds its controls at the first show, copies the live settings into
 * them at each show, and lets their handlers write changes straight back into the same settings.
 * HandleMessage turns the window's changes of visibility into FormShow and FormHide, and ShowModal
 * runs a message loop until the dialog is hidden. OK calls the `accepted` action, while layout
 * commands and the start-up tick reach their own actions at once. `refreshing_` keeps the filling
 * of controls from counting as user input.
 */
#include "settings/dlgOptions.h"

#include "actions/window_geometry.h"
#include "platform/ui/control_ids.h"
#include "settings/settings_file.h"
#include "settings/shortcut_value.h"

namespace vantrel {
namespace {

// Every number here is a 96-DPI design number; the control layer scales it for the dialog.
constexpr int kClientWidth = 331;
constexpr int kClientHeight = 423;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr ui::Bounds kPcOptionsBounds{3, 3, 325, 378};
constexpr ui::Bounds kPnButtonsBounds{3, 387, 325, 33};
constexpr int kPageInset = 3;  // the groups keep this far from the page's edges
constexpr int kGroupWidth = 311;
constexpr int kStartUpHeight = 126;
constexpr int kGlobalHotkeysHeight = 82;
constexpr int kGeneralListOptionsHeight = 124;
constexpr int kListColorsHeight = 118;
constexpr int kSearchOptionsHeight = 147;
constexpr int kLayoutsHeight = 55;
constexpr int kThemeHeight = 101;
// The two groups of the layouts page are stacked with a gap of 3: 3 + 55 + 3 = 61.
constexpr int kSavedLayoutsTop = kPageInset + kLayoutsHeight + 3;
constexpr int kSavedLayoutsHeight = 272;
// Must match the order of the AddPage calls, counted from 0: General, Colors, Search, Layouts.
constexpr int kLayoutsPage = 3;  // the page's tab
constexpr int kColourButtonWidth = 42;
constexpr int kColourButtonHeight = 21;
constexpr wchar_t kRefreshTimeHint[] = L"Minimum time is 3 seconds, maximum - 120 seconds";

// A place given inside a group box, moved into the page that holds both.
ui::Bounds In(const ui::GroupBox& group, int x, int y, int width, int height) {
  // The controls are children of the page, not of the group box, so the group's origin is added. A
  // control at (24, 24) in a group at (3, 129) lands at (27, 153). A group without design bounds
  // counts as standing at the page's origin.
  const ui::Bounds origin = group.DesignBounds().value_or(ui::Bounds{});
  return {origin.x + x, origin.y + y, width, height};
}

// For labels, which are created from a corner alone.
POINT At(const ui::GroupBox& group, int x, int y) {
  const ui::Bounds b = In(group, x, y, 0, 0);
  return {b.x, b.y};
}

// A panel whose controls the dialog keys reach. It paints under its children too: a group box
// draws only its frame and caption and leaves the panel's background inside it.
void MakeContainer(const ui::Panel& panel) {
  // Each style is read first and changed in one bit, so the panel keeps the rest of what it was
  // created with.
  const LONG_PTR exStyle = ::GetWindowLongPtrW(panel.Hwnd(), GWL_EXSTYLE);
  ::SetWindowLongPtrW(panel.Hwnd(), GWL_EXSTYLE, exStyle | WS_EX_CONTROLPARENT);
  const LONG_PTR style = ::GetWindowLongPtrW(panel.Hwnd(), GWL_STYLE);
  ::SetWindowLongPtrW(panel.Hwnd(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
}

}  // namespace

// Makes just the window; the controls wait for the first show. The position is provisional, since
// PlaceFirstTime sets the real one. As a popup, the window gets `owner` as its owner, which
// ShowModal later finds through GW_OWNER.
bool TfrmOptions::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmOptions";
  args.caption = L"Vantrel Options";
  args.style = kStyle;
  args.exStyle = kExStyle;
  args.x = 0;
  args.y = 0;
  args.width = kClientWidth;
  args.height = kClientHeight;
  args.clientSize = true;
  args.parent = owner;
  return CreateForm(args);
}

void TfrmOptions::CreateControls() {
  // FormShow calls this at every show, so an existing page control means that the work is done.
  if (pcOptions.Hwnd())
    return;
  pcOptions.Create(Hwnd(), ids::kPcOptions, kPcOptionsBounds);
  pgGeneral.Create(Hwnd(), ids::kPgGeneral);
  pgGeneral.SetText(L"General");
  MakeContainer(pgGeneral);
  pgColors.Create(Hwnd(), ids::kPgColors);
  pgColors.SetText(L"Colors");
  MakeContainer(pgColors);
  pcOptions.AddPage(L"General", pgGeneral);
  pcOptions.AddPage(L"Colors", pgColors);
  pgSearch.Create(Hwnd(), ids::kPgSearch);
  pgSearch.SetText(L"Search");
  MakeContainer(pgSearch);
  pcOptions.AddPage(L"Search", pgSearch);
  pgLayouts.Create(Hwnd(), ids::kPgLayouts);
  pgLayouts.SetText(L"Layouts");
  MakeContainer(pgLayouts);
  pcOptions.AddPage(L"Layouts", pgLayouts);
  // The first page is selected before the handler is set, and the handler before the layouts list
  // exists. Keep it so that nothing selects the layouts page until CreateLayoutsPage has run,
  // because FillLayouts needs that page's controls.
  pcOptions.Select(0);
  pcOptions.onSelectionChanged = [this] {
    if (pcOptions.SelectedIndex() == kLayoutsPage)
      FillLayouts();
  };
  // Tab order follows the order of creation, so moving these calls, or the Create calls inside
  // them, changes how the keyboard walks a page.
  CreateGeneralPage();
  CreateColorsPage();
  CreateThemeGroup();
  CreateSearchPage();
  CreateLayoutsPage();

  pnButtons.Create(Hwnd(), ids::kPnButtons);
  MakeContainer(pnButtons);
  // SetBounds gets numbers already scaled here, unlike the Create calls, which take design
  // numbers.
  const ui::Bounds buttons = Scaled(kPnButtonsBounds);
  pnButtons.SetBounds(buttons.x, buttons.y, buttons.width, buttons.height);
  pnButtons.Show();
  btnOK.Create(pnButtons.Hwnd(), ids::kBtnOK, L"&OK", {243, 0, 75, 25});
  btnOK.onClick = [this] { btnOKClick(); };

  hints_.Create();
  // The field and its arrows are separate windows, so each needs the hint. Both must exist by now,
  // which CreateGeneralPage sees to.
  hints_.Add(eRefreshTime.Hwnd(), kRefreshTimeHint);
  hints_.Add(UpDownRefreshTime.Hwnd(), kRefreshTimeHint);
}

void TfrmOptions::CreateGeneralPage() {
  const HWND page = pgGeneral.Hwnd();
  // Runs down the page as groups are stacked: they start at 3, 129 and 211, and the last ends at
  // 335.
  int top = kPageInset;
  gbStartUp.Create(page, ids::kGbStartUp, L" Startup ",
                   {kPageInset, top, kGroupWidth, kStartUpHeight});
  top += kStartUpHeight;
  gbGlobalHotkeys.Create(page, ids::kGbGlobalHotkeys, L" Global Hotkeys ",
                         {kPageInset, top, kGroupWidth, kGlobalHotkeysHeight});
  top += kGlobalHotkeysHeight;
  gpGeneralListOptions.Create(page, ids::kGpGeneralListOptions, L" General List Options ",
                              {kPageInset, top, kGroupWidth, kGeneralListOptionsHeight});

  cbStartup.Create(page, ids::kCbStartup, L"Start with Windows", In(gbStartUp, 24, 24, 153, 17));
  // The tick is kept in the form and not in the settings, because SetStartupTicked may change it
  // before this control exists.
  cbStartup.SetChecked(startupTicked_);
  cbStartup.onClick = [this] {
    // Stored before the call, since cbStartupClick reports the stored tick and not the box.
    startupTicked_ = cbStartup.Checked();
    cbStartupClick();
  };
  cbHideMainWin.Create(page, ids::kCbHideMainWin, L"Do not show main window",
                       In(gbStartUp, 24, 47, 153, 17));
  // Writes into the live settings at the click. Nothing keeps the former values, so closing the
  // dialog another way than by OK does not undo them.
  cbHideMainWin.onClick = [this] { settings_->hideMainWindow = cbHideMainWin.Checked(); };
  cbShowQSearch.Create(page, ids::kCbShowQSearch, L"Show quick search window",
                       In(gbStartUp, 24, 70, 169, 17));
  cbShowQSearch.onClick = [this] { settings_->showSearch = cbShowQSearch.Checked(); };
  cbCheckForUpdates.Create(page, ids::kCbCheckForUpdates, L"Check for updates",
                           In(gbStartUp, 24, 93, 137, 17));
  cbCheckForUpdates.onClick = [this] { settings_->checkForUpdates = cbCheckForUpdates.Checked(); };

  hkMain.Create(page, ids::kHkMain, In(gbGlobalHotkeys, 24, 24, 121, 19));
  hkMain.onChange = [this] {
    // FormShow sets this control too; without the test, merely showing the dialog could write the
    // converted shortcut back over the setting.
    if (!refreshing_)
      settings_->showMainHotKey = ShortcutFromHotkey(hkMain.Value());
  };
  POINT at = At(gbGlobalHotkeys, 151, 27);
  lbShowHideMain.Create(page, ids::kLbShowHideMain, L"Show/Hide Vantrel", at.x, at.y);
  hkSearch.Create(page, ids::kHkSearch, In(gbGlobalHotkeys, 24, 49, 121, 19));
  hkSearch.onChange = [this] {
    if (!refreshing_)
      settings_->showSearchHotKey = ShortcutFromHotkey(hkSearch.Value());
  };
  at = At(gbGlobalHotkeys, 151, 52);
  lbShowHideQSearch.Create(page, ids::kLbShowHideQSearch, L"Show/Hide quick search", at.x, at.y);

  cbHideSystem.Create(page, ids::kCbHideSystem, L"Do not show system windows",
                      In(gpGeneralListOptions, 24, 24, 201, 17), false);
  cbForceShow.Create(page, ids::kCbForceShow, L"Force show command for windows",
                     In(gpGeneralListOptions, 24, 47, 260, 17));
  cbForceShow.onClick = [this] { settings_->forceShow = cbForceShow.Checked(); };
  cbAutoRefresh.Create(page, ids::kCbAutoRefresh, L"Refresh windows list automatically",
                       In(gpGeneralListOptions, 24, 70, 217, 17));
  cbAutoRefresh.onClick = [this] { settings_->autoRefresh = cbAutoRefresh.Checked(); };
  at = At(gpGeneralListOptions, 40, 93);
  lbRefreshTime.Create(page, ids::kLbRefreshTime, L"Refresh time: ", at.x, at.y);
  eRefreshTime.Create(page, ids::kERefreshTime, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
  eRefreshTime.PlaceScaled(In(gpGeneralListOptions, 114, 89, 31, 21));
  eRefreshTime.onExit = [this] { UpDownRefreshTimeChange(); };
  // Takes the number field as its partner, so the field has to be created first.
  UpDownRefreshTime.Create(page, ids::kUpDownRefreshTime, eRefreshTime,
                           In(gpGeneralListOptions, 145, 89, 16, 21), kMinRefreshTime,
                           kMaxRefreshTime);
  UpDownRefreshTime.onChange = [this] { UpDownRefreshTimeChange(); };
  at = At(gpGeneralListOptions, 167, 93);
  lbSeconds.Create(page, ids::kLbSeconds, L"seconds", at.x, at.y);
}

void TfrmOptions::CreateColorsPage() {
  const HWND page = pgColors.Hwnd();
  gbListColors.Create(page, ids::kGbListColors, L" List Colors ",
                      {kPageInset, kPageInset, kGroupWidth, kListColorsHeight});
  // One row ties a button to its label and to the setting it edits. The pointer to member lets a
  // single handler body serve all the rows.
  struct ColourRow {
    ui::ColourButton& button;
    int buttonId;
    ColourValue SettingsValues::*value;
    ui::Label& label;
    int labelId;
    const wchar_t* text;
    int top;
  };
  const ColourRow rows[] = {
      {jvclVisibleWin, ids::kJvclVisibleWin, &SettingsValues::visColor, lbVisibleWin,
       ids::kLbVisibleWin, L"Visible Windows", 24},
      {jvclInVisibleWin, ids::kJvclInVisibleWin, &SettingsValues::invisColor, lbInvisibleWin,
       ids::kLbInvisibleWin, L"Invisible Windows", 51},
      {jvclSystemWin, ids::kJvclSystemWin, &SettingsValues::systemColor, lbSystemWin,
       ids::kLbSystemWin, L"System Windows", 78},
  };
  for (const ColourRow& row : rows) {
    row.button.Create(page, row.buttonId,
                      In(gbListColors, 24, row.top, kColourButtonWidth, kColourButtonHeight),
                      row.text);
    // The handler outlives `row` and the table, which are locals, so it captures a pointer to the
    // button, a member of the form, and copies the member pointer. Capturing `row` by reference
    // would leave it dangling.
    ui::ColourButton* button = &row.button;
    row.button.onChange = [this, button, value = row.value] {
      settings_->*value = button->Colour();
    };
    // The label starts 4 lower than its button, to sit against the button's height of 21.
    const POINT at = At(gbListColors, 80, row.top + 4);
    row.label.Create(page, row.labelId, row.text, at.x, at.y);
  }
}

// Read by every refresh of the list, so a change shows at the next keystroke or refresh.
void TfrmOptions::CreateSearchPage() {
  const HWND page = pgSearch.Hwnd();
  gbSearchOptions.Create(page, ids::kGbSearchOptions, L" Search Options ",
                         {kPageInset, kPageInset, kGroupWidth, kSearchOptionsHeight});
  // Adding an option takes a row here and a SetChecked line in FormShow; without the latter the
  // box would not show the stored value.
  struct OptionRow {
    ui::CheckBox& box;
    int id;
    const wchar_t* text;
    bool SettingsValues::*value;
    int top;
  };
  const OptionRow rows[] = {
      {cbWordsAnyOrder, ids::kCbWordsAnyOrder, L"Match words in any order",
       &SettingsValues::wordsAnyOrder, 24},
      {cbMatchProgramName, ids::kCbMatchProgramName, L"Also match the program's name",
       &SettingsValues::matchProgramName, 47},
      {cbIgnoreCaseAll, ids::kCbIgnoreCaseAll, L"Ignore case in every alphabet",
       &SettingsValues::ignoreCaseAll, 70},
      {cbBestFirst, ids::kCbBestFirst, L"Best matches first", &SettingsValues::bestFirst, 93},
      {cbLettersInOrder, ids::kCbLettersInOrder, L"Letters in order",
       &SettingsValues::lettersInOrder, 116},
  };
  for (const OptionRow& row : rows) {
    row.box.Create(page, row.id, row.text, In(gbSearchOptions, 24, row.top, 260, 17));
    // Captured by pointer for the same reason as the colour buttons: the row is gone by the time
    // of a click.
    ui::CheckBox* box = &row.box;
    row.box.onClick = [this, box, value = row.value] { settings_->*value = box->Checked(); };
  }
}

// Takes effect at OK, with the other settings of the dialog that the program applies then.
void TfrmOptions::CreateLayoutsPage() {
  const HWND page = pgLayouts.Hwnd();
  gbLayouts.Create(page, ids::kGbLayouts, L" Layouts ",
                   {kPageInset, kPageInset, kGroupWidth, kLayoutsHeight});
  cbAutoLayouts.Create(page, ids::kCbAutoLayouts, L"Put windows back when a display set-up returns",
                       In(gbLayouts, 16, 24, 285, 17));
  cbAutoLayouts.onClick = [this] { settings_->autoLayouts = cbAutoLayouts.Checked(); };

  // The saved and automatic layouts, with what they hold; deleting and renaming take effect at
  // once, like the layouts menu's commands.
  gbSavedLayouts.Create(page, ids::kGbSavedLayouts, L" Saved Layouts ",
                        {kPageInset, kSavedLayoutsTop, kGroupWidth, kSavedLayoutsHeight});
  lvLayouts.Create(page, ids::kLvLayouts, In(gbSavedLayouts, 12, 20, 287, 176),
                   {{L"Name", 60, 140},
                    {L"Set-up", 50, 200},
                    {L"Windows", 0, 0, true, true},
                    {L"Saved", 60, 200}});
  lvLayouts.onSelectionChanged = [this] { lvLayoutsSelectionChange(); };
  // The keys call the same methods as the buttons. A disabled button does not stop a key, so
  // RunOnSelectedLayout repeats the checks that disabled it.
  lvLayouts.onKeyDown = [this](unsigned key, ShiftState) {
    if (key == VK_DELETE)
      btnDeleteLayoutClick();
    else if (key == VK_F2)
      btnRenameLayoutClick();
    return false;
  };
  btnRenameLayout.Create(page, ids::kBtnRenameLayout, L"&Rename...",
                         In(gbSavedLayouts, 143, 202, 75, 25));
  btnRenameLayout.onClick = [this] { btnRenameLayoutClick(); };
  btnDeleteLayout.Create(page, ids::kBtnDeleteLayout, L"&Delete",
                         In(gbSavedLayouts, 224, 202, 75, 25));
  btnDeleteLayout.onClick = [this] { btnDeleteLayoutClick(); };
  lbLayoutsNote.Create(page, ids::kLbLayoutsNote, In(gbSavedLayouts, 12, 233, 287, 32));
  // No rows have been loaded at the first build, so this starts both buttons disabled.
  lvLayoutsSelectionChange();
}

// A layout saved meanwhile (by vantrelctl, or by an automatic take) shows at the page's next
// opening.
void TfrmOptions::FillLayouts(int select, std::wstring_view note) {
  std::wstring problem;
  // The rows are replaced before the list control is touched, because a selection change reported
  // by the control makes lvLayoutsSelectionChange read them. Without a `list` action the page is
  // simply empty.
  layoutRows_ = actions_.layouts.list ? actions_.layouts.list(problem) : std::vector<LayoutRow>{};
  std::vector<std::vector<std::wstring>> texts;
  for (const LayoutRow& row : layoutRows_)
    texts.push_back({row.name, row.setup, row.windows, row.saved});
  lvLayouts.SetRows(texts);
  // After the last of three rows is deleted, index 2 becomes 1. With no rows left it becomes -1,
  // which means no selection.
  if (select >= static_cast<int>(layoutRows_.size()))
    select = static_cast<int>(layoutRows_.size()) - 1;
  lvLayouts.Select(select);
  // A problem with the listing outranks the caller's note, and the hint about an empty list
  // appears only when there is neither. `note` is just a view, so `problem` has to live until
  // SetText has run.
  if (!problem.empty())
    note = problem;
  else if (note.empty() && layoutRows_.empty())
    note = L"No layout is saved yet: File > Save Layout... saves one.";
  lbLayoutsNote.SetText(note);
  // Called directly, so the buttons are right even if the selected index did not change while the
  // row behind it did.
  lvLayoutsSelectionChange();
}

void TfrmOptions::lvLayoutsSelectionChange() {
  const int selected = lvLayouts.SelectedIndex();
  // `any` guards the indexing below: with no selection the && stops before layoutRows_ is read. An
  // automatic layout can be deleted but not renamed.
  const bool any = selected >= 0 && selected < static_cast<int>(layoutRows_.size());
  ::EnableWindow(btnDeleteLayout.Hwnd(), any);
  ::EnableWindow(btnRenameLayout.Hwnd(), any && !layoutRows_[selected].automatic);
}

void TfrmOptions::btnDeleteLayoutClick() {
  RunOnSelectedLayout(actions_.layouts.deleteRow, true);
}

void TfrmOptions::btnRenameLayoutClick() {
  RunOnSelectedLayout(actions_.layouts.renameRow, false);
}

// Shared by deletion and renaming; `automaticToo` tells whether the command may act on an
// automatic layout. An empty command or a missing selection does nothing.
void TfrmOptions::RunOnSelectedLayout(const LayoutCommand& command, bool automaticToo) {
  const int selected = lvLayouts.SelectedIndex();
  if (selected < 0 || !command || (!automaticToo && layoutRows_[selected].automatic))
    return;
  // The command gets the row's index, so it depends on the order of the last listing. Its text
  // becomes the note, and the dialog's window is handed over with it.
  const std::wstring done = command(static_cast<std::size_t>(selected), Hwnd());
  // The row after a deleted one takes its place, so several go one after another.
  FillLayouts(selected, done);
  ::SetFocus(lvLayouts.Hwnd());
}

// Under the list colours, as the page of the program's colours. Takes effect at OK: every window
// of the program changes its look then.
void TfrmOptions::CreateThemeGroup() {
  const HWND page = pgColors.Hwnd();
  // Stands directly below the list colours, at 3 + 118 = 121.
  gbTheme.Create(page, ids::kGbTheme, L" Theme ",
                 {kPageInset, kPageInset + kListColorsHeight, kGroupWidth, kThemeHeight});
  struct ThemeRow {
    ui::RadioButton& button;
    int id;
    const wchar_t* text;
    ThemeOption option;
    int top;
  };
  const ThemeRow rows[] = {
      {rbThemeSystem, ids::kRbThemeSystem, L"Same as Windows", ThemeOption::System, 24},
      {rbThemeLight, ids::kRbThemeLight, L"Light", ThemeOption::Light, 47},
      {rbThemeDark, ids::kRbThemeDark, L"Dark", ThemeOption::Dark, 70},
  };
  for (const ThemeRow& row : rows) {
    // The last argument is true for the first button alone, recognised by its address because the
    // row holds a reference.
    row.button.Create(page, row.id, row.text, In(gbTheme, 24, row.top, 200, 17),
                      &row.button == &rbThemeSystem);
    row.button.onClick = [this, option = row.option] { settings_->theme = option; };
  }
}

// Returns once the dialog is hidden, by whatever means. Until then this loop handles the messages
// of the whole thread, so its other windows keep working while the owner is disabled.
void TfrmOptions::ShowModal() {
  // A second call while the dialog is open brings it forward instead of starting another loop
  // inside the first.
  if (modal_ || IsVisible()) {
    ::SetForegroundWindow(Hwnd());
    return;
  }
  const HWND owner = ::GetWindow(Hwnd(), GW_OWNER);
  // Set before Show, because FormHide reads it to decide whether to enable the owner.
  modal_ = true;
  if (owner)
    ::EnableWindow(owner, FALSE);
  Show();
  ::SetForegroundWindow(Hwnd());

  MSG msg;
  while (IsVisible()) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop ends the program
      break;
    }
    // Tab, arrows, Enter and Escape are handled here. A message it has taken must not be
    // dispatched again.
    if (::IsDialogMessageW(Hwnd(), &msg))
      continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  modal_ = false;
  // FormHide has normally enabled the owner already. This covers the exit through `break`, where
  // the dialog may still be visible. The owner may also have been destroyed during the loop, hence
  // IsWindow.
  if (owner && ::IsWindow(owner))
    ::EnableWindow(owner, TRUE);
}

// Runs at every change from hidden to visible: the controls show the live values.
void TfrmOptions::FormShow(WINDOWPOS& pos) {
  // Has to come first, since everything below needs the controls.
  CreateControls();
  // While this is set, the hotkey and refresh-time handlers ignore the changes made below.
  refreshing_ = true;
  const SettingsValues& s = *settings_;
  cbHideMainWin.SetChecked(s.hideMainWindow);
  cbShowQSearch.SetChecked(s.showSearch);
  cbCheckForUpdates.SetChecked(s.checkForUpdates);
  hkMain.SetValue(HotkeyFromShortcut(s.showMainHotKey));
  hkSearch.SetValue(HotkeyFromShortcut(s.showSearchHotKey));
  cbHideSystem.SetChecked(s.hideSystemWindows);
  cbForceShow.SetChecked(s.forceShow);
  cbAutoRefresh.SetChecked(s.autoRefresh);
  UpDownRefreshTime.SetPosition(s.refreshTime);
  jvclVisibleWin.SetColour(s.visColor);
  jvclInVisibleWin.SetColour(s.invisColor);
  jvclSystemWin.SetColour(s.systemColor);
  cbWordsAnyOrder.SetChecked(s.wordsAnyOrder);
  cbMatchProgramName.SetChecked(s.matchProgramName);
  cbIgnoreCaseAll.SetChecked(s.ignoreCaseAll);
  cbBestFirst.SetChecked(s.bestFirst);
  cbLettersInOrder.SetChecked(s.lettersInOrder);
  cbAutoLayouts.SetChecked(s.autoLayouts);
  rbThemeSystem.SetChecked(s.theme == ThemeOption::System);
  rbThemeLight.SetChecked(s.theme == ThemeOption::Light);
  rbThemeDark.SetChecked(s.theme == ThemeOption::Dark);
  refreshing_ = false;
  // Reopening on the layouts page changes no tab, so the tab handler would not reload the list.
  if (pcOptions.SelectedIndex() == kLayoutsPage)
    FillLayouts();
  // Placed once only; later shows leave the dialog where the user moved it.
  if (!placed_) {
    PlaceFirstTime(pos);
    placed_ = true;
  }
}

// Runs at every change from visible to hidden, whoever hides the dialog.
void TfrmOptions::FormHide() {
  // Hiding need not have taken the focus from the field yet, so a number just typed is collected
  // here.
  UpDownRefreshTimeChange();
  // Enabled again before the dialog goes, so the activation returns to the owner.
  if (modal_) {
    if (const HWND owner = ::GetWindow(Hwnd(), GW_OWNER))
      ::EnableWindow(owner, TRUE);
  }
}

// Centred on the primary screen, or on the monitor of the program's active window when that is
// another one.
void TfrmOptions::PlaceFirstTime(WINDOWPOS& pos) const {
  // The dialog itself is ruled out, as its own provisional position says nothing about where the
  // user is working. The point (0, 0) belongs to the primary screen.
  const HWND active = ::GetActiveWindow();
  const HMONITOR monitor = active && active != Hwnd()
                               ? ::MonitorFromWindow(active, MONITOR_DEFAULTTOPRIMARY)
                               : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(monitor, &info);
  const RECT screen = info.rcMonitor;
  const RECT frame = WindowRect();
  // The origin is computed for a screen starting at (0, 0), and the monitor's corner is added
  // afterwards. On a monitor starting at 1920 and 1920 wide, a dialog 340 wide goes to 790 + 1920
  // = 2710.
  const Point origin = CenteredOrigin(Size{screen.right - screen.left, screen.bottom - screen.top},
                                      Rect{frame.left, frame.top, frame.right, frame.bottom});
  pos.x = screen.left + origin.x;
  pos.y = screen.top + origin.y;
  // A plain show carries SWP_NOMOVE, with which Windows would ignore the new x and y.
  pos.flags &= ~static_cast<UINT>(SWP_NOMOVE);
}

// The field's number counts once the user leaves the field, steps it, or closes the dialog, so
// a number typed digit by digit is taken whole ("200" does not leave 20 behind).
void TfrmOptions::UpDownRefreshTimeChange() {
  if (refreshing_)
    return;
  const int position = UpDownRefreshTime.Position();
  // Compared with the clamped setting, so a stored number outside the limits is not rewritten just
  // because the field shows the limit in its place.
  if (position != ClampRefreshTime(settings_->refreshTime))
    settings_->refreshTime = position;
}

void TfrmOptions::btnOKClick() {
  // The number is collected before `accepted` runs, so that action sees the final settings. The
  // further call made through Hide then normally finds nothing to change.
  UpDownRefreshTimeChange();
  if (actions_.accepted)
    actions_.accepted();
  Hide();
}

// The start-up value in the registry follows the tick at once, not at OK.
void TfrmOptions::cbStartupClick() {
  if (actions_.startupClicked)
    actions_.startupClicked(startupTicked_);
}

void TfrmOptions::SetStartupTicked(bool ticked) {
  // An unchanged tick is not reported again, which also ends the round if the action calls back
  // with the same value.
  if (startupTicked_ == ticked)
    return;
  startupTicked_ = ticked;
  // Before the first show there is no box to update; CreateGeneralPage picks up the stored tick
  // later.
  if (cbStartup.Hwnd())
    cbStartup.SetChecked(ticked);
  cbStartupClick();
}

// Keeps the focus on the control that had it while another window was active.
bool TfrmOptions::OnActivate(WPARAM wParam) {
  const HWND focus = ::GetFocus();
  // Just the low word tells the kind of activation; the high word holds the minimised state.
  if (LOWORD(wParam) == WA_INACTIVE) {
    // If the focus is outside the dialog, the control remembered earlier is kept.
    focusedControl_ = focus && ::IsChild(Hwnd(), focus) ? focus : focusedControl_;
    return false;
  }
  // Returning true keeps the message from DefWindowProc, which would move the focus to the dialog
  // window itself.
  if (focus && ::IsChild(Hwnd(), focus))
    return true;
  HWND target = focusedControl_;
  // The remembered control may since have been destroyed, disabled, or hidden with its page; the
  // page control then takes the focus instead.
  if (!target || !::IsWindow(target) || !::IsWindowVisible(target) || !::IsWindowEnabled(target)) {
    target = pcOptions.Hwnd();
  }
  ::SetFocus(target);
  return true;
}

LRESULT TfrmOptions::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // This message arrives before the change, so IsVisible still gives the old state. Comparing it
    // with the flags singles out real transitions, and FormShow can still alter the position about
    // to be applied.
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if ((pos->flags & SWP_SHOWWINDOW) && !IsVisible())
        FormShow(*pos);
      else if ((pos->flags & SWP_HIDEWINDOW) && IsVisible())
        FormHide();
      break;
    }
    case WM_ACTIVATE:
      if (OnActivate(wParam))
        return 0;
      break;
    case WM_COMMAND:
      // The dialog keys turn Enter into IDOK and Escape into IDCANCEL. OK is no default button,
      // so Enter presses it only while it has the focus; there is no cancel.
      if (LOWORD(wParam) == IDOK && ::GetFocus() == btnOK.Hwnd())
        btnOKClick();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

}  // namespace vantrel
