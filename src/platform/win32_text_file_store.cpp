/*
 * Reads whole files as raw bytes, replaces them, and moves them aside under another name. Replace
 * writes to a temporary file beside the target and then renames it over the target, which keeps
 * its old content until that rename. Failures come back as the system's message, while a missing
 * file has its own answer in Read and counts as nothing to do when moving aside.
 */
#include "platform/win32_text_file_store.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/ui/error_box.h"
#include "platform/win32_handles.h"

namespace vantrel {
namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so longer text goes out in pieces; it may also write less
    // than asked, and the loop carries on from there.
    const DWORD chunk = static_cast<DWORD>(
        std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max() / 2));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::wstring TemporaryPathFor(const std::wstring& path) {
  return path + L".tmp";
}

TextFileRead Win32TextFileStore::Read(const std::wstring& path) {
  UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    // A missing folder means a missing file as well.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return TextFileRead::Missing();
    return TextFileRead::Unreadable(SystemErrorMessage(error));
  }
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr))
      return TextFileRead::Unreadable(SystemErrorMessage(::GetLastError()));
    // Success with zero bytes marks the end of the file, so an empty file is whole and not
    // missing.
    if (read == 0)
      return TextFileRead::Whole(std::move(text));
    text.append(buffer, read);
  }
}

std::optional<std::wstring> Win32TextFileStore::Replace(const std::wstring& path,
                                                        std::string_view bytes) {
  const std::wstring temporary = TemporaryPathFor(path);
  DWORD error = ERROR_SUCCESS;
  {
    // Opened without sharing, so the handle must be closed by the end of this block before the
    // file can be renamed.
    UniqueFileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
      return SystemErrorMessage(::GetLastError());
    // The flush comes before the rename, so that the new name does not appear before its content
    // is on disk. The error is saved before closing the file can change it.
    if (!WriteAll(file.Get(), bytes) || !::FlushFileBuffers(file.Get()))
      error = ::GetLastError();
  }
  if (error == ERROR_SUCCESS &&
      !::MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
  }
  if (error == ERROR_SUCCESS)
    return std::nullopt;
  ::DeleteFileW(temporary.c_str());
  return SystemErrorMessage(error);
}

std::optional<std::wstring> Win32TextFileStore::MoveAside(const std::wstring& path,
                                                          const std::wstring& aside) {
  if (::MoveFileExW(path.c_str(), aside.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return std::nullopt;
  const DWORD error = ::GetLastError();
  // No file to move is a success here. A missing folder gives another code and is reported.
  if (error == ERROR_FILE_NOT_FOUND)
    return std::nullopt;
  return SystemErrorMessage(error);
}

AsideMove Win32TextFileStore::MoveAsideToNewName(const std::wstring& path,
                                                 const std::wstring& aside) {
  // Without the replace flag a file already named aside is left alone and the move fails, which
  // the cases below report as NameTaken.
  if (::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH))
    return {};
  const DWORD error = ::GetLastError();
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return {};
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return {AsideMove::Outcome::NameTaken, {}};
    default:
      return {AsideMove::Outcome::Failed, SystemErrorMessage(error)};
  }
}

}  // namespace vantrel
