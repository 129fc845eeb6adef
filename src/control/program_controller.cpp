/*
 * Carries out what the program's windows ask for, and holds the filter text, the settings, the
 * listed rows and the status text that those windows show. A change lands here first, and the
 * registered listeners are told once it is in place. Most requests end in Rebuild, which collects
 * the windows anew, or in SetStatus. Questions, timers and the overlay go through port_, which may
 * be null. Typing can leave a rebuild waiting, and the commands on the selected row run it before
 * they look at the selection.
 */
#include "control/program_controller.h"

#include <algorithm>
#include <utility>

#include "actions/offscreen_rescue.h"
#include "actions/window_commands.h"
#include "inventory/list_format.h"

namespace vantrel {
namespace {

// The list-mode box holds one of the three modes or none.
int ListModeOrNone(int mode) {
  // Anything outside the range turns into -1. SetListMode and both ways of taking values from the
  // file pass through here.
  return mode >= kListAll && mode <= kListOnlyHidden ? mode : -1;
}

}  // namespace

// The later members are built from services_, not from the parameter, which has been moved from by
// then; this needs services_ to be declared ahead of them. The clock is looked up at each call,
// and without one the time is 0.
ProgramController::ProgramController(ControllerServices services)
    : services_(std::move(services)),
      file_(services_.files, services_.settingsPath),
      layouts_(services_.windows, services_.processes, services_.files, services_.layoutsPath,
               [this] { return services_.wallSeconds ? services_.wallSeconds() : 0; }) {}

// A listener is held once, so adding it again does not make it hear a change twice. It is held as
// a bare pointer and must be removed before it is destroyed.
void ProgramController::AddListener(ControllerListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void ProgramController::RemoveListener(ControllerListener* listener) {
  std::erase(listeners_, listener);
}

template <typename Call>
void ProgramController::Tell(Call call) const {
  // A listener may come or go while it is told; each of those present now hears it once.
  const std::vector<ControllerListener*> listeners = listeners_;
  for (ControllerListener* listener : listeners) {
    // The loop runs over the copy, so changes to listeners_ cannot upset it. This second look is
    // for removals: if A, while being told, removes B, then B's pointer is not used any more.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
      call(*listener);
  }
}

SearchOptions ProgramController::Options() const {
  return SearchOptions{settings_.wordsAnyOrder, settings_.matchProgramName, settings_.ignoreCaseAll,
                       settings_.lettersInOrder};
}

// --- The list

void ProgramController::Rebuild(bool keepSelection) {
  // This rebuild reads filter_ as it stands, so it also covers one left waiting by typing; a later
  // flush then finds nothing to do.
  rebuildWaiting_ = false;
  // Without a supplied maker of owner names, one is built for this rebuild alone. The two members
  // passed to it by address outlive it and serve the next rebuild too.
  std::unique_ptr<OwnerProcessNames> owners =
      ownerNames_ ? ownerNames_()
                  : std::make_unique<PerRefreshOwnerNames>(services_.windows, services_.processes,
                                                           &ownerNameCache_, &classNames_);
  const WindowFilter matcher(filter_, Options(), services_.caseMapping);
  WindowList list =
      CollectWindowList(services_.windows, *owners, matcher, settings_.listType, services_.compare);
  // The order must be settled before the model takes the list, as the model's rows are what the
  // listeners show.
  OrderForFilter(list);
  model_.Rebuild(list, keepSelection);
  // Model and status are both new before anyone is told, so a listener may read either from its
  // first call. The model's text replaces whatever SetStatus put there, which is why methods with
  // something to say call SetStatus after the rebuild.
  status_ = model_.Status();
  Tell([](ControllerListener& l) { l.RowsChanged(); });
  Tell([](ControllerListener& l) { l.StatusChanged(); });
}

// With a filter text, "best matches first" orders the rows by how well they match and then by
// recency, and either of the two ranking options marks the letters that matched. Without a
// text, or with both off, the rows keep the list's own order.
void ProgramController::OrderForFilter(WindowList& list) {
  if (filter_.empty() || (!settings_.bestFirst && !settings_.lettersInOrder))
    return;
  const TitleRanker ranker(filter_, Options(), services_.caseMapping);
  // At least one ranking option is on here. Letters-in-order alone marks the matched letters and
  // moves no row; best-first ranks the rows whether or not the other is on.
  if (!settings_.bestFirst) {
    MarkMatches(list, ranker);
    return;
  }
  // The current z-order goes in first, because the ranking on the next line draws on recency_.
  recency_.Observe(list.zOrder);
  RankBestFirst(list, ranker, recency_);
}

// A rebuild can take longer than the gap between two typed characters: while more typing is
// queued it waits, and runs once for the last text.
void ProgramController::SetFilterText(std::wstring_view text) {
  if (text == filter_)
    return;
  // Set before the listeners hear of it: one that answers by setting the same text again stops at
  // the comparison above instead of starting another round.
  filter_ = std::wstring(text);
  Tell([](ControllerListener& l) { l.FilterTextChanged(); });
  if (port_ && port_->MoreTypingWaiting()) {
    // Say "abc" is typed quickly. "a" sets the flag and asks for one flush, "b" only replaces
    // filter_, and "c", with nothing queued behind it, rebuilds at once and clears the flag, so
    // the flush asked for earlier does nothing.
    if (!rebuildWaiting_) {
      rebuildWaiting_ = true;
      port_->FlushWhenIdle();
    }
    return;
  }
  Rebuild(false);
}

// Methods about to use the selection call this first; otherwise a command given right after typing
// would act on rows of the older text.
void ProgramController::FlushFilterRebuild() {
  if (rebuildWaiting_)
    Rebuild(false);
}

void ProgramController::SetListMode(int mode) {
  settings_.listType = ListModeOrNone(mode);
  Rebuild(false);
}

void ProgramController::Refresh() {
  Rebuild(false);
}

// Unlike SetFilterText, this rebuilds even when the text is the same, and does not wait for queued
// typing.
void ProgramController::RefreshFor(std::wstring_view filter) {
  if (filter != filter_) {
    filter_ = std::wstring(filter);
    Tell([](ControllerListener& l) { l.FilterTextChanged(); });
  }
  Rebuild(false);
}

void ProgramController::RefreshKeepingSelection() {
  Rebuild(true);
}

// The user's pick survives the timer: a command given just after a tick acts on the window
// the user chose, or, when that has gone, on none.
void ProgramController::TimerRefresh() {
  // A waiting rebuild belongs to a new filter text and drops the selection, so it runs on its own
  // before the one that keeps it.
  FlushFilterRebuild();
  Rebuild(true);
}

void ProgramController::Select(WindowHandle window) {
  if (model_.Select(window))
    Tell([](ControllerListener& l) { l.SelectionChanged(); });
}

void ProgramController::SelectIndex(std::size_t index) {
  if (model_.SelectIndex(index))
    Tell([](ControllerListener& l) { l.SelectionChanged(); });
}

void ProgramController::ClearSelection() {
  if (model_.ClearSelection())
    Tell([](ControllerListener& l) { l.SelectionChanged(); });
}

// Without a selection (its window went), either key starts at the first row, as a tree's own
// arrow keys do.
void ProgramController::Step(int direction) {
  FlushFilterRebuild();
  // The test for 0 matters only without a selection, where SelectIndex(0) would otherwise pick the
  // first row for a step that goes nowhere.
  const bool moved =
      model_.SelectedIndex() ? model_.Step(direction) : direction != 0 && model_.SelectIndex(0);
  if (moved)
    Tell([](ControllerListener& l) { l.SelectionChanged(); });
}

std::optional<WindowHandle> ProgramController::SelectedWindow() {
  FlushFilterRebuild();
  return model_.Selected();
}

// Reads the rows as they stand and flushes nothing, so while a rebuild waits the title comes from
// the rows still shown.
std::wstring ProgramController::SelectedTitle() const {
  const WindowRow* row = model_.SelectedRow();
  return row ? row->title : std::wstring();
}

void ProgramController::NoteForeground() {
  if (!settings_.bestFirst)
    return;
  const auto window = services_.windows.ForegroundWindow();
  // Windows of our own process are left out; turning to this program would otherwise count as
  // using a window.
  if (window && services_.windows.OwnerProcessId(*window) != services_.ownProcess)
    recency_.Used(*window);
}

void ProgramController::SetStatus(std::wstring text) {
  status_ = std::move(text);
  Tell([](ControllerListener& l) { l.StatusChanged(); });
}

// --- Commands

namespace {

// The command's name as the status bar gives it.
std::wstring_view CommandName(WindowCommand command) {
  switch (command) {
    case WindowCommand::Show:
      return L"Show";
    case WindowCommand::Hide:
      return L"Hide";
    case WindowCommand::Highlight:
      return L"Highlight";
    case WindowCommand::Center:
      return L"To Center";
    case WindowCommand::Close:
      return L"Close Window";
    case WindowCommand::EndProgram:
      return L"End Program";
  }
  return {};
}

}  // namespace

std::optional<ChosenWindow> ProgramController::ChooseSelected() {
  // The flush has to come before the row is fetched: a rebuild replaces the rows, and a pointer
  // taken earlier need not survive it.
  FlushFilterRebuild();
  const WindowRow* row = model_.SelectedRow();
  if (!row)
    return std::nullopt;
  return ChosenWindow{row->handle, row->title, row->program};
}

void ProgramController::RunOnSelected(WindowCommand command) {
  if (const auto window = ChooseSelected())
    Run(command, *window);
}

void ProgramController::Run(WindowCommand command, const ChosenWindow& window) {
  // The window may have closed since it was listed, so this is asked once for all commands. It can
  // still close between here and the command itself, which is why some commands report a gone
  // window of their own.
  if (!services_.windows.IsWindow(window.handle))
    return SayGone(window, command);
  switch (command) {
    case WindowCommand::Show:
      return RunStoringRect(window, command, ShowSelectedWindow);
    case WindowCommand::Hide:
      return Hide(window);
    case WindowCommand::Highlight:
      return Highlight(window);
    case WindowCommand::Center:
      return RunStoringRect(window, command, CenterSelectedWindow);
    case WindowCommand::Close:
      return Close(window);
    case WindowCommand::EndProgram:
      return EndProgram(window);
  }
}

// Show and To Center store the window's rectangle for the overlay before anything else.
void ProgramController::RunStoringRect(const ChosenWindow& window, WindowCommand command,
                                       bool (*run)(WindowManager&, WindowHandle, Rect&)) {
  // Starts from the last stored rectangle, so a run that fills nothing in leaves that one
  // standing. The result is stored and passed to the port even when the command fails.
  Rect target = scratchTarget_;
  const bool done = run(services_.windows, window.handle, target);
  scratchTarget_ = target;
  // Showing a window counts as using it for the best-first order; centring it does not.
  if (done && command == WindowCommand::Show)
    recency_.Used(window.handle);
  if (port_)
    port_->SetTarget(target);
  if (!done)
    SayCommandFailed(window, command);
}

void ProgramController::Hide(const ChosenWindow& window) {
  if (!HideSelectedWindow(services_.windows, window.handle))
    SayCommandFailed(window, WindowCommand::Hide);
}

void ProgramController::Highlight(const ChosenWindow& window) {
  const auto place = services_.windows.WindowRect(window.handle);
  // A window whose rectangle cannot be had is treated as gone, and the overlay is left alone.
  if (!place)
    return SayGone(window, WindowCommand::Highlight);
  scratchTarget_ = *place;
  if (port_) {
    // The target goes first, so the overlay does not appear at the place of an earlier window.
    port_->SetTarget(scratchTarget_);
    port_->ShowOverlay();
  }
}

void ProgramController::Close(const ChosenWindow& window) {
  switch (CloseSelectedWindow(services_.windows, window.handle, services_.ownProcess)) {
    case CloseOutcome::Hidden:
    case CloseOutcome::Posted:
      // A posted close is carried out later by the window's own program, so the window can still
      // be there now; a rebuild at this point would list it again.
      if (port_)
        port_->RefreshSoon();
      break;
    case CloseOutcome::Gone:
      SayGone(window, WindowCommand::Close);
      break;
    case CloseOutcome::Refused:
      SayCommandFailed(window, WindowCommand::Close);
      break;
  }
}

void ProgramController::EndProgram(const ChosenWindow& window) {
  if (!port_)
    return;
  // These calls use port_ unchecked, relying on the test at the top. They hold this and are meant
  // for the one call below.
  const EndProgramDialogs dialogs{
      [this](const std::wstring& question) { return port_->AskYesNo(question); },
      [this](std::wstring_view text) { port_->Inform(text); },
      [this](const std::wstring& text) { port_->ShowError(text); }};
  switch (::vantrel::EndSelectedProgram(services_.windows, services_.processes, window.handle,
                                        services_.ownProcess, FileNamePart(window.program),
                                        window.title, dialogs)) {
    case EndOutcome::Ended:
      port_->RefreshSoon();
      break;
    case EndOutcome::Gone:
      SayGone(window, WindowCommand::EndProgram);
      break;
    // The remaining outcomes leave both the list and the status text as they were.
    default:
      break;
  }
}

void ProgramController::SaveListAs() {
  if (!port_)
    return;
  const auto choice = port_->AskListFile();
  if (!choice)
    return;
  // Flushed after the dialog, not before it, so the file gets the rows for the filter text as it
  // stands once the user has chosen.
  FlushFilterRebuild();
  // Path and format are settled together here; from now on the target's path counts, not the one
  // the dialog gave.
  const SaveTarget target = ChooseSaveTarget(choice->path, choice->filterIndex);
  const std::vector<WindowRecord> records = model_.Records(services_.windows);
  const std::string bytes = ListFileBytes(FormatWindowList(records, target.format), target.format);
  // Replace returns a reason only when writing failed, so a successful save shows nothing.
  if (const auto reason = services_.files.Replace(target.path, bytes))
    port_->ShowError(L"Cannot write the file \"" + target.path + L"\". " + *reason);
}

void ProgramController::BringBack() {
  const std::vector<RescueMove> moves = PlanRescue(services_.windows);
  const std::vector<RescueMove> refused = CarryOutRescue(services_.windows, moves);
  RefreshKeepingSelection();
  // There are three endings: nothing to move, some windows refused, or all moved. In the last case
  // the status set by the rebuild stays.
  if (moves.empty()) {
    SetStatus(L"No window is off-screen.");
  } else if (!refused.empty()) {
    // The reason is the last refusal's, the one the window manager still holds.
    const RescueMove& last = refused.back();
    std::wstring text =
        FailedCommandText(services_.windows, last.handle, L"Bring Back", last.title);
    // The count includes the window already named: with three refusals the text describes the last
    // one and adds "3 windows stayed where they were."
    if (refused.size() > 1)
      text += L" " + std::to_wstring(refused.size()) + L" windows stayed where they were.";
    SetStatus(std::move(text));
  }
}

void ProgramController::SayCommandFailed(const ChosenWindow& window, WindowCommand command) {
  std::wstring text =
      FailedCommandText(services_.windows, window.handle, CommandName(command), window.title);
  // The window is looked up once more because a command can also fail through the window closing
  // meanwhile. In that case the list is refreshed and its row goes.
  SayInStatusBar(std::move(text), !services_.windows.IsWindow(window.handle));
}

void ProgramController::SayGone(const ChosenWindow& window, WindowCommand command) {
  SayInStatusBar(command == WindowCommand::EndProgram
                     ? EndProgramGoneText(window.title)
                     : GoneText(CommandName(command), window.title),
                 true);
}

// A refusal changes nothing, so the list stays; a gone window's row goes.
void ProgramController::SayInStatusBar(std::wstring text, bool refreshFirst) {
  if (refreshFirst)
    RefreshKeepingSelection();
  SetStatus(std::move(text));
}

// --- Layouts

std::optional<ProgramController::NewName> ProgramController::AcceptNewName(
    const std::wstring& name) {
  // Uses port_ unchecked, as SaveLayout and RenameLayout have tested it. No value means the caller
  // should ask for a name again; a default NewName means the name is free.
  if (const auto problem = layouts::NameProblem(name)) {
    port_->ShowError(*problem);
    return std::nullopt;
  }
  const auto old = layouts_.Find(name);
  if (!old)
    return NewName{};
  if (!port_->AskYesNo(L"A layout named \"" + name + L"\" exists already. Replace it?"))
    return std::nullopt;
  // The time stamp says which layout the user agreed to replace. If the stored one carries another
  // by the time of saving, the save can report a conflict instead of overwriting it.
  return NewName{layouts::Replace::Seen, old->takenAt};
}

void ProgramController::SaveLayout() {
  if (!port_)
    return;
  std::wstring offered = layouts_.CurrentSetupDescription();
  // The loop ends when the user cancels or a save has an outcome to report. An unfit name, a "no"
  // to replacing and a conflict all lead back to the question, with the last typed name offered
  // for editing.
  for (;;) {
    const auto name = port_->AskLayoutName(offered);
    if (!name)
      return;
    offered = *name;
    const auto accepted = AcceptNewName(*name);
    if (!accepted)
      continue;
    const layouts::SaveOutcome outcome =
        layouts_.Save(*name, accepted->replace, accepted->seenTakenAt);
    if (!outcome.notice.empty())
      port_->Inform(outcome.notice);
    // Saved again meanwhile by another hand: the question is asked anew.
    if (outcome.conflict)
      continue;
    // A refusal by the system gets an error box as well as the status bar; other outcomes are told
    // in the status bar alone.
    if (outcome.systemRefused)
      port_->ShowError(outcome.message);
    SetStatus(outcome.message);
    return;
  }
}

std::vector<layouts::LayoutEntry> ProgramController::LayoutEntries() {
  std::vector<layouts::LayoutEntry> entries = layouts_.Entries();
  // A problem with reading is told in the status bar, and the entries are returned all the same.
  if (!layouts_.ReadProblem().empty())
    SetStatus(layouts_.ReadProblem());
  return entries;
}

// Returns the message that was put in the status bar, or an empty string when the user said no or
// there is no port to ask through.
std::wstring ProgramController::DeleteLayout(const layouts::LayoutEntry& listed) {
  if (!port_)
    return {};
  layouts::LayoutEntry entry = listed;
  std::wstring question =
      entry.automatic
          ? L"Delete the automatic layout of the display set-up \"" + entry.description + L"\"?"
          : L"Delete the layout \"" + entry.name + L"\"?";
  for (;;) {
    if (!port_->AskYesNo(question))
      return {};
    // The time stamp goes along with the id so that the layout deleted is the one the user was
    // asked about.
    const layouts::DeleteOutcome outcome = layouts_.Delete(entry.id, entry.takenAt);
    if (!outcome.notice.empty())
      port_->Inform(outcome.notice);
    if (outcome.conflict) {
      // If the layout is still there, the question is put again about the newer one, whose time
      // stamp the next attempt uses. If it has gone, the outcome's own message is reported.
      if (const auto now = layouts_.Find(entry.name)) {
        entry = *now;
        question = L"The layout \"" + entry.name + L"\" was saved again meanwhile. Delete it?";
        continue;
      }
    }
    if (outcome.systemRefused)
      port_->ShowError(outcome.message);
    SetStatus(outcome.message);
    return outcome.message;
  }
}

std::wstring ProgramController::RenameLayout(const layouts::LayoutEntry& listed) {
  if (!port_ || listed.automatic)
    return {};
  layouts::LayoutEntry entry = listed;
  std::wstring offered = entry.name;
  for (;;) {
    const auto name = port_->AskNewLayoutName(offered);
    // The layout's own name counts as cancelling. Without this test AcceptNewName would find the
    // layout itself and ask whether to replace it.
    if (!name || layouts::SameName(*name, entry.name))
      return {};
    offered = *name;
    const auto accepted = AcceptNewName(*name);
    if (!accepted)
      continue;
    // Two time stamps are sent: the first stands for the layout being renamed, the second for the
    // one under the new name that the user agreed to replace.
    const layouts::RenameOutcome outcome =
        layouts_.Rename(entry.name, entry.takenAt, *name, accepted->replace, accepted->seenTakenAt);
    if (!outcome.notice.empty())
      port_->Inform(outcome.notice);
    // Saved again meanwhile by another hand, the layout or the one of the new name: the
    // questions are asked anew, about the layouts as they are now.
    if (outcome.changedMeanwhile) {
      // The next turn works with the fresh entry but still offers the name typed last, as offered
      // is not reset.
      if (const auto now = layouts_.Find(entry.name)) {
        entry = *now;
        continue;
      }
    }
    if (outcome.conflict)
      continue;
    if (outcome.systemRefused)
      port_->ShowError(outcome.message);
    SetStatus(outcome.message);
    return outcome.message;
  }
}

// The windows moved: the list shows them where they are now.
void ProgramController::RestoreLayout(const layouts::LayoutId& id) {
  const layouts::RestoreOutcome outcome = layouts_.Restore(id);
  ArmLayoutDpiTimer();
  RefreshKeepingSelection();
  // When no layout has this id, the problem text is shown in place of a result. The list has been
  // refreshed in either case, and before the status is set.
  SetStatus(outcome.found ? outcome.result.status : outcome.problem);
}

void ProgramController::UndoLayout() {
  if (!layouts_.CanUndo())
    return;
  const layouts::RestoreResult result = layouts_.Undo();
  ArmLayoutDpiTimer();
  RefreshKeepingSelection();
  SetStatus(result.status);
}

std::int64_t ProgramController::NowMs() const {
  // The automatic layouts' waits are measured on this clock, apart from the wall clock handed to
  // layouts_ at construction. Without a clock the time stays at 0.
  return services_.steadyMs ? services_.steadyMs() : 0;
}

void ProgramController::ApplyAutoLayouts() {
  // This runs at loading and after each accepted options dialog; the comparison passes on real
  // changes of the setting only.
  if (settings_.autoLayouts != layouts_.Automatic())
    layouts_.SetAutomatic(settings_.autoLayouts, NowMs());
  ArmAutoLayoutTimer();
}

void ProgramController::ArmAutoLayoutTimer() {
  if (!port_)
    return;
  const auto deadline = layouts_.NextAutomaticDeadline();
  // The port takes a wait, not a point in time: a deadline of 5000 at 4200 gives 800 ms, and one
  // of 4000, already past, gives 0 instead of a negative number. Without a deadline it gets no
  // value.
  port_->SetAutoLayoutTimer(
      deadline ? std::optional<std::int64_t>(std::max<std::int64_t>(*deadline - NowMs(), 0))
               : std::nullopt);
}

void ProgramController::ArmLayoutDpiTimer() {
  if (port_ && layouts_.DpiFollowUpsWaiting())
    port_->SetLayoutDpiTimer(layouts::kDpiFollowUpIntervalMs);
}

// Each tick does one round and asks for another only while follow-ups are waiting, so the series
// ends by itself.
void ProgramController::LayoutDpiTick() {
  layouts_.FollowUpDpi();
  ArmLayoutDpiTimer();
}

void ProgramController::DisplayChanged() {
  if (!layouts_.Automatic())
    return;
  layouts_.DisplayChanged(NowMs());
  ArmAutoLayoutTimer();
}

void ProgramController::WindowMoved(WindowHandle window) {
  // With automatic layouts off, layouts_ does not hear of the move; with them on, the timer is set
  // again only when it answers true.
  if (layouts_.Automatic() && layouts_.WindowMoved(window, NowMs()))
    ArmAutoLayoutTimer();
}

void ProgramController::AutoLayoutTick() {
  const auto restored = layouts_.AutomaticTick(NowMs());
  // Both timers are looked at whether or not anything was restored, since the tick has used up its
  // deadline and a restore may leave DPI follow-ups behind. The list and the status change only
  // after a restore.
  ArmAutoLayoutTimer();
  ArmLayoutDpiTimer();
  if (restored) {
    RefreshKeepingSelection();
    SetStatus(restored->status);
  }
}

// --- Settings

void ProgramController::OpenSettingsFile() {
  if (auto message = file_.Open())
    unreadMessage_ = std::move(*message);
}

std::optional<std::wstring> ProgramController::TakeUnreadSettingsMessage() {
  // Taking the message empties the slot, so the user is told of an unreadable file once for each
  // time it was noted.
  return std::exchange(unreadMessage_, std::nullopt);
}

void ProgramController::LoadSettings(Size virtualScreen, int dpi) {
  OpenSettingsFile();
  // Screen and DPI are kept because the file may become readable only later; TakeFileValues then
  // reads it with the same figures as the start.
  virtualScreen_ = virtualScreen;
  loadDpi_ = dpi;
  settings_ = ReadSettings(file_.Copy(), virtualScreen);
  ScaleDefaultMainSize(file_.Copy(), dpi, settings_);
  settings_.listType = ListModeOrNone(settings_.listType);
  loaded_ = true;
  // True while settings_ holds defaults in place of the file's values. ReadSettingsFile looks at
  // it to decide whether the file may still be taken.
  onDefaults_ = file_.Unread();
  ApplyRefreshTimer();
  ApplyAutoLayouts();
  Tell([](ControllerListener& l) { l.SettingsChanged(); });
  if (settings_.checkForUpdates && port_)
    port_->CheckForUpdates();
}

bool ProgramController::ReadSettingsFile() {
  return ReadSettingsFile(nullptr);
}

bool ProgramController::ReadSettingsFile(const SettingsValues* editsFrom) {
  OpenSettingsFile();
  // A file already taken is not taken again, which would undo changes made since. True is returned
  // only when the program ran on defaults and the file has now been read.
  if (!onDefaults_ || file_.Unread())
    return false;
  TakeFileValues(editsFrom);
  return true;
}

// What the start would have done with the file, but the update check, which has run already.
void ProgramController::TakeFileValues(const SettingsValues* editsFrom) {
  SettingsValues taken = ReadSettings(file_.Copy(), virtualScreen_);
  ScaleDefaultMainSize(file_.Copy(), loadDpi_, taken);
  // Three states meet here: the settings as the dialog opened, as they are now with the user's
  // edits, and as the file has them. This must happen before settings_ is overwritten below, or
  // the edits would be lost.
  if (editsFrom)
    CarryEdits(*editsFrom, settings_, taken);
  taken.listType = ListModeOrNone(taken.listType);
  settings_ = taken;
  onDefaults_ = false;
  ApplyRefreshTimer();
  ApplyAutoLayouts();
  Tell([](ControllerListener& l) { l.SettingsChanged(); });
  Tell([](ControllerListener& l) { l.SettingsFileTaken(); });
  // The list mode and the search options may be others now.
  Rebuild(true);
}

void ProgramController::OptionsOpening() {
  ReadSettingsFile();
  // Taken after the read above, so that values just fetched from the file do not later pass for
  // the user's edits.
  optionsOpenedWith_ = settings_;
}

void ProgramController::ApplyRefreshTimer() {
  if (!port_)
    return;
  // The clamped time goes to the timer and is not written back here. With automatic refresh off,
  // the port gets no value.
  port_->SetRefreshTimer(settings_.autoRefresh
                             ? std::optional<int>(ClampRefreshTime(settings_.refreshTime))
                             : std::nullopt);
}

void ProgramController::OptionsAccepted() {
  // The save comes before the snapshot is dropped, because SaveSettings needs it to tell the
  // user's edits from the file's values.
  SaveSettings(SaveMoment::OptionsOk);
  optionsOpenedWith_.reset();
  ApplyAutoLayouts();
  Tell([](ControllerListener& l) { l.SettingsChanged(); });
}

// The box is hidden once more when the windows are destroyed after the exit's save; that is
// no moment of its own.
void ProgramController::QuickSearchHidden() {
  if (!exited_)
    SaveSettings(SaveMoment::QuickSearchHide);
}

void ProgramController::Exiting() {
  // Set before the save, so that a quick search box hidden from here on saves nothing.
  exited_ = true;
  SaveSettings(SaveMoment::Exit);
}

// A file that could not be read is read once more first: one let go meanwhile is written as
// usual, never over with values that were not its own.
void ProgramController::SaveSettings(SaveMoment moment) {
  if (!file_.Opened() || file_.Unread()) {
    // Edits are carried over only for the dialog's OK. At other moments a file that has become
    // readable simply replaces the defaults in settings_.
    const bool fromDialog = moment == SaveMoment::OptionsOk && optionsOpenedWith_;
    ReadSettingsFile(fromDialog ? &*optionsOpenedWith_ : nullptr);
    if (auto message = TakeUnreadSettingsMessage(); message && port_)
      port_->ShowError(*message);
  }
  // Comes after the possible read, so the timer follows the final values; a refresh time changed
  // in the options dialog also takes effect here.
  ApplyRefreshTimer();
  if (const auto message = file_.Save(settings_, moment); message && port_)
    port_->ShowError(*message);
}

// Only settings_ changes here; the file gets the new bounds at the next save. A frame from 100 to
// 500 across is kept as x 100 and width 400.
void ProgramController::NoteMainBounds(const Rect& frame) {
  settings_.mainX = frame.left;
  settings_.mainY = frame.top;
  settings_.mainWidth = frame.Width();
  settings_.mainHeight = frame.Height();
}

void ProgramController::NoteSearchBoxPlace(Point place) {
  settings_.searchX = place.x;
  settings_.searchY = place.y;
}

}  // namespace vantrel
