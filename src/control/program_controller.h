// The program without its windows: the settings and their file, the filter text, the search
// options and the list mode, the window list with its selection, and the commands on the
// selected window. The forms draw what it holds and hand it their events; it reaches the
// windowed side only through the port it is given, and tells the views of changes through
// their listener.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/myprocessunit.h"
#include "inventory/window_list.h"
#include "inventory/window_list_model.h"
#include "inventory/window_rank.h"
#include "inventory/window_recency.h"
#include "inventory/window_search.h"
#include "layouts/layout_book.h"
#include "platform/case_mapping.h"
#include "platform/process_table.h"
#include "platform/text_file_store.h"
#include "platform/window_manager.h"
#include "settings/settings_file.h"
#include "settings/settings_values.h"

namespace vantrel {

// A window a command was chosen for, as its row showed it then. Copies: a menu or a question
// stays open while timers run, and a rebuild meanwhile frees the rows.
struct ChosenWindow {
  WindowHandle handle = 0;
  std::wstring title;
  std::wstring program;  // as the "Owner Process: " line names it
};

// The commands on one window, from the tool bars, the keys and the window menu.
enum class WindowCommand { Show, Hide, Highlight, Center, Close, EndProgram };

// What the controller asks of the windowed side.
class ControllerPort {
 public:
  virtual ~ControllerPort() = default;
  // The automatic refresh every `seconds`, or none.
  virtual void SetRefreshTimer(std::optional<int> seconds) = 0;
  // One refresh a moment from now, once a closing program has had time to close.
  virtual void RefreshSoon() = 0;
  // Typed characters are still queued: a rebuild now would be thrown away by the next one.
  virtual bool MoreTypingWaiting() const = 0;
  // Calls FlushFilterRebuild once the queue is empty.
  virtual void FlushWhenIdle() = 0;
  // The rectangle the highlight overlay frames, and showing the overlay.
  virtual void SetTarget(const Rect& target) = 0;
  virtual void ShowOverlay() = 0;
  // A Yes/No question whose default is No.
  virtual bool AskYesNo(const std::wstring& question) = 0;
  virtual void Inform(std::wstring_view text) = 0;
  virtual void ShowError(const std::wstring& text) = 0;
  struct FileChoice {
    std::wstring path;
    int filterIndex = 0;  // from 1, in the order CSV, JSON, text
  };
  // The save dialog of Save List As; empty when the user cancelled.
  virtual std::optional<FileChoice> AskListFile() = 0;
  // Starts the update check without waiting for it.
  virtual void CheckForUpdates() = 0;
  // The name to save a layout under, the offered one filled in; empty when the user cancelled.
  virtual std::optional<std::wstring> AskLayoutName(const std::wstring& offered) {
    (void)offered;
    return std::nullopt;
  }
  // The new name of a layout, the offered one filled in; empty when the user cancelled.
  virtual std::optional<std::wstring> AskNewLayoutName(const std::wstring& offered) {
    (void)offered;
    return std::nullopt;
  }
  // One call of AutoLayoutTick `delayMs` from now, or none.
  virtual void SetAutoLayoutTimer(std::optional<std::int64_t> delayMs) { (void)delayMs; }
  // One call of LayoutDpiTick `delayMs` from now.
  virtual void SetLayoutDpiTimer(int delayMs) { (void)delayMs; }
};

// How a view hears of changes. Each is called after the change, on the thread that made it.
class ControllerListener {
 public:
  virtual ~ControllerListener() = default;
  // The rows were rebuilt; the selection may have changed with them.
  virtual void RowsChanged() {}
  virtual void SelectionChanged() {}
  virtual void FilterTextChanged() {}
  virtual void StatusChanged() {}
  virtual void SettingsChanged() {}
  // A settings file that could not be read at the start was read later, and its values taken:
  // the views set their places, list mode, lock and details panel from them as at the start.
  virtual void SettingsFileTaken() {}
};

struct ControllerServices {
  WindowManager& windows;
  ProcessTable& processes;
  TextFileStore& files;
  const CaseMapping* caseMapping = nullptr;
  TextCompare compare;
  ProcessId ownProcess = 0;
  std::wstring settingsPath;
  // The layouts file beside the settings, the time a layout is taken (seconds since 1970 UTC)
  // and a steady clock in milliseconds for the automatic layouts.
  std::wstring layoutsPath = {};
  std::function<std::int64_t()> wallSeconds = {};
  std::function<std::int64_t()> steadyMs = {};
};

class ProgramController {
 public:
  explicit ProgramController(ControllerServices services);
  ProgramController(const ProgramController&) = delete;
  ProgramController& operator=(const ProgramController&) = delete;

  void SetPort(ControllerPort* port) { port_ = port; }
  void AddListener(ControllerListener* listener);
  void RemoveListener(ControllerListener* listener);

  // Makes the owner names one rebuild asks; by default one process list serves a rebuild.
  using OwnerNamesFactory = std::function<std::unique_ptr<OwnerProcessNames>()>;
  void SetOwnerNamesFactory(OwnerNamesFactory factory) { ownerNames_ = std::move(factory); }

  // --- The list
  const WindowListModel& Model() const { return model_; }
  const std::wstring& FilterText() const { return filter_; }
  int ListMode() const { return settings_.listType; }
  SearchOptions Options() const;
  // The status bar's text: the counts of the last rebuild, or what the last command said.
  const std::wstring& StatusText() const { return status_; }

  // A new filter text rebuilds the list, at once or, while more typing is queued, once it has
  // stopped. The same text again rebuilds nothing.
  void SetFilterText(std::wstring_view text);
  bool FilterRebuildWaiting() const { return rebuildWaiting_; }
  void FlushFilterRebuild();
  // A mode outside the three lists nothing, as the list-mode box without a choice does.
  void SetListMode(int mode);
  // Refresh, F5 and every show of the main window: the selection goes to the first row.
  void Refresh();
  // A rebuild for the filter text, whatever text the list was built for last.
  void RefreshFor(std::wstring_view filter);
  // A rebuild the user did not ask for (after a command, a layout restore, a change of DPI):
  // the selected window stays selected while it is listed; once it has gone no row is
  // selected, so a command given next never reaches a window the user did not pick.
  void RefreshKeepingSelection();
  // The automatic refresh, a rebuild the user did not ask for either.
  void TimerRefresh();

  void Select(WindowHandle window);
  void SelectIndex(std::size_t index);
  void Step(int direction);
  void ClearSelection();
  // The selected window of the list the filter text makes (a waiting rebuild runs first).
  std::optional<WindowHandle> SelectedWindow();
  std::wstring SelectedTitle() const;
  // The program is being called up: the window in the foreground until now is the one the user
  // used last. Read only for "best matches first".
  void NoteForeground();

  // --- Commands on the selected window; each does nothing without one.
  void ShowSelected() { RunOnSelected(WindowCommand::Show); }
  void HideSelected() { RunOnSelected(WindowCommand::Hide); }
  void CenterSelected() { RunOnSelected(WindowCommand::Center); }
  void HighlightSelected() { RunOnSelected(WindowCommand::Highlight); }
  void CloseSelected() { RunOnSelected(WindowCommand::Close); }
  void EndSelectedProgram() { RunOnSelected(WindowCommand::EndProgram); }
  void RunOnSelected(WindowCommand command);
  // The selected window, taken for a command that runs later (the window menu's).
  std::optional<ChosenWindow> ChooseSelected();
  // The command on the chosen window, whatever is selected now. A window that has gone is
  // said to be gone on the status bar, and nothing else is touched.
  void Run(WindowCommand command, const ChosenWindow& window);
  // File > Save List As...: the rows now listed, in the format the save dialog chose.
  void SaveListAs();
  // View > Bring Off-screen Windows Back.
  void BringBack();

  // --- Layouts
  // File > Save Layout...: asks for a name (the set-up's description offered) and, for a name
  // taken, whether to replace it.
  void SaveLayout();
  // Every layout, the most recently taken first, for the Restore Layout menus and the Layouts
  // page; after it, why the file could not be read (empty when it could).
  std::vector<layouts::LayoutEntry> LayoutEntries();
  const std::wstring& LayoutsReadProblem() const { return layouts_.ReadProblem(); }
  // Options > Layouts, on a layout as the page listed it. Delete asks first; Rename asks the new
  // name as Save Layout does (the same rule; a name that is taken is replaced only after Yes).
  // A layout saved again meanwhile by another hand is asked about anew. Each says what it did,
  // on the status bar too; nothing when the user cancelled.
  std::wstring DeleteLayout(const layouts::LayoutEntry& entry);
  std::wstring RenameLayout(const layouts::LayoutEntry& entry);
  void RestoreLayout(const layouts::LayoutId& id);
  bool CanUndoLayout() const { return layouts_.CanUndo(); }
  void UndoLayout();
  // The automatic layouts: a display change, something that may have moved a window, and the
  // timer's call.
  void DisplayChanged();
  void WindowMoved(WindowHandle window);
  void AutoLayoutTick();
  bool AutoLayoutsOn() const { return layouts_.Automatic(); }
  // The windows a restore put on a monitor of another DPI, placed again once they have taken it.
  void LayoutDpiTick();

  // --- Settings, loaded, applied and saved at their moments
  SettingsValues& Settings() { return settings_; }
  const SettingsValues& Settings() const { return settings_; }
  const IniFile& SettingsCopy() const { return file_.Copy(); }
  // Start: reads the file (once) and takes its values; the refresh timer and the update check
  // follow them. The message of an unreadable file is kept for TakeUnreadSettingsMessage.
  void LoadSettings(Size virtualScreen, int dpi);
  bool SettingsLoaded() const { return loaded_; }
  // Every later moment that reads the settings (a show of the main window, the options dialog
  // opening, each save) reads the file into the copy again, so keys another hand added
  // meanwhile are kept by the next save; the values of this run stay. Only while the run is on
  // the defaults because the file could not be read at the start, a file that can be read now
  // gives its values, as the start would have (SettingsFileTaken). Answers whether it did.
  bool ReadSettingsFile();
  std::optional<std::wstring> TakeUnreadSettingsMessage();
  // The options dialog opens: the file is read again, so the dialog shows its values.
  void OptionsOpening();
  // OK in the options dialog: the values it edited are taken and the file written. A file that
  // could not be read is read once more first; its values count, with the dialog's edits since
  // it opened over them, and only a file that still cannot be read is moved aside.
  void OptionsAccepted();
  void QuickSearchHidden();
  void Exiting();
  // Writes every setting; a failure is shown and the next save tries again.
  void SaveSettings(SaveMoment moment);

  // States of the views that the settings file keeps.
  void NoteLocked(bool on) { settings_.stayOnTop = on; }
  void NoteDetailsOpen(bool open) { settings_.additionalInfo = open; }
  void NoteMainBounds(const Rect& frame);
  void NoteSearchBoxPlace(Point place);

 private:
  void OpenSettingsFile();
  bool ReadSettingsFile(const SettingsValues* editsFrom);
  // The file's values become the run's; the edits since `editsFrom`, when given, stay over them.
  void TakeFileValues(const SettingsValues* editsFrom);
  void ApplyRefreshTimer();
  void ApplyAutoLayouts();
  void ArmAutoLayoutTimer();
  void ArmLayoutDpiTimer();
  // A name typed for a layout to be written under: how to write it (a layout of that name is
  // replaced only after Yes, and only as it was when asked), or nothing when the name is to
  // be asked again (it breaks the rule, said why, or the user answered No).
  struct NewName {
    layouts::Replace replace = layouts::Replace::NewOnly;
    std::int64_t seenTakenAt = 0;
  };
  std::optional<NewName> AcceptNewName(const std::wstring& name);
  std::int64_t NowMs() const;
  void Rebuild(bool keepSelection);
  void OrderForFilter(WindowList& list);
  void SetStatus(std::wstring text);
  void RunStoringRect(const ChosenWindow& window, WindowCommand command,
                      bool (*run)(WindowManager&, WindowHandle, Rect&));
  void Hide(const ChosenWindow& window);
  void Highlight(const ChosenWindow& window);
  void Close(const ChosenWindow& window);
  void EndProgram(const ChosenWindow& window);
  // Says why the command did nothing; a window that is gone leaves the list rebuilt without it.
  void SayCommandFailed(const ChosenWindow& window, WindowCommand command);
  void SayGone(const ChosenWindow& window, WindowCommand command);
  void SayInStatusBar(std::wstring text, bool refreshFirst);
  template <typename Call>
  void Tell(Call call) const;

  ControllerServices services_;
  ControllerPort* port_ = nullptr;
  std::vector<ControllerListener*> listeners_;
  OwnerNamesFactory ownerNames_;
  OwnerNameCache ownerNameCache_;  // owner names of running processes, from rebuild to rebuild
  WindowClassNames classNames_;    // the listed windows' classes, from rebuild to rebuild

  WindowListModel model_;
  RecencyBook recency_;  // which windows were used last, for equal matches
  std::wstring filter_;
  bool rebuildWaiting_ = false;
  std::wstring status_;
  Rect scratchTarget_;

  SettingsValues settings_;
  SettingsFile file_;
  layouts::LayoutBook layouts_;
  bool loaded_ = false;
  // The run's values are the defaults because the file could not be read at the start.
  bool onDefaults_ = false;
  Size virtualScreen_;
  int loadDpi_ = 96;
  std::optional<SettingsValues> optionsOpenedWith_;
  bool exited_ = false;
  std::optional<std::wstring> unreadMessage_;
};

}  // namespace vantrel
