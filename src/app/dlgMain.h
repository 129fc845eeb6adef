// The main window: the window tree with its filter and list mode, the tool bars, the menu and
// the life cycle of showing, hiding and leaving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dlgLayoutName.h"
#include "app/win32_program.h"
#include "app/window_moves_watch.h"
#include "control/program_controller.h"
#include "inventory/details_panel.h"
#include "inventory/myprocessunit.h"
#include "inventory/window_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/tray_icon.h"
#include "platform/win32_handles.h"
#include "platform/window_manager.h"
#include "settings/dlgOptions.h"
#include "settings/settings_file.h"
#include "settings/settings_values.h"

namespace vantrel {

// Posted by the main window to itself as the last step of every show.
inline constexpr UINT WM_AFTER_SHOW = 0x52C;

// The main window: a view of the program's controller, and the port through which the
// controller reaches timers, message boxes and the other forms.
class TfrmMain final : public ui::Form, private ControllerPort, private ControllerListener {
 public:
  // With a program of its own (a main window made alone), or as the view of the given one.
  explicit TfrmMain(WindowManager& windows);
  explicit TfrmMain(Win32Program& program);
  ~TfrmMain() override;
  ProgramController& Controller() { return controller_; }

  bool Create();
  // Shows the main window (running its show steps when it was hidden).
  void ShowMainWindow();
  void HideMainWindow() const { Hide(); }

  // Rebuilds the list for the filter text (which the filter box then shows).
  void RefreshWindowList(std::wstring_view filter);
  // Makes the owner-process names that one refresh asks; by default one process list serves
  // the whole refresh.
  using OwnerNamesFactory = ProgramController::OwnerNamesFactory;
  void SetOwnerNamesFactory(OwnerNamesFactory factory) {
    controller_.SetOwnerNamesFactory(std::move(factory));
  }
  const ProcessTable& Processes() const { return program_.processes; }
  // Rebuilds first when typed text is still waiting for its list, so that a command always
  // acts on the list the filter text makes.
  std::optional<WindowHandle> SelectedWindowHandle() { return controller_.SelectedWindow(); }
  // Typed characters that came together are waiting for one rebuild for the last of them.
  bool FilterRebuildWaiting() const { return controller_.FilterRebuildWaiting(); }
  // The first show has run its last steps (tray icon, hotkeys), which follow the filled list.
  bool StartedUp() const { return !FirstShow; }

  // The handlers other windows and the tests reach, named as the controls and menu items they
  // belong to.
  void btnRefreshListClick();
  void btnOnTopClick();
  void tbExpandInfoClick();
  void AllVisible1Click(int tag);

  // Start with Windows: whether the value is under the machine's Run key.
  bool RunValueExists(std::wstring_view keyPath, std::wstring_view name) const;
  // The first step of loading the settings: ticks "Start with Windows" when the Run value is
  // there, and ticking it writes the value again with this executable's path.
  void SyncStartupBox();
  // What ticking or unticking the "Start with Windows" box does, at once.
  void StartupBoxClicked(bool ticked) const;
  // The update check of the first show, when CheckForUpdates is on.
  void RunUpdateCheck();
  void ShowVantrel1Click();
  void Exit1Click();

  // (Re)registers one system-wide hotkey for the main window under the value itself; true
  // when the system accepted it.
  bool RegisterGlobalHotKey(std::uint16_t value);
  HMENU TrayMenu() const { return pmTray.Get(); }

  // What the options dialog does at OK and at a click of "Start with Windows".
  OptionsActions OptionsDialogActions();
  // The options dialog's Layouts page: its list and commands, the controller's.
  LayoutsPageActions LayoutsPage();
  const ui::Edit& FilterBox() const { return eFilter; }
  const ui::TreeView& WindowTree() const { return tvWindows; }

  bool LockState() const { return lockState_; }
  // Whether the details panel is open, also while the main window is hidden.
  bool WinInfoOpen() const;
  int MinimumHeight() const { return minHeight_; }

  // The settings of this run: the options dialog edits them and every reader reads them here
  // at the moment of use.
  SettingsValues& Settings() { return controller_.Settings(); }
  // Writes every setting into "options.conf"; a failure is shown and the next save tries again.
  // Only OK writes over a file that exists but could not be read (SettingsFile).
  void SaveSettings(SaveMoment moment) { controller_.SaveSettings(moment); }

 private:
  // Command handlers, named as the controls and menu items they belong to; each hands the
  // event to the controller or to another window's own operation.
  void btnToFrontClick();
  void btnHideClick();
  void btnMoveClick();
  void btnHightlightClick();
  void tvWindowsClick();
  void tvWindowsDblClick();
  // The key handler of the filter box and the tree. Sets key to 0 when the sender must not act
  // on it too.
  void eFilterKeyDown(HWND sender, unsigned& key, ShiftState shift);
  void Copy1Click();
  // The window tree's menu and the two commands only it and Ctrl+W reach.
  void CloseWindow1Click();
  void EndProgram1Click();
  void eFilterChange();
  void cbListModeChange();
  void Exit2Click();
  // File > Save List As...: the windows of the list, as the save dialog's format, in a file.
  void SaveListAs1Click();
  // View > Bring Off-screen Windows Back: what vantrelctl rescue does, then a refresh.
  void BringBack1Click();
  void Onlinehelp1Click() const;
  void Homepage1Click() const;
  void OpenSiteAddress(const std::wstring& address) const;
  void About1Click() const;
  void UpdateRunValue(std::wstring_view name, bool remove) const;
  void ShowQuickSearch1Click();
  void ShowOptions1Click();
  void Options1Click();
  void QuickSearch1Click();
  // File > Save Layout..., Restore Layout's items and Undo Layout Restore.
  void SaveLayout1Click();
  void RestoreLayoutClick(int id);
  void UndoLayout1Click();
  void OnInitMenuPopup(HMENU menu);
  void UpdateTrayLayoutsItem();
  void AutoLayoutTimer();
  void LayoutDpiTimer();
  void WatchWindowMoves(bool on);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Closing the main window hides it or, after File > Exit, ends the program (FormClose).
  bool HidesOnClose() const override { return false; }
  void FormCreate();
  void FormShow();
  void AfterShow();
  void FormClose();
  void LoadSettings();
  // The window, the search box's place, the list mode, the lock and the details panel from the
  // run's settings: at the start, or when a file unread then was read later.
  void ApplyLoadedSettings(bool atStart);
  void ReportUnreadSettings();
  void ApplyStoredMainBounds();
  void SetSearchBoxPlace(int left, int top);
  void CreateMenuBar();
  void CreateImageLists();
  void CreateControls();
  void AddMainButtons();
  void AddActionButtons();
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;
  // The tool bars' pictures drawn again for the theme, and the menu bar.
  void OnThemeChanged() override;
  // Windows' app mode or High Contrast may have changed.
  void OnSettingChange(WPARAM action, LPARAM area);
  void Layout();
  void CommandClicked(int id);
  void TickListModeMenu(int index);
  // The tree, its icons and the details panel drawn again from the controller's rows.
  void FillTree();
  // A refresh by the timer: the selected window's branch stays selected while it is listed.
  void Timer1Timer();
  void ShowModelSelection();
  void FillDetailsPanel(bool layOut = false);
  void tvWindowsSelectionChanged();
  LRESULT OnNotify(NMHDR* header);
  void OnGetMinMaxInfo(MINMAXINFO* info) const;
  bool OnActivate(WPARAM wParam);
  void tvWindowsCustomDrawItem(HTREEITEM node, NMTVCUSTOMDRAW& draw) const;
  bool tvWindowsExpanding(HTREEITEM node) const;
  void CopySelectedLines(const ui::ListBox& list, std::size_t bufferSize, bool allLines) const;
  void CreateWinInfoMenu();
  void ShowWinInfoMenu(LPARAM screenPoint) const;
  void CreateWindowMenu();
  // At the point, or at the selected branch when the menu was asked for from the keyboard.
  void tvWindowsContextPopup(LPARAM screenPoint);
  void tvWindowsRightClick();
  void AfterCloseTimer();
  void FilterBurstTimer();
  void NoteMainBounds();
  void SetMinimumHeight(int height);
  void CreateTrayMenu();
  void AddTrayIcon();
  void LoadSettingsBeforeFirstShow();
  void CoolTrayIcon1Notify(LPARAM mouseMessage);
  void RegisterGlobalHotKeys();
  void WMHotKey(WPARAM identifier);
  void UnregisterGlobalHotKeys();
  void ToggleMainWindow();
  void VersionChecked(LPARAM posted) const;
  void DropPendingChecks() const;

  // ControllerPort
  void SetRefreshTimer(std::optional<int> seconds) override;
  void RefreshSoon() override;
  bool MoreTypingWaiting() const override;
  void FlushWhenIdle() override;
  void SetTarget(const Rect& target) override;
  void ShowOverlay() override;
  bool AskYesNo(const std::wstring& question) override;
  void Inform(std::wstring_view text) override;
  void ShowError(const std::wstring& text) override;
  std::optional<FileChoice> AskListFile() override;
  void CheckForUpdates() override { RunUpdateCheck(); }
  std::optional<std::wstring> AskLayoutName(const std::wstring& offered) override;
  std::optional<std::wstring> AskNewLayoutName(const std::wstring& offered) override;
  void SetAutoLayoutTimer(std::optional<std::int64_t> delayMs) override;
  void SetLayoutDpiTimer(int delayMs) override;
  // ControllerListener
  void RowsChanged() override;
  void SelectionChanged() override;
  void FilterTextChanged() override;
  void StatusChanged() override;
  void SettingsChanged() override;
  void SettingsFileTaken() override;

  std::unique_ptr<Win32Program> ownProgram_;  // only for a main window made alone
  Win32Program& program_;
  ProgramController& controller_;
  WindowManager& windows_;
  std::vector<HTREEITEM> rowNodes_;  // the tree's node of each row
  // The details panel's lines as last put in, its design lines until the first fill.
  std::vector<std::wstring> shownDetails_{kDesignDetailsLines.begin(), kDesignDetailsLines.end()};
  HMENU fileMenu_ = nullptr;
  HMENU restoreMenu_ = nullptr;
  HMENU trayRestoreMenu_ = nullptr;                 // only while a layout is there to restore
  std::vector<layouts::LayoutEntry> shownLayouts_;  // the Restore Layout items, in order
  std::vector<layouts::LayoutEntry> pageLayouts_;   // the Layouts page's rows, in order
  TfrmLayoutName layoutName_;
  // The window the questions of a command stand over: the main window, or the options dialog
  // while a command of its Layouts page runs.
  HWND QuestionOwner() const { return questionOwner_ ? questionOwner_ : Hwnd(); }
  HWND questionOwner_ = nullptr;
  WindowMovesWatch movesWatch_;
  bool filling_ = false;

  ui::Toolbar tbMain;
  ui::ComboBox cbListMode;
  ui::Panel pnWinInfo;
  ui::ListBox lWinInfo;
  ui::TreeView tvWindows;
  ui::Edit eFilter;
  ui::Toolbar tbActions;
  ui::StatusBar sbMain;
  ui::ImageList ilButtons;
  ui::ImageList ilWindowsIcons;
  HMENU MainMenu1 = nullptr;
  HWND focusedControl_ = nullptr;
  UniqueMenu pmWinInfo;
  UniqueMenu pmWindow;
  UniqueMenu pmTray;
  ui::TrayIcon CoolTrayIcon1;

  bool FirstShow = true;
  bool ExitRequested = false;
  bool lockState_ = false;
  // The combinations registered at the first show: they act, and are let go at exit, whatever
  // the options dialog holds by then (a changed hotkey takes effect at the next start).
  std::optional<std::uint16_t> registeredMainHotKey_;
  std::optional<std::uint16_t> registeredSearchHotKey_;
  int minHeight_ = kMainMinHeight;
};

}  // namespace vantrel
