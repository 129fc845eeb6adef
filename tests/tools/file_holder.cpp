// file_holder.exe PATH [--let-move]: opens the file with no sharing at all, as a program that
// keeps a file to itself does, prints "held" (or "failed ERROR") on standard output, and keeps
// it until its standard input closes or it is ended. With --let-move it shares deletion only:
// nobody can read the file, but it can be renamed. The end-to-end tests hold the settings file
// with it: under Wine as root, Unix permissions cannot make a file unreadable, sharing can.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2)
    return 2;
  const bool letMove = argc > 2 && std::wcscmp(argv[2], L"--let-move") == 0;
  HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, letMove ? FILE_SHARE_DELETE : 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("failed %lu\n", ::GetLastError());
    std::fflush(stdout);
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char buffer[256];
  DWORD read = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) &&
         read > 0) {
  }
  ::CloseHandle(file);
  return 0;
}
