// The test web server (tests/tools/site_server.py) on the port of the program's site address,
// started from the Windows side as a Unix process, and stopped through its /quit page.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vantrel::testing {

class SiteServer {
 public:
  // Starts the server with the text the version file shows; false when it does not answer.
  bool Start(const std::string& version);
  void Stop();
  // "http://127.0.0.1:PORT" of the program's build.
  std::wstring Root() const;
  // The request paths the server has seen so far, in order.
  std::vector<std::string> Requests() const;
  void ForgetRequests() const;

 private:
  std::string logPath_;
};

}  // namespace vantrel::testing
