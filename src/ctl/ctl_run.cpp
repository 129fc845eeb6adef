/*
 * Carries out a parsed request against the services it is given and answers with an Outcome: an
 * exit code, text for standard output and text for standard error. RunWords parses the words and
 * hands the request to Run, which lists windows itself and passes the other work to
 * RunWindowCommand, RunRescue and RunLayout. The commands print nothing themselves; Deliver writes
 * a finished Outcome to the two streams and may still change the exit code when the output cannot
 * be written. Search options and ranking come from the settings file, with the defaults in its
 * place when it cannot be read.
 */
#include "ctl/ctl_run.h"

#include <algorithm>
#include <map>

#include "actions/offscreen_rescue.h"
#include "actions/window_commands.h"
#include "inventory/list_format.h"
#include "inventory/window_program.h"
#include "inventory/window_rank.h"
#include "inventory/window_records.h"
#include "inventory/window_recency.h"
#include "layouts/layout_book.h"
#include "settings/settings_file.h"
#include "settings/update_check.h"

namespace vantrel::ctl {
namespace {

constexpr std::wstring_view kNewLine = L"\r\n";

// A window found for a command, with its title as read during the search; the list of several
// matches is printed from these copies.
struct Match {
  WindowHandle handle = 0;
  std::wstring title;
};

// Unlike the parser's function of the same name, this one neither cuts the text nor replaces
// characters in it.
std::wstring Quoted(std::wstring_view text) {
  return L"\"" + std::wstring(text) + L"\"";
}

// The word for the refusal message. Only the window commands have one, the same five that Apply
// carries out.
std::wstring Verb(Command command) {
  switch (command) {
    case Command::Show:
      return L"show";
    case Command::Hide:
      return L"hide";
    case Command::Center:
      return L"center";
    case Command::Highlight:
      return L"highlight";
    case Command::Close:
      return L"close";
    default:
      return L"";
  }
}

// The windows the request names: the handle's window, or every titled top-level window whose
// title holds the text, hidden ones included.
std::vector<Match> FindTargets(const Request& request, const Services& services) {
  const WindowManager& windows = services.windows;
  std::vector<Match> matches;
  if (request.handle) {
    // The exclusions below do not apply to a handle: naming a window outright reaches it even in
    // the caller's own terminal. A handle whose window has gone gives an empty result, which is
    // reported as no match.
    if (windows.IsWindow(*request.handle))
      matches.push_back({*request.handle, windows.WindowTitle(*request.handle)});
    return matches;
  }
  const auto& shunned = services.excludedProcesses;
  for (WindowHandle handle : windows.EnumerateWindows()) {
    if (std::find(services.excluded.begin(), services.excluded.end(), handle) !=
        services.excluded.end()) {
      continue;
    }
    // The owner is asked for only when there are processes to leave out, which spares a call per
    // window otherwise.
    if (!shunned.empty() && std::find(shunned.begin(), shunned.end(),
                                      windows.OwnerProcessId(handle)) != shunned.end()) {
      continue;
    }
    std::wstring title = windows.WindowTitle(handle);
    // Untitled windows are passed over. Reading the title unchecked rests on ParseArguments, which
    // lets no window command through without a handle or a title.
    if (!title.empty() && MatchesFilter(title, *request.title))
      matches.push_back({handle, std::move(title)});
  }
  return matches;
}

// Whether the system took the command; the window's rectangle for a highlight.
bool Apply(Command command, Services& services, WindowHandle window) {
  WindowManager& windows = services.windows;
  // Show and center take a rectangle argument; what it holds afterwards is not used here.
  Rect rect;
  switch (command) {
    case Command::Show:
      return ShowSelectedWindow(windows, window, rect);
    case Command::Hide:
      return HideSelectedWindow(windows, window);
    case Command::Center:
      return CenterSelectedWindow(windows, window, rect);
    case Command::Close:
      // A ghost is the system's stand-in: the close is for the hung window behind it.
      return windows.PostClose(CommandTarget(windows, window));
    case Command::Highlight: {
      const auto place = windows.WindowRect(window);
      if (!place)
        return false;
      // The highlight counts as done once the rectangle is known, even when no callback is set to
      // draw it.
      if (services.highlight)
        services.highlight(*place);
      return true;
    }
    default:
      return false;
  }
}

// Nothing is touched until the number of matches is settled: none or an unwanted several ends the
// command before the first window is acted on. After that each match is tried, and one refusal is
// enough for kExitRefused. Windows that took the command leave no line in the output.
Outcome RunWindowCommand(const Request& request, Services& services) {
  Outcome outcome;
  std::vector<Match> matches = FindTargets(request, services);
  if (matches.empty()) {
    outcome.exitCode = kExitNoMatch;
    outcome.err = request.handle ? L"no window has the handle " + std::to_wstring(*request.handle)
                                 : L"no window title holds " + Quoted(*request.title);
    outcome.err += kNewLine;
    return outcome;
  }
  // A handle yields at most one match, so several always come from a title and the message below
  // may read it.
  if (matches.size() > 1 && !request.allMatches) {
    outcome.exitCode = kExitSeveralMatched;
    outcome.err = std::to_wstring(matches.size()) + L" window titles hold " +
                  Quoted(*request.title) + L"; name one by its handle, or add --all-matches:";
    outcome.err += kNewLine;
    for (const Match& match : matches)
      outcome.err += L"  " + std::to_wstring(match.handle) + L"  " + match.title + L"\r\n";
    return outcome;
  }
  // A refusal does not end the loop; the windows after it still get the command.
  for (const Match& match : matches) {
    if (Apply(request.command, services, match.handle))
      continue;
    outcome.exitCode = kExitRefused;
    outcome.err += L"the system refused to " + Verb(request.command) + L" window " +
                   std::to_wstring(match.handle);
    // Asked for here, before the next window's command can change the answer.
    const std::wstring reason = services.windows.LastRefusal();
    if (!reason.empty())
      outcome.err += L": " + reason;
    outcome.err += kNewLine;
  }
  return outcome;
}

// A line reads: moved 1234 "Notes" from -3000, 40 to 560, 240 (800 x 600). The old place is given
// by its corner alone; the size is that of the target.
std::wstring MoveLine(std::wstring_view verb, const RescueMove& move) {
  return std::wstring(verb) + L" " + std::to_wstring(move.handle) + L" " + Quoted(move.title) +
         L" from " + std::to_wstring(move.from.left) + L", " + std::to_wstring(move.from.top) +
         L" to " + std::to_wstring(move.to.x) + L", " + std::to_wstring(move.to.y) + L" (" +
         std::to_wstring(move.to.width) + L" x " + std::to_wstring(move.to.height) + L")\r\n";
}

Outcome RunRescue(const Request& request, Services& services) {
  Outcome outcome;
  // The dry run and the real one share this plan, so both print the same places and differ in the
  // verb.
  const std::vector<RescueMove> moves = PlanRescue(services.windows);
  // Having nothing to rescue is no error, and the exit code is left as it is.
  if (moves.empty()) {
    outcome.out = L"No window is off-screen.\r\n";
    return outcome;
  }
  if (request.dryRun) {
    for (const RescueMove& move : moves)
      outcome.out += MoveLine(L"would move", move);
    return outcome;
  }
  const std::vector<RescueMove> refused = CarryOutRescue(services.windows, moves);
  // One reason is fetched after the whole batch and repeated for each refused window, so it does
  // not tell their causes apart.
  const std::wstring reason = refused.empty() ? L"" : services.windows.LastRefusal();
  for (const RescueMove& move : moves) {
    // Moves are compared whole, so the refused ones must come back exactly as they were planned to
    // be recognised.
    const bool wasRefused = std::find(refused.begin(), refused.end(), move) != refused.end();
    if (!wasRefused) {
      outcome.out += MoveLine(L"moved", move);
      continue;
    }
    outcome.exitCode = kExitRefused;
    outcome.err += L"the system refused to move window " + std::to_wstring(move.handle);
    if (!reason.empty())
      outcome.err += L": " + reason;
    outcome.err += kNewLine;
  }
  return outcome;
}

// "2026-12-17T16:00:00Z"
std::wstring UtcText(std::int64_t seconds) {
  // Division rounds towards zero, so a time before 1970 leaves a negative rest that is turned into
  // a time of the day before: -1 gives day -1 and rest 86399, which is 1969-12-31T23:59:59Z.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days to the civil date (proleptic Gregorian), after Howard Hinnant's days_from_civil.
  days += 719468;
  // An era is 400 years or 146097 days. The subtraction for negative days makes the division round
  // down, which keeps dayOfEra between 0 and 146096.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Years here begin on 1 March, which puts the leap day at the end of the year. For 1797523200
  // seconds the shifted day is 740272, which gives era 5 and dayOfEra 9787; then (9787 - 6) / 365
  // makes yearOfEra 26.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0. Going on with the example, dayOfYear is 291, so monthIndex is
  // 1457 / 153 = 9, day is 291 - 275 + 1 = 17 and month is 9 + 3 = 12.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  // January and February close the March-based year, so they belong to the next civil year.
  // December needs no correction: 26 + 5 * 400 = 2026.
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  auto two = [](std::int64_t n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); };
  return std::to_wstring(year) + L"-" + two(month) + L"-" + two(day) + L"T" + two(rest / 3600) +
         L":" + two(rest / 60 % 60) + L":" + two(rest % 60) + L"Z";
}

// The three formats carry the same five facts for each layout, in the order of entries. A field
// added to one has to be added to the others to keep that so.
std::wstring FormatLayoutList(const std::vector<layouts::LayoutEntry>& entries, ListFormat format) {
  std::wstring text;
  switch (format) {
    case ListFormat::Csv:
      text = L"name,automatic,setup,windows,saved\r\n";
      for (const auto& e : entries) {
        text += CsvTextField(e.name) + L"," + (e.automatic ? L"yes" : L"no") + L"," +
                CsvTextField(e.description) + L"," + std::to_wstring(e.windowCount) + L"," +
                UtcText(e.takenAt) + L"\r\n";
      }
      return text;
    case ListFormat::Json:
      text = L"[";
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // The comma goes before each object except the first, so no trailing comma is left, which
        // JSON does not allow.
        text += std::wstring(i ? L"," : L"") + L"\r\n  {\"name\": " + JsonString(e.name) +
                L", \"automatic\": " + (e.automatic ? L"true" : L"false") + L", \"setup\": " +
                JsonString(e.description) + L", \"windows\": " + std::to_wstring(e.windowCount) +
                L", \"saved\": " + JsonString(UtcText(e.takenAt)) + L"}";
      }
      // An empty list closes on the same line and gives [] as the whole array.
      return text + (entries.empty() ? L"]\r\n" : L"\r\n]\r\n");
    default:
      for (const auto& e : entries) {
        text += e.name + L"\t" + (e.automatic ? L"automatic, " : L"") + e.description + L"\t" +
                std::to_wstring(e.windowCount) + L" windows\t" + UtcText(e.takenAt) + L"\r\n";
      }
      return text;
  }
}

Outcome RunLayout(const Request& request, Services& services) {
  // The book below is built from references to the files and processes, so both pointers have to
  // be set before they are followed.
  if (!services.files || !services.processes || services.layoutsPath.empty())
    return Outcome{kExitRefused, {}, L"vantrelctl: the layouts file cannot be reached here\r\n"};
  // Without a clock the book is given second 0, which UtcText writes as 1970-01-01T00:00:00Z.
  auto clock = services.now ? services.now : [] { return std::int64_t{0}; };
  layouts::LayoutBook book(services.windows, *services.processes, *services.files,
                           services.layoutsPath, clock);
  auto line = [](std::wstring text) { return text + L"\r\n"; };
  auto err = [&line](std::wstring_view text) { return line(L"vantrelctl: " + std::wstring(text)); };
  Outcome outcome;
  switch (request.layoutVerb) {
    case LayoutVerb::List: {
      // The entries are fetched before the read problem is looked at, so that a file that cannot
      // be read is not printed as an empty list.
      const auto entries = book.Entries();
      if (!book.ReadProblem().empty())
        return Outcome{kExitRefused, {}, err(book.ReadProblem())};
      outcome.out = FormatLayoutList(entries, request.format);
      return outcome;
    }
    case LayoutVerb::Save: {
      // An existing layout of that name is replaced without a question, as the help text says.
      const layouts::SaveOutcome saved = book.Save(request.layoutName, layouts::Replace::Any);
      // A notice goes to standard error whether or not the save succeeded, ahead of the failure
      // message if there is one.
      if (!saved.notice.empty())
        outcome.err += err(saved.notice);
      if (!saved.saved) {
        // A name the book rejects counts as a bad argument, any other failure as a refusal.
        outcome.exitCode = saved.badName ? kExitBadArguments : kExitRefused;
        outcome.err += err(saved.message);
        return outcome;
      }
      outcome.out = line(saved.message);
      return outcome;
    }
    case LayoutVerb::Restore: {
      const layouts::LayoutId id{request.layoutName, false};
      if (request.dryRun) {
        bool found = false;
        const std::vector<std::wstring> lines = book.DryRun(id, found);
        if (!found) {
          // A layout that is missing from a readable file gives kExitNoMatch; when the file could
          // not be read nobody knows whether it exists, hence kExitRefused.
          outcome.exitCode = book.ReadProblem().empty() ? kExitNoMatch : kExitRefused;
          outcome.err = err(lines.empty() ? L"" : lines.front());
          return outcome;
        }
        for (const std::wstring& text : lines)
          outcome.out += line(text);
        return outcome;
      }
      const layouts::RestoreOutcome restored = book.Restore(id);
      // This program has no timer to come back on, so it waits here for windows that have still to
      // be placed again after a change of DPI. The loop ends as soon as none is waiting, at the
      // latest after kDpiFollowUpTries rounds, and is skipped when no pause is supplied.
      for (int look = 0;
           look < layouts::kDpiFollowUpTries && book.DpiFollowUpsWaiting() && services.pause;
           ++look) {
        services.pause(layouts::kDpiFollowUpIntervalMs);
        book.FollowUpDpi();
      }
      if (!restored.found) {
        outcome.exitCode = book.ReadProblem().empty() ? kExitNoMatch : kExitRefused;
        outcome.err = err(restored.problem);
        return outcome;
      }
      outcome.out = line(restored.result.status);
      // A partly refused restore still prints its status on standard output; the refusals add a
      // line on standard error and change the exit code.
      if (restored.result.refused > 0) {
        outcome.exitCode = kExitRefused;
        const std::wstring reason = services.windows.LastRefusal();
        outcome.err =
            err(L"the system refused to move " + std::to_wstring(restored.result.refused) +
                L" windows" + (reason.empty() ? L"" : L": " + reason));
      }
      return outcome;
    }
    case LayoutVerb::Delete: {
      layouts::DeleteOutcome deleted = request.automatic ? book.DeleteAutomatic(request.layoutName)
                                                         : book.Delete(request.layoutName);
      // A name that is no saved layout's but an automatic layout's set-up: the way to it.
      if (!deleted.found && !request.automatic) {
        // This second look only lengthens the message. An automatic layout is not deleted unless
        // --automatic was given.
        const auto entries = book.Entries();
        if (std::any_of(entries.begin(), entries.end(), [&](const layouts::LayoutEntry& e) {
              return e.automatic &&
                     layouts::SameSetupDescription(e.description, request.layoutName);
            })) {
          deleted.message +=
              L"; the automatic layout of that display set-up is deleted with "
              L"--automatic";
        }
      }
      if (!deleted.notice.empty())
        outcome.err += err(deleted.notice);
      if (!deleted.deleted) {
        // A refusal by the system is kept apart from a name that matched nothing, so a script can
        // tell them by the exit code.
        outcome.exitCode = deleted.systemRefused ? kExitRefused : kExitNoMatch;
        outcome.err += err(deleted.message);
        return outcome;
      }
      outcome.out = line(deleted.message);
      return outcome;
    }
  }
  // Each verb returns from its own case, so this is reached only by a value outside the enum.
  return outcome;
}

// Consoles take the text in pieces so that a huge list does not need one huge call.
constexpr std::size_t kConsolePiece = 8192;

// The whole text, or the system's reason for stopping.
std::optional<std::wstring> WriteWhole(OutputStream& stream, std::wstring_view text) {
  // A stream that gives no reason still gets a phrase, so that the message in Deliver does not end
  // after its colon.
  auto refused = [&stream]() -> std::optional<std::wstring> {
    std::wstring reason = stream.LastFailure();
    return reason.empty() ? L"the system took no more of it" : reason;
  };
  if (stream.IsConsole()) {
    while (!text.empty()) {
      // A text of 20000 units goes out as 8192, 8192 and 3616 when each piece is taken whole. A
      // piece taken in part is fine too: the next round starts right after what was taken.
      std::size_t size = std::min(text.size(), kConsolePiece);
      if (size < text.size() && text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF)
        --size;  // a pair stays whole
      const std::optional<std::size_t> taken = stream.WriteText(text.substr(0, size));
      // Taking nothing would loop for ever.
      if (!taken || *taken == 0 || *taken > size)
        return refused();
      text.remove_prefix(*taken);
    }
  } else {
    // Files and pipes get UTF-8. The whole text is converted at once, so a write that stops inside
    // a character goes on from the next byte without damage.
    const std::string bytes = EncodeUtf8(text);
    std::string_view rest(bytes);
    while (!rest.empty()) {
      const std::optional<std::size_t> taken = stream.WriteBytes(rest);
      if (!taken || *taken == 0 || *taken > rest.size())
        return refused();
      rest.remove_prefix(*taken);
    }
  }
  // Data still held back may fail only now, so the text does not count as written before the flush
  // succeeds.
  if (!stream.Flush())
    return refused();
  return std::nullopt;
}

}  // namespace

std::wstring VersionText() {
  return L"vantrelctl 1.0.0." + std::to_wstring(CurrentRelease) + L"\r\n";
}

namespace {

// The settings file's values; the defaults when it cannot be read.
SettingsValues StoredValues(TextFileStore* files, const std::wstring& settingsPath) {
  // The screen decides only default places, which play no part here.
  if (!files || settingsPath.empty())
    return DefaultSettings(Size{});
  const TextFileRead read = files->Read(settingsPath);
  // A missing file is treated like an unreadable one: the defaults apply, and the caller is not
  // told.
  if (read.outcome != TextFileRead::Outcome::Read)
    return DefaultSettings(Size{});
  return ReadSettings(IniFile::Parse(read.bytes), Size{});
}

// The fields are filled by position, so the order here must follow that of SearchOptions.
SearchOptions SearchOptionsOf(const SettingsValues& values) {
  return SearchOptions{values.wordsAnyOrder, values.matchProgramName, values.ignoreCaseAll,
                       values.lettersInOrder};
}

}  // namespace

SearchOptions StoredSearchOptions(TextFileStore* files, const std::wstring& settingsPath) {
  return SearchOptionsOf(StoredValues(files, settingsPath));
}

// Reads the file anew on each call, as StoredSearchOptions does. Run uses neither, but takes both
// answers from a single reading.
bool StoredBestFirst(TextFileStore* files, const std::wstring& settingsPath) {
  return StoredValues(files, settingsPath).bestFirst;
}

Outcome Run(const Request& request, Services& services) {
  switch (request.command) {
    case Command::Help:
      return Outcome{kExitDone, HelpText(), {}};
    case Command::Version:
      return Outcome{kExitDone, VersionText(), {}};
    case Command::List: {
      // One reading serves the filter and the ranking, so the two cannot come from different
      // states of the file.
      const SettingsValues stored = StoredValues(services.files, services.settingsPath);
      const SearchOptions options = SearchOptionsOf(stored);
      const WindowFilter filter(request.filter, options, services.caseMapping);
      WindowList list = CollectWindowList(services.windows, services.owners, filter,
                                          request.listMode, services.compare);
      // The order of the z-order alone: a run of its own has seen nothing else.
      if (!request.filter.empty() && (request.bestFirst || stored.bestFirst)) {
        RecencyBook recency;
        recency.Observe(list.zOrder);
        // Reorders the list in place, and so has to come before the records are made from it.
        RankBestFirst(list, TitleRanker(request.filter, options, services.caseMapping), recency);
      }
      const std::vector<WindowRecord> records = RecordsOf(services.windows, list);
      std::wstring text = FormatWindowList(records, request.format);
      if (request.outputPath.empty())
        return Outcome{kExitDone, std::move(text), {}};
      // Empty means success; otherwise it holds the reason, either the one set here or the one
      // Replace returns.
      std::optional<std::wstring> failure;
      if (!services.files)
        failure = L"no file can be written here";
      else
        failure = services.files->Replace(request.outputPath, ListFileBytes(text, request.format));
      if (!failure)
        return Outcome{};
      std::wstring reason = *failure;
      // Line breaks at the end of the reason are cut off, since the message adds its own.
      while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r'))
        reason.pop_back();
      return Outcome{kExitRefused,
                     {},
                     L"vantrelctl: cannot write the file \"" + request.outputPath + L"\": " +
                         reason + L"\r\n"};
    }
    case Command::Rescue:
      return RunRescue(request, services);
    case Command::Layout:
      return RunLayout(request, services);
    // The remaining commands are the five that act on a TARGET.
    default:
      return RunWindowCommand(request, services);
  }
}

std::vector<ProcessId> ProcessAndAncestors(const ProcessTable& processes, ProcessId self,
                                           ProcessId desktopShell) {
  // The process itself is in the result from the start, so the caller gets it even when the
  // process list cannot be had.
  std::vector<ProcessId> chain{self};
  const auto links = processes.ProcessParents();
  if (!links)
    return chain;
  std::map<ProcessId, ProcessId> parentOf;
  for (const ProcessLink& link : *links)
    parentOf[link.id] = link.parent;
  // Each round adds a process not yet in the chain, so the walk ends. With self 50, parent 40, its
  // parent 30 and the desktop shell 20 above that, the result is 50, 40, 30.
  for (ProcessId child = self;;) {
    const auto found = parentOf.find(child);
    if (found == parentOf.end())
      break;
    const ProcessId parent = found->second;
    // The walk stops below the desktop shell, as going on would take in the shell and whatever
    // started it. It also stops at a parent that is no longer running and, because ids are reused,
    // at one already in the chain.
    if (parent == 0 || parent == desktopShell || !parentOf.contains(parent) ||
        std::find(chain.begin(), chain.end(), parent) != chain.end()) {
      break;
    }
    // A parent that started after its child is a stranger that took the ended parent's id.
    // A start time that cannot be read (a process of another user) does not stop the walk.
    const auto childStarted = processes.ProcessStartTime(child);
    const auto parentStarted = processes.ProcessStartTime(parent);
    // Equal start times pass, since a parent and child may start within one tick of the clock.
    if (childStarted && parentStarted && *parentStarted > *childStarted)
      break;
    chain.push_back(parent);
    child = parent;
  }
  return chain;
}

// Standard output goes first, because a failure there adds a line to the error text and replaces
// the command's exit code with kExitRefused. A failure to write the error text leaves the exit
// code alone.
int Deliver(const Outcome& outcome, OutputStream& out, OutputStream& err) {
  int exitCode = outcome.exitCode;
  std::wstring errText = outcome.err;
  if (!outcome.out.empty()) {
    if (const auto failure = WriteWhole(out, outcome.out)) {
      exitCode = kExitRefused;
      errText += L"vantrelctl: cannot write the output: " + *failure + L"\r\n";
    }
  }
  if (!errText.empty())
    WriteWhole(err, errText);
  return exitCode;
}

// The words come without the program's name. A parse failure ends here with kExitBadArguments,
// before the services are used.
Outcome RunWords(const std::vector<std::wstring>& words, Services& services) {
  const Parsed parsed = ParseArguments(words);
  if (!parsed.request)
    return Outcome{kExitBadArguments, {}, L"vantrelctl: " + parsed.error + L"\r\n"};
  return Run(*parsed.request, services);
}

}  // namespace vantrel::ctl
