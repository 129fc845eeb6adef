// A second process that reads the clipboard: win_tests.exe started with kPrintClipboardFlag
// prints what the clipboard holds and ends, so a test sees what another program would paste.
#pragma once

#include <optional>
#include <string>

namespace vantrel::testing {

inline constexpr wchar_t kPrintClipboardFlag[] = L"--print-clipboard";
// win_tests.exe started with this flag holds the clipboard open for a moment, as a clipboard
// viewer does, and ends.
inline constexpr wchar_t kHoldClipboardFlag[] = L"--hold-clipboard";
int HoldClipboard();

// The child's side: writes the Unicode text and the ANSI text of the clipboard to standard
// output, each as one line of hex digits. Returns the process exit code.
int PrintClipboard();

struct ClipboardTexts {
  std::wstring unicode;
  std::string ansi;
};

// What this process reads from the clipboard.
std::optional<ClipboardTexts> ReadClipboardHere();

// The parent's side: runs this executable as a child with the flag and decodes its output.
std::optional<ClipboardTexts> ReadClipboardFromOtherProcess();

}  // namespace vantrel::testing
