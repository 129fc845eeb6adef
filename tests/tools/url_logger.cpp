// url_logger.exe LOG ADDRESS: appends ADDRESS and a line break to the file LOG. The end-to-end
// tests make it the handler of http addresses, to see what the program hands to the shell.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3)
    return 2;
  FILE* log = _wfopen(argv[1], L"ab");
  if (!log)
    return 1;
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
  char* text = new char[static_cast<size_t>(size)];
  ::WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, text, size, nullptr, nullptr);
  std::fprintf(log, "%s\n", text);
  delete[] text;
  std::fclose(log);
  return 0;
}
