// The command line of vantrelctl.exe, read into a request, with a one-line reason for anything
// it cannot take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/list_format.h"
#include "inventory/window_list.h"
#include "platform/window_manager.h"

namespace vantrel::ctl {

// Exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNoMatch = 1;
inline constexpr int kExitSeveralMatched = 2;
inline constexpr int kExitBadArguments = 3;
inline constexpr int kExitRefused = 4;

// Longer arguments are refused: no title is longer than a few hundred characters.
inline constexpr std::size_t kMaxArgumentLength = 1024;

enum class Command { Help, Version, List, Show, Hide, Center, Highlight, Close, Rescue, Layout };

// What "layout" does.
enum class LayoutVerb { List, Save, Restore, Delete };

struct Request {
  Command command = Command::Help;
  // list
  int listMode = kListOnlyVisible;
  std::wstring filter;
  // The best matches of the filter first, whatever options.conf says.
  bool bestFirst = false;
  ListFormat format = ListFormat::Text;
  // Written whole or not at all, instead of standard output; empty for standard output.
  std::wstring outputPath;
  // the window commands: a handle, or a part of the title
  std::optional<WindowHandle> handle;
  std::optional<std::wstring> title;
  bool allMatches = false;
  // rescue, layout restore
  bool dryRun = false;
  // layout
  LayoutVerb layoutVerb = LayoutVerb::List;
  std::wstring layoutName;
  // layout delete --automatic: the name is the display set-up of automatic layouts.
  bool automatic = false;
};

struct Parsed {
  std::optional<Request> request;
  std::wstring error;  // set when request is empty
};

// Decimal or 0x hexadecimal, at most 32 bits; empty when the text is not such a number.
std::optional<WindowHandle> ParseHandle(std::wstring_view text);

// The words after the program's name.
Parsed ParseArguments(const std::vector<std::wstring>& words);

std::wstring HelpText();

}  // namespace vantrel::ctl
