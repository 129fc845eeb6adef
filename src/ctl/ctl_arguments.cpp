/*
 * Turns the words after the program's name into a Request, or into a one-line message saying why
 * they cannot be taken. ParseArguments screens the words for length and control characters, lets
 * --help win wherever it stands, looks up the command and then walks the remaining words; layout
 * commands get a walk of their own in ParseLayout. Checks that need the whole line, such as a
 * missing target, come after the walk. Both walks stop at the first word they refuse, so a message
 * names one problem.
 */
#include "ctl/ctl_arguments.h"

#include <cstdint>

#include "layouts/layout.h"

namespace vantrel::ctl {
namespace {

// Pairs one spelling with its command. Spellings may share a command, as -h and /? do, but a
// spelling belongs in the table once: the lookup does not stop at a match, so a later duplicate
// would win.
struct CommandName {
  std::wstring_view name;
  Command command;
};
constexpr CommandName kCommands[] = {
    {L"list", Command::List},     {L"show", Command::Show},           {L"hide", Command::Hide},
    {L"center", Command::Center}, {L"highlight", Command::Highlight}, {L"close", Command::Close},
    {L"rescue", Command::Rescue}, {L"--help", Command::Help},         {L"-h", Command::Help},
    {L"/?", Command::Help},       {L"--version", Command::Version},   {L"layout", Command::Layout},
};

struct LayoutVerbName {
  std::wstring_view name;
  LayoutVerb verb;
};
constexpr LayoutVerbName kLayoutVerbs[] = {
    {L"list", LayoutVerb::List},
    {L"save", LayoutVerb::Save},
    {L"restore", LayoutVerb::Restore},
    {L"delete", LayoutVerb::Delete},
};

// Tells which commands take a TARGET. ParseArguments uses it to accept --title, --all-matches and
// handles and to insist on a target, so a new command on windows has to be added here as well as
// to kCommands.
bool IsWindowCommand(Command command) {
  return command == Command::Show || command == Command::Hide || command == Command::Center ||
         command == Command::Highlight || command == Command::Close;
}

// Characters below 0x20 and 0x7F count; those from 0x80 up do not. The cast makes the comparison
// unsigned, so where wchar_t is signed a negative value is not taken for a control character.
bool HasControlCharacter(std::wstring_view text) {
  for (wchar_t c : text) {
    if (static_cast<std::uint32_t>(c) < 0x20 || c == 0x7F)
      return true;
  }
  return false;
}

// Quoted for the message, cut so that one line stays readable.
std::wstring Quoted(std::wstring_view word) {
  constexpr std::size_t kShown = 40;
  std::wstring shown;
  // Control characters become question marks because ParseArguments quotes the very word that
  // holds one, and a line break in it would split the message.
  for (wchar_t c : word.substr(0, kShown))
    shown += static_cast<std::uint32_t>(c) < 0x20 || c == 0x7F ? L'?' : c;
  // The cut can fall inside a surrogate pair, whose lone first half is then dropped. With a pair
  // at units 40 and 41, 39 units are shown before the dots.
  if (shown.size() == kShown && (shown.back() >= 0xD800 && shown.back() <= 0xDBFF))
    shown.pop_back();
  return L"\"" + shown + (word.size() > kShown ? L"...\"" : L"\"");
}

// The message carries neither the program's name nor a line end, since RunWords adds both. The
// empty request is what marks the failure there.
Parsed Fail(std::wstring message) {
  return Parsed{std::nullopt, std::move(message)};
}

// layout list [--format F] | save NAME | restore NAME [--dry-run] | delete [--automatic] NAME
Parsed ParseLayout(const std::vector<std::wstring>& words) {
  Request request;
  request.command = Command::Layout;
  if (words.size() < 2)
    return Fail(L"layout needs list, save, restore or delete; try vantrelctl --help");
  bool known = false;
  for (const LayoutVerbName& entry : kLayoutVerbs) {
    if (words[1] == entry.name) {
      request.layoutVerb = entry.verb;
      known = true;
    }
  }
  if (!known)
    return Fail(L"unknown layout command " + Quoted(words[1]) +
                L"; use list, save, restore or delete");
  // List is the one verb without a NAME; the others need exactly one.
  const bool named = request.layoutVerb != LayoutVerb::List;
  bool nameGiven = false;
  bool formatGiven = false;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::wstring& word = words[i];
    if (request.layoutVerb == LayoutVerb::List && word == L"--format") {
      if (i + 1 >= words.size())
        return Fail(L"--format needs text, csv or json");
      // The increment consumes the value, so the loop does not meet it again as a word of its own.
      const auto format = ParseListFormat(words[++i]);
      if (!format)
        return Fail(L"unknown format " + Quoted(words[i]) + L"; use text, csv or json");
      if (formatGiven)
        return Fail(L"--format is given twice");
      formatGiven = true;
      request.format = *format;
    } else if (request.layoutVerb == LayoutVerb::Restore && word == L"--dry-run") {
      request.dryRun = true;
    } else if (request.layoutVerb == LayoutVerb::Delete && word == L"--automatic") {
      request.automatic = true;
    } else if (named && !nameGiven && !(word.starts_with(L"--") && word.size() > 2)) {
      // A name may start with "-" ("-1"), not with an option's "--".
      if (const auto problem = layouts::NameProblem(word))
        return Fail(L"the name " + Quoted(word) + L" cannot be used: " + *problem);
      request.layoutName = word;
      nameGiven = true;
    } else {
      // A second NAME ends here too: in "layout save a b" the word b is reported as an unknown
      // option. So is an option of another verb, such as --dry-run after delete.
      return Fail(L"unknown option " + Quoted(word) + L" for layout " + words[1] +
                  L"; try vantrelctl --help");
    }
  }
  // Tested after the loop because options may stand before or after the NAME.
  if (named && !nameGiven)
    return Fail(L"layout " + words[1] + L" needs a NAME");
  return Parsed{request, {}};
}

}  // namespace

std::optional<WindowHandle> ParseHandle(std::wstring_view text) {
  // Decimal unless 0x is followed by at least one character. A bare "0x" stays decimal and fails
  // at its x.
  unsigned base = 10;
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A text without digits must not pass for handle 0.
  if (text.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : text) {
    unsigned digit = 0;
    if (c >= L'0' && c <= L'9')
      digit = static_cast<unsigned>(c - L'0');
    else if (base == 16 && c >= L'a' && c <= L'f')
      digit = static_cast<unsigned>(c - L'a' + 10);
    else if (base == 16 && c >= L'A' && c <= L'F')
      digit = static_cast<unsigned>(c - L'A' + 10);
    else
      return std::nullopt;
    // "0x1F" gives 1, then 1 * 16 + 15 = 31. Testing the limit after each digit keeps value within
    // 32 bits before the next multiplication, so the 64-bit sum cannot overflow however long the
    // text is; "4294967296" is refused at its last digit.
    value = value * base + digit;
    if (value > 0xFFFFFFFFull)
      return std::nullopt;
  }
  return static_cast<WindowHandle>(value);
}

Parsed ParseArguments(const std::vector<std::wstring>& words) {
  // This pass runs before the words are interpreted, so names, filters, titles and paths that
  // reach the Request are at most kMaxArgumentLength long and free of control characters. It also
  // precedes the search for --help, which does not save a line holding such a word.
  for (const std::wstring& word : words) {
    if (word.size() > kMaxArgumentLength) {
      return Fail(L"an argument is " + std::to_wstring(word.size()) +
                  L" characters long; at most " + std::to_wstring(kMaxArgumentLength) +
                  L" are taken");
    }
    if (HasControlCharacter(word))
      return Fail(L"the argument " + Quoted(word) + L" holds a control character");
  }
  if (words.empty())
    return Fail(L"no command given; try vantrelctl --help");
  // --help counts even where an option expects its value: "list --filter --help" shows the help.
  // The default Request already is the help command. The short forms -h and /? count only as the
  // first word.
  for (const std::wstring& word : words) {
    if (word == L"--help")
      return Parsed{Request{}, {}};
  }

  Request request;
  bool known = false;
  for (const CommandName& entry : kCommands) {
    if (words[0] == entry.name) {
      request.command = entry.command;
      known = true;
    }
  }
  if (!known)
    return Fail(L"unknown command " + Quoted(words[0]) + L"; try vantrelctl --help");
  // ParseLayout gets the whole line, as it expects its verb at index 1 and its options from index
  // 2.
  if (request.command == Command::Layout)
    return ParseLayout(words);

  bool modeGiven = false;
  bool formatGiven = false;
  bool filterGiven = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::wstring& word = words[i];
    // Steps i onto the next word and returns it, or null at the end of the line. The word is taken
    // whatever it looks like, so "--filter --all" searches for the text --all. The reference
    // `word` still names the option afterwards, because it was bound before i moved.
    auto value = [&]() -> const std::wstring* {
      return i + 1 < words.size() ? &words[++i] : nullptr;
    };
    const Command command = request.command;
    if (command == Command::List &&
        (word == L"--all" || word == L"--visible" || word == L"--hidden")) {
      // Giving the same mode twice is refused as well, not just two different ones.
      if (modeGiven)
        return Fail(L"give only one of --all, --visible and --hidden");
      modeGiven = true;
      request.listMode = word == L"--all"       ? kListAll
                         : word == L"--visible" ? kListOnlyVisible
                                                : kListOnlyHidden;
    } else if (command == Command::List && word == L"--filter") {
      const std::wstring* text = value();
      if (!text)
        return Fail(L"--filter needs a text");
      if (filterGiven)
        return Fail(L"--filter is given twice");
      filterGiven = true;
      request.filter = *text;
    } else if (command == Command::List && word == L"--best-first") {
      // Accepted without --filter too, where it changes nothing: Run ranks only for a filter text
      // that is not empty.
      request.bestFirst = true;
    } else if (command == Command::List && word == L"--format") {
      const std::wstring* name = value();
      if (!name)
        return Fail(L"--format needs text, csv or json");
      const auto format = ParseListFormat(*name);
      if (!format)
        return Fail(L"unknown format " + Quoted(*name) + L"; use text, csv or json");
      if (formatGiven)
        return Fail(L"--format is given twice");
      formatGiven = true;
      request.format = *format;
    } else if (command == Command::List && word == L"--output") {
      const std::wstring* path = value();
      if (!path || path->empty())
        return Fail(L"--output needs a file name");
      // The path itself serves as the mark that the option was given, which works because an empty
      // one has just been refused.
      if (!request.outputPath.empty())
        return Fail(L"--output is given twice");
      request.outputPath = *path;
    } else if (IsWindowCommand(command) && word == L"--title") {
      const std::wstring* text = value();
      if (!text)
        return Fail(L"--title needs a text");
      if (text->empty())
        return Fail(L"--title needs a text that is not empty");
      // A handle and a title exclude each other, and each may be given once. The test is for
      // presence, so handle 0 counts as given.
      if (request.handle || request.title)
        return Fail(L"give one TARGET: a handle or --title TEXT");
      request.title = *text;
    } else if (IsWindowCommand(command) && word == L"--all-matches") {
      // Has no effect beside a handle, which finds one window at most.
      request.allMatches = true;
    } else if (command == Command::Rescue && word == L"--dry-run") {
      request.dryRun = true;
    } else if (IsWindowCommand(command) && !word.starts_with(L"-")) {
      // A word with a leading dash does not get here, so "-5" is reported as an unknown option. An
      // empty word does, and ParseHandle refuses it.
      const auto handle = ParseHandle(word);
      if (!handle)
        return Fail(L"TARGET " + Quoted(word) + L" is not a window handle (decimal or 0x hex)");
      if (request.handle || request.title)
        return Fail(L"give one TARGET: a handle or --title TEXT");
      request.handle = handle;
    } else {
      // Help and version take no further words: "-h list" ends here, while "--help list" has been
      // answered above.
      return Fail(L"unknown option " + Quoted(word) + L" for " + std::wstring(words[0]) +
                  L"; try vantrelctl --help");
    }
  }
  // A file named .csv, .json or .txt is written in that format unless --format says otherwise.
  if (!request.outputPath.empty() && !formatGiven)
    request.format = ChooseSaveTarget(request.outputPath, 3).format;
  // FindTargets relies on this check: without a handle it reads the title without testing for it.
  if (IsWindowCommand(request.command) && !request.handle && !request.title)
    return Fail(words[0] + L" needs a TARGET: a window handle or --title TEXT");
  return Parsed{request, {}};
}

// Nothing ties this text to the tables and branches above, so a command or option changed there
// has to be changed here by hand. The exit codes at its end are the kExit constants.
std::wstring HelpText() {
  return L"vantrelctl: lists the windows of the desktop and acts on them from the command "
         L"line.\r\n"
         L"\r\n"
         L"  vantrelctl list [--all | --visible | --hidden] [--filter TEXT [--best-first]]\r\n"
         L"                  [--format text | csv | json] [--output FILE]\r\n"
         L"      The windows Vantrel's list shows (visible ones unless told), in its order.\r\n"
         L"      --filter matches as the list does, with the search options of options.conf\r\n"
         L"      beside vantrelctl.exe; with \"Best matches first\" on there, or --best-first,\r\n"
         L"      the best matches come first, the window used last first among equals.\r\n"
         L"      --output writes FILE whole or not at all, CSV and text with a UTF-8 mark;\r\n"
         L"      without --format its extension (.csv, .json, .txt) chooses, else text.\r\n"
         L"  vantrelctl show | hide | center | highlight | close TARGET [--all-matches]\r\n"
         L"      TARGET is a window handle (decimal or 0x hex) or --title TEXT (a part of the\r\n"
         L"      title, in any case). Several matches are an error unless --all-matches.\r\n"
         L"      --title never matches the windows of vantrelctl's own terminal, console\r\n"
         L"      and shell; a handle acts on any window.\r\n"
         L"  vantrelctl rescue [--dry-run]\r\n"
         L"      Brings visible windows lying outside every screen to the middle of the\r\n"
         L"      primary screen.\r\n"
         L"  vantrelctl layout save NAME\r\n"
         L"      Saves the places of the visible and minimised windows as the layout NAME (1 to\r\n"
         L"      64 characters), replacing a layout of that name.\r\n"
         L"  vantrelctl layout restore NAME [--dry-run]\r\n"
         L"      Puts the layout's windows back in their places and states; --dry-run prints\r\n"
         L"      what would move where and moves nothing.\r\n"
         L"  vantrelctl layout list [--format text | csv | json]\r\n"
         L"      The layouts, the most recent first: names, display set-ups, window counts.\r\n"
         L"  vantrelctl layout delete NAME | delete --automatic SETUP\r\n"
         L"      Deletes the layout NAME; with --automatic, the automatic layouts of the\r\n"
         L"      display set-up SETUP as layout list shows it (\"1 monitor, 1920 x 1080\", the\r\n"
         L"      x typed as x or \u00D7), never a layout saved under a name.\r\n"
         L"      The layouts are kept in layouts.json beside vantrelctl.exe.\r\n"
         L"  vantrelctl --help | --version\r\n"
         L"\r\n"
         L"Exit codes: 0 done, 1 no window matched (no layout of that name), 2 several\r\n"
         L"matched, 3 bad arguments, 4 the system refused or the output or the layouts file\r\n"
         L"could not be written (or read).\r\n";
}

}  // namespace vantrel::ctl
