/*
 * Reads the clipboard's Unicode and ANSI texts, in this process or through a child run of the same
 * executable. Both routes share one form: the texts are turned into hex, which passes through a
 * pipe as plain lines, and Decode turns them back. The child prints the two lines in
 * PrintClipboard; the parent waits for it while pumping messages, then reads the pipe and decodes.
 */
#include "win/clipboard_reader.h"

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/win32_handles.h"

namespace vantrel::testing {
namespace {

std::string Hex(const void* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// Undoes Hex two digits at a time: "4100" gives the bytes 0x41 and 0x00, which is L'A' in a
// two-byte wchar_t. An odd last digit is dropped.
std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// The clipboard must be open. "-" cannot come out of Hex, so it tells a missing format from an
// empty text, which gives an empty string. The handle stays the clipboard's own, so it is unlocked
// but not freed.
std::string ClipboardHex(UINT format, std::size_t unit) {
  HANDLE data = ::GetClipboardData(format);
  if (!data)
    return "-";
  const void* text = ::GlobalLock(data);
  if (!text)
    return "-";
  std::size_t length = 0;
  if (unit == sizeof(wchar_t)) {
    // wcslen counts characters, Hex wants bytes; the closing zero is left out.
    length = wcslen(static_cast<const wchar_t*>(text)) * unit;
  } else {
    length = strlen(static_cast<const char*>(text));
  }
  std::string hex = Hex(text, length);
  ::GlobalUnlock(data);
  return hex;
}

std::optional<ClipboardTexts> Decode(const std::string& unicodeHex, const std::string& ansiHex) {
  if (unicodeHex == "-" || ansiHex == "-")
    return std::nullopt;
  const std::string unicodeBytes = Unhex(unicodeHex);
  ClipboardTexts texts;
  texts.unicode.assign(reinterpret_cast<const wchar_t*>(unicodeBytes.data()),
                       unicodeBytes.size() / sizeof(wchar_t));
  texts.ansi = Unhex(ansiHex);
  return texts;
}

// The clipboard's Unicode and ANSI texts in hex, "-" for a format it cannot give.
std::optional<std::pair<std::string, std::string>> ClipboardHexTexts() {
  if (!::OpenClipboard(nullptr))
    return std::nullopt;
  std::pair<std::string, std::string> texts{ClipboardHex(CF_UNICODETEXT, sizeof(wchar_t)),
                                            ClipboardHex(CF_TEXT, 1)};
  ::CloseClipboard();
  return texts;
}

}  // namespace

int PrintClipboard() {
  const auto texts = ClipboardHexTexts();
  if (!texts)
    return 2;
  std::printf("%s\n%s\n", texts->first.c_str(), texts->second.c_str());
  std::fflush(stdout);
  return 0;
}

std::optional<ClipboardTexts> ReadClipboardHere() {
  const auto texts = ClipboardHexTexts();
  return texts ? Decode(texts->first, texts->second) : std::nullopt;
}

std::optional<ClipboardTexts> ReadClipboardFromOtherProcess() {
  // Both pipe ends start out inheritable; the read end is taken out below, so the child gets only
  // the write end of the pipe.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
    return std::nullopt;
  UniqueKernelHandle reader(readEnd);
  UniqueKernelHandle writer(writeEnd);
  ::SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);

  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + kPrintClipboardFlag;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writer.Get();
  startup.hStdError = writer.Get();
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return std::nullopt;
  }
  UniqueKernelHandle child(process.hProcess);
  UniqueKernelHandle thread(process.hThread);
  writer.Reset();  // the pipe ends when the child ends

  // Our windows keep answering while the child reads: the clipboard may ask its owner.
  const DWORD end = ::GetTickCount() + 10000;
  for (;;) {
    const DWORD now = ::GetTickCount();
    // The signed difference holds up when the tick count wraps: with end at 5 and now at
    // 0xFFFFFFFB it is 10, so ten milliseconds remain.
    if (static_cast<int>(end - now) <= 0)
      return std::nullopt;
    HANDLE waitFor = child.Get();
    const DWORD woken = ::MsgWaitForMultipleObjects(1, &waitFor, FALSE, end - now, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0)
      break;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // The output is two short lines, well within the pipe's buffer.
  std::string output;
  char buffer[4096];
  DWORD read = 0;
  // Ends when the child's write handle is gone, since ours was closed above; with ours still open
  // this read would go on waiting.
  while (::ReadFile(reader.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
    output.append(buffer, read);
  DWORD exitCode = 1;
  ::GetExitCodeProcess(child.Get(), &exitCode);
  if (exitCode != 0)
    return std::nullopt;

  std::istringstream lines(output);
  std::string unicodeHex;
  std::string ansiHex;
  std::getline(lines, unicodeHex);
  std::getline(lines, ansiHex);
  // The child's standard output may turn \n into \r\n, and getline cuts only the \n; a leftover \r
  // would keep "-" from being recognised.
  for (std::string* line : {&unicodeHex, &ansiHex}) {
    if (!line->empty() && line->back() == '\r')
      line->pop_back();
  }
  return Decode(unicodeHex, ansiHex);
}

}  // namespace vantrel::testing
