/*
 * Runs the local web server the tests download from: it launches a Python script as a detached
 * process, waits until it answers over HTTP, and reads the request log it writes. Start sets the
 * log path that Requests and ForgetRequests use, so it comes before them. The process handles are
 * closed at once; from then on the server is reached only by its address and its log.
 */
#include "win/site_server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/win32_http.h"
#include "settings/site_addresses.h"
#include "settings/update_check.h"

namespace vantrel::testing {
namespace {

std::wstring Widen(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// Unix paths are reached through Wine's Z: drive.
std::wstring WindowsPath(const std::string& unixPath) {
  std::wstring path = L"Z:" + Widen(unixPath);
  for (wchar_t& c : path) {
    if (c == L'/')
      c = L'\\';
  }
  return path;
}

std::wstring Port() {
  const std::wstring& root = Site().homepage;
  const std::size_t colon = root.rfind(L':');
  return colon > 5 ? root.substr(colon + 1) : L"80";
}

bool Answers(const std::wstring& address) {
  Win32HttpClient http;
  const SteadyDeadline deadline(std::chrono::seconds(2));
  return DownloadText(http, address, deadline).body.has_value();
}

}  // namespace

std::wstring SiteServer::Root() const {
  return Site().homepage;
}

bool SiteServer::Start(const std::string& version) {
  logPath_ = std::string(VANTREL_BINARY_DIR) + "/site_server_requests.txt";
  ::DeleteFileW(WindowsPath(logPath_).c_str());
  std::wstring command = L"/usr/bin/python3 " + Widen(VANTREL_SOURCE_DIR) +
                         L"/tests/tools/site_server.py --port " + Port() + L" --version " +
                         Widen(version) + L" --lifetime 600 --log " + Widen(logPath_);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (Answers(Root() + L"/v/ready")) {
      // The readiness probes are requests too; emptying the log leaves only those made after
      // Start.
      ForgetRequests();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void SiteServer::Stop() {
  Answers(Root() + L"/quit");
}

std::vector<std::string> SiteServer::Requests() const {
  std::vector<std::string> paths;
  std::ifstream log(std::filesystem::path(WindowsPath(logPath_)));
  std::string line;
  while (std::getline(log, line))
    paths.push_back(line.substr(0, line.find('\t')));
  return paths;
}

void SiteServer::ForgetRequests() const {
  std::ofstream(std::filesystem::path(WindowsPath(logPath_)), std::ios::trunc);
}

}  // namespace vantrel::testing
