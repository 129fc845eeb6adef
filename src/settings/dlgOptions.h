// The options dialog: edits the run's settings in place, so every reader sees a change at once;
// OK saves them. Created hidden at start-up and only shown and hidden after that.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour_button.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/list_view.h"
#include "platform/ui/wnd.h"
#include "settings/settings_values.h"

namespace vantrel {

// A layout as the Layouts page lists it: the texts of its columns.
struct LayoutRow {
  std::wstring name;
  std::wstring setup;
  std::wstring windows;
  std::wstring saved;
  bool automatic = false;  // named by its set-up: it cannot be renamed
};

// Where the Layouts page gets its layouts and sends its commands.
struct LayoutsPageActions {
  // The layouts, read afresh; `problem` says why the file could not be read.
  std::function<std::vector<LayoutRow>(std::wstring& problem)> list;
  // Delete and Rename of a row of the last list, their questions over the owner; what was done,
  // for the page (nothing when the user cancelled).
  using Command = std::function<std::wstring(std::size_t row, HWND owner)>;
  Command deleteRow;
  Command renameRow;
};

// What the dialog's owner does at OK, and when "Start with Windows" is ticked or unticked.
struct OptionsActions {
  std::function<void()> accepted;
  std::function<void(bool)> startupClicked;
  LayoutsPageActions layouts = {};
};

class TfrmOptions final : public ui::Form {
 public:
  bool Create(HWND owner);
  // The settings the controls edit from now on (the program's); until then a set of its own.
  void Bind(SettingsValues& settings, OptionsActions actions = {}) {
    settings_ = &settings;
    actions_ = std::move(actions);
  }

  // Opens the dialog modally over its owner and returns once it is hidden again. When it is
  // already open it is only brought to the front.
  void ShowModal();

  void btnOKClick();
  void cbStartupClick();
  bool StartupTicked() const { return startupTicked_; }
  // Ticks or unticks "Start with Windows" from code; a change runs cbStartupClick as a click does.
  void SetStartupTicked(bool ticked);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The controls are made at the first showing; nothing reads them before.
  void CreateControls();
  void CreateGeneralPage();
  void CreateColorsPage();
  void CreateSearchPage();
  void CreateLayoutsPage();
  void CreateThemeGroup();
  void FormShow(WINDOWPOS& pos);
  void FormHide();
  void PlaceFirstTime(WINDOWPOS& pos) const;
  bool OnActivate(WPARAM wParam);
  void UpDownRefreshTimeChange();
  // The Layouts page: the list read again each time the page opens.
  void FillLayouts(int select = -1, std::wstring_view note = {});
  void lvLayoutsSelectionChange();
  void btnDeleteLayoutClick();
  void btnRenameLayoutClick();
  using LayoutCommand = LayoutsPageActions::Command;
  void RunOnSelectedLayout(const LayoutCommand& command, bool automaticToo);

  SettingsValues ownSettings_;
  SettingsValues* settings_ = &ownSettings_;
  OptionsActions actions_;
  bool placed_ = false;
  bool startupTicked_ = false;  // "Start with Windows", kept while the controls do not exist
  bool modal_ = false;
  bool refreshing_ = false;
  HWND focusedControl_ = nullptr;

  ui::TabControl pcOptions;
  ui::Panel pgGeneral;
  ui::Panel pgColors;
  ui::Panel pgSearch;
  ui::Panel pgLayouts;
  ui::Panel pnButtons;
  ui::PushButton btnOK;

  ui::GroupBox gbStartUp;
  ui::CheckBox cbStartup;
  ui::CheckBox cbHideMainWin;
  ui::CheckBox cbShowQSearch;
  ui::CheckBox cbCheckForUpdates;

  ui::GroupBox gbGlobalHotkeys;
  ui::HotKeyEdit hkMain;
  ui::Label lbShowHideMain;
  ui::HotKeyEdit hkSearch;
  ui::Label lbShowHideQSearch;

  ui::GroupBox gpGeneralListOptions;
  ui::CheckBox cbHideSystem;
  ui::CheckBox cbForceShow;
  ui::CheckBox cbAutoRefresh;
  ui::Label lbRefreshTime;
  ui::Edit eRefreshTime;
  ui::UpDown UpDownRefreshTime;
  ui::Label lbSeconds;

  ui::GroupBox gbListColors;
  ui::ColourButton jvclVisibleWin;
  ui::Label lbVisibleWin;
  ui::ColourButton jvclInVisibleWin;
  ui::Label lbInvisibleWin;
  ui::ColourButton jvclSystemWin;
  ui::Label lbSystemWin;

  ui::GroupBox gbSearchOptions;
  ui::CheckBox cbWordsAnyOrder;
  ui::CheckBox cbMatchProgramName;
  ui::CheckBox cbIgnoreCaseAll;
  ui::CheckBox cbBestFirst;
  ui::CheckBox cbLettersInOrder;
  ui::GroupBox gbLayouts;
  ui::CheckBox cbAutoLayouts;
  ui::GroupBox gbSavedLayouts;
  ui::ListView lvLayouts;
  ui::PushButton btnRenameLayout;
  ui::PushButton btnDeleteLayout;
  ui::Note lbLayoutsNote;
  std::vector<LayoutRow> layoutRows_;

  ui::GroupBox gbTheme;
  ui::RadioButton rbThemeSystem;
  ui::RadioButton rbThemeLight;
  ui::RadioButton rbThemeDark;

  ui::ToolTips hints_;
};

}  // namespace vantrel
