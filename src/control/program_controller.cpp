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
  return mode >= kListAll && mode <= kListOnlyHidden ? mode : -1;
}

}  // namespace

ProgramController::ProgramController(ControllerServices services)
    : services_(std::move(services)),
      file_(services_.files, services_.settingsPath),
      layouts_(services_.windows, services_.processes, services_.files, services_.layoutsPath,
               [this] { return services_.wallSeconds ? services_.wallSeconds() : 0; }) {}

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
  rebuildWaiting_ = false;
  std::unique_ptr<OwnerProcessNames> owners =
      ownerNames_ ? ownerNames_()
                  : std::make_unique<PerRefreshOwnerNames>(services_.windows, services_.processes,
                                                           &ownerNameCache_);
  const WindowFilter matcher(filter_, Options(), services_.caseMapping);
  WindowList list =
      CollectWindowList(services_.windows, *owners, matcher, settings_.listType, services_.compare);
  OrderForFilter(list);
  model_.Rebuild(list, keepSelection);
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
  if (!settings_.bestFirst) {
    MarkMatches(list, ranker);
    return;
  }
  recency_.Observe(list.zOrder);
  RankBestFirst(list, ranker, recency_);
}

// A rebuild can take longer than the gap between two typed characters: while more typing is
// queued it waits, and runs once for the last text.
void ProgramController::SetFilterText(std::wstring_view text) {
  if (text == filter_)
    return;
  filter_ = std::wstring(text);
  Tell([](ControllerListener& l) { l.FilterTextChanged(); });
  if (port_ && port_->MoreTypingWaiting()) {
    if (!rebuildWaiting_) {
      rebuildWaiting_ = true;
      port_->FlushWhenIdle();
    }
    return;
  }
  Rebuild(false);
}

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

void ProgramController::RefreshFor(std::wstring_view filter) {
  if (filter != filter_) {
    filter_ = std::wstring(filter);
    Tell([](ControllerListener& l) { l.FilterTextChanged(); });
  }
  Rebuild(false);
}

// The user's pick survives the timer: a command given just after a tick acts on the window
// the user chose.
void ProgramController::TimerRefresh() {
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

void ProgramController::Step(int direction) {
  FlushFilterRebuild();
  if (model_.Step(direction))
    Tell([](ControllerListener& l) { l.SelectionChanged(); });
}

std::optional<WindowHandle> ProgramController::SelectedWindow() {
  FlushFilterRebuild();
  return model_.Selected();
}

std::wstring ProgramController::SelectedTitle() const {
  const WindowRow* row = model_.SelectedRow();
  return row ? row->title : std::wstring();
}

void ProgramController::NoteForeground() {
  if (!settings_.bestFirst)
    return;
  const auto window = services_.windows.ForegroundWindow();
  if (window && services_.windows.OwnerProcessId(*window) != services_.ownProcess)
    recency_.Used(*window);
}

void ProgramController::SetStatus(std::wstring text) {
  status_ = std::move(text);
  Tell([](ControllerListener& l) { l.StatusChanged(); });
}

// --- Commands

void ProgramController::ShowSelected() {
  if (const auto window = SelectedWindow()) {
    Rect target = scratchTarget_;
    const bool shown = ShowSelectedWindow(services_.windows, *window, target);
    scratchTarget_ = target;
    if (shown)
      recency_.Used(*window);
    if (port_)
      port_->SetTarget(target);
    if (!shown)
      SayCommandFailed(*window, L"Show");
  }
}

void ProgramController::HideSelected() {
  if (const auto window = SelectedWindow()) {
    if (!HideSelectedWindow(services_.windows, *window))
      SayCommandFailed(*window, L"Hide");
  }
}

void ProgramController::CenterSelected() {
  if (const auto window = SelectedWindow()) {
    Rect target = scratchTarget_;
    const bool moved = CenterSelectedWindow(services_.windows, *window, target);
    scratchTarget_ = target;
    if (port_)
      port_->SetTarget(target);
    if (!moved)
      SayCommandFailed(*window, L"To Center");
  }
}

void ProgramController::HighlightSelected() {
  const auto window = SelectedWindow();
  if (!window)
    return;
  StoreWindowRect(services_.windows, *window, scratchTarget_);
  if (port_) {
    port_->SetTarget(scratchTarget_);
    port_->ShowOverlay();
  }
}

void ProgramController::CloseSelected() {
  const auto window = SelectedWindow();
  if (!window)
    return;
  switch (CloseSelectedWindow(services_.windows, *window, services_.ownProcess)) {
    case CloseOutcome::Hidden:
    case CloseOutcome::Posted:
      if (port_)
        port_->RefreshSoon();
      break;
    case CloseOutcome::Gone:
      SayInStatusBar(GoneText(L"Close Window", SelectedTitle()), true);
      break;
    case CloseOutcome::Refused:
      SayCommandFailed(*window, L"Close Window");
      break;
  }
}

void ProgramController::EndSelectedProgram() {
  const auto window = SelectedWindow();
  if (!window || !port_)
    return;
  const WindowRow& row = *model_.SelectedRow();
  const std::wstring title = row.title;
  const EndProgramDialogs dialogs{
      [this](const std::wstring& question) { return port_->AskYesNo(question); },
      [this](std::wstring_view text) { port_->Inform(text); },
      [this](const std::wstring& text) { port_->ShowError(text); }};
  switch (::vantrel::EndSelectedProgram(services_.windows, services_.processes, *window,
                                        services_.ownProcess, FileNamePart(row.program), title,
                                        dialogs)) {
    case EndOutcome::Ended:
      port_->RefreshSoon();
      break;
    case EndOutcome::Gone:
      SayInStatusBar(EndProgramGoneText(title), true);
      break;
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
  FlushFilterRebuild();
  const SaveTarget target = ChooseSaveTarget(choice->path, choice->filterIndex);
  const std::vector<WindowRecord> records = model_.Records(services_.windows);
  const std::string bytes = ListFileBytes(FormatWindowList(records, target.format), target.format);
  if (const auto reason = services_.files.Replace(target.path, bytes))
    port_->ShowError(L"Cannot write the file \"" + target.path + L"\". " + *reason);
}

void ProgramController::BringBack() {
  const std::vector<RescueMove> moves = PlanRescue(services_.windows);
  const std::vector<RescueMove> refused = CarryOutRescue(services_.windows, moves);
  Refresh();
  if (moves.empty()) {
    SetStatus(L"No window is off-screen.");
  } else if (!refused.empty()) {
    // The reason is the last refusal's, the one the window manager still holds.
    const RescueMove& last = refused.back();
    std::wstring text = FailedCommandText(services_.windows, last.handle, L"Bring Back", last.title);
    if (refused.size() > 1)
      text += L" " + std::to_wstring(refused.size()) + L" windows stayed where they were.";
    SetStatus(std::move(text));
  }
}

void ProgramController::SayCommandFailed(WindowHandle window, std::wstring_view command) {
  std::wstring text = FailedCommandText(services_.windows, window, command, SelectedTitle());
  SayInStatusBar(std::move(text), !services_.windows.IsWindow(window));
}

// A refusal changes nothing, so the list stays; a gone window's row goes.
void ProgramController::SayInStatusBar(std::wstring text, bool refreshFirst) {
  if (refreshFirst)
    Refresh();
  SetStatus(std::move(text));
}

// --- Layouts

void ProgramController::SaveLayout() {
  if (!port_)
    return;
  std::wstring offered = layouts_.CurrentSetupDescription();
  for (;;) {
    const auto name = port_->AskLayoutName(offered);
    if (!name)
      return;
    offered = *name;
    if (const auto problem = layouts::NameProblem(*name)) {
      port_->ShowError(*problem);
      continue;
    }
    layouts::Replace replace = layouts::Replace::NewOnly;
    std::int64_t seen = 0;
    if (const auto old = layouts_.Find(*name)) {
      if (!port_->AskYesNo(L"A layout named \"" + *name + L"\" exists already. Replace it?"))
        continue;
      replace = layouts::Replace::Seen;
      seen = old->takenAt;
    }
    const layouts::SaveOutcome outcome = layouts_.Save(*name, replace, seen);
    if (!outcome.notice.empty())
      port_->Inform(outcome.notice);
    // Saved again meanwhile by another hand: the question is asked anew.
    if (outcome.conflict)
      continue;
    if (outcome.systemRefused)
      port_->ShowError(outcome.message);
    SetStatus(outcome.message);
    return;
  }
}

std::vector<layouts::LayoutEntry> ProgramController::LayoutEntries() {
  std::vector<layouts::LayoutEntry> entries = layouts_.Entries();
  if (!layouts_.ReadProblem().empty())
    SetStatus(layouts_.ReadProblem());
  return entries;
}

// The windows moved: the list shows them where they are now.
void ProgramController::RestoreLayout(const layouts::LayoutId& id) {
  const layouts::RestoreOutcome outcome = layouts_.Restore(id);
  Refresh();
  SetStatus(outcome.found ? outcome.result.status : outcome.problem);
}

void ProgramController::UndoLayout() {
  if (!layouts_.CanUndo())
    return;
  const layouts::RestoreResult result = layouts_.Undo();
  Refresh();
  SetStatus(result.status);
}

std::int64_t ProgramController::NowMs() const {
  return services_.steadyMs ? services_.steadyMs() : 0;
}

void ProgramController::ApplyAutoLayouts() {
  if (settings_.autoLayouts != layouts_.Automatic())
    layouts_.SetAutomatic(settings_.autoLayouts, NowMs());
  ArmAutoLayoutTimer();
}

void ProgramController::ArmAutoLayoutTimer() {
  if (!port_)
    return;
  const auto deadline = layouts_.NextAutomaticDeadline();
  port_->SetAutoLayoutTimer(deadline ? std::optional<std::int64_t>(
                                           std::max<std::int64_t>(*deadline - NowMs(), 0))
                                     : std::nullopt);
}

void ProgramController::DisplayChanged() {
  if (!layouts_.Automatic())
    return;
  layouts_.DisplayChanged(NowMs());
  ArmAutoLayoutTimer();
}

void ProgramController::WindowsMoved() {
  if (!layouts_.Automatic())
    return;
  layouts_.WindowsMoved(NowMs());
  ArmAutoLayoutTimer();
}

void ProgramController::AutoLayoutTick() {
  const auto restored = layouts_.AutomaticTick(NowMs());
  ArmAutoLayoutTimer();
  if (restored) {
    Refresh();
    SetStatus(restored->status);
  }
}

// --- Settings

void ProgramController::OpenSettingsFile() {
  if (auto message = file_.Open())
    unreadMessage_ = std::move(*message);
}

std::optional<std::wstring> ProgramController::TakeUnreadSettingsMessage() {
  return std::exchange(unreadMessage_, std::nullopt);
}

void ProgramController::LoadSettings(Size virtualScreen, int dpi) {
  OpenSettingsFile();
  settings_ = ReadSettings(file_.Copy(), virtualScreen);
  ScaleDefaultMainSize(file_.Copy(), dpi, settings_);
  settings_.listType = ListModeOrNone(settings_.listType);
  loaded_ = true;
  ApplyRefreshTimer();
  ApplyAutoLayouts();
  Tell([](ControllerListener& l) { l.SettingsChanged(); });
  if (settings_.checkForUpdates && port_)
    port_->CheckForUpdates();
}

void ProgramController::ApplyRefreshTimer() {
  if (!port_)
    return;
  port_->SetRefreshTimer(settings_.autoRefresh
                             ? std::optional<int>(ClampRefreshTime(settings_.refreshTime))
                             : std::nullopt);
}

void ProgramController::OptionsAccepted() {
  SaveSettings(SaveMoment::OptionsOk);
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
  exited_ = true;
  SaveSettings(SaveMoment::Exit);
}

void ProgramController::SaveSettings(SaveMoment moment) {
  if (!file_.Opened()) {
    OpenSettingsFile();
    if (auto message = TakeUnreadSettingsMessage(); message && port_)
      port_->ShowError(*message);
  }
  ApplyRefreshTimer();
  if (const auto message = file_.Save(settings_, moment); message && port_)
    port_->ShowError(*message);
}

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
