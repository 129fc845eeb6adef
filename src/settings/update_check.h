// The rules of the update check that need no window: reading the release number, joining the
// body from its reads, and deciding whether a newer release is announced.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace vantrel {

// The program's own release number, independent of the executable's version resource.
inline constexpr int CurrentRelease = 2;

// Bodies are read in chunks of this size; a zero byte ends the useful part of its chunk.
inline constexpr std::size_t kReadChunkSize = 1025;
// A version file is a few bytes; anything past this is not one, and is not kept in memory.
inline constexpr std::size_t kMaxBodySize = 1024 * 1024;
// The whole download, from opening the address to the last byte. It runs on a thread of its
// own, which nobody waits for: a name lookup that outlasts it holds nothing but that thread.
inline constexpr std::chrono::seconds kCheckTimeLimit{10};

// The number the text stands for by the rule of the version file: optional blanks, an optional
// sign, decimal digits or "$", "x", "X", "0x", "0X" and hexadecimal digits, nothing after, and
// a value that fits a signed 32-bit integer.
std::optional<std::int32_t> ReleaseNumber(std::string_view text);
inline bool IsNumber(std::string_view text) {
  return ReleaseNumber(text).has_value();
}

// Joins the body from chunks of kReadChunkSize bytes, each taken up to its first zero byte.
// Nothing when the body grows past kMaxBodySize, ends short of its announced length or the
// deadline passes first.
std::optional<std::string> ReadBody(BodyReader& reader, const Deadline& deadline);

struct DownloadResult {
  // The body; nothing when it was too long or too slow to count.
  std::optional<std::string> body;
  // The message of a failure to be shown to the user; empty when there is none.
  std::wstring error;
};

std::wstring DownloadErrorMessage(HttpFailure failure, std::wstring_view address);

DownloadResult DownloadText(HttpClient& http, std::wstring_view address, const Deadline& deadline);

// Whether the downloaded version file announces a release newer than ours.
bool NewerReleaseAnnounced(const std::optional<std::string>& body, int release);

// A deadline on the steady clock, a fixed time after its creation.
class SteadyDeadline final : public Deadline {
 public:
  explicit SteadyDeadline(std::chrono::milliseconds limit)
      : end_(std::chrono::steady_clock::now() + limit) {}
  std::chrono::milliseconds Remaining() const override;

 private:
  std::chrono::steady_clock::time_point end_;
};

}  // namespace vantrel
