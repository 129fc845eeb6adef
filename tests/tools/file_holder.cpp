// file_holder.exe PATH: opens the file with no sharing at all, as a program that keeps a file
// to itself does, prints "held" (or "failed ERROR") on standard output, and keeps it until its
// standard input closes or it is ended. The end-to-end tests hold the settings file with it:
// under Wine as root, Unix permissions cannot make a file unreadable, sharing can.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2)
    return 2;
  HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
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
