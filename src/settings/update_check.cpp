/*
 * Downloads a short text and decides whether it announces a newer release. DownloadText opens the
 * address and passes the reader to ReadBody, which joins the body under a size and a time limit;
 * NewerReleaseAnnounced then parses the result with ReleaseNumber. Only a failure to open carries
 * a message: a body that is too long, late or incomplete comes back as nothing and counts as no
 * newer release.
 */
#include "settings/update_check.h"

#include <algorithm>
#include <vector>

#include "settings/digit_value.h"

namespace vantrel {

std::optional<std::int32_t> ReleaseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  std::string_view rest = text.substr(i);
  // The sign comes before the prefix, so "-$10" reads as -16. A prefix with no digits after it is
  // no number.
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    base = 16;
    rest.remove_prefix(1);
  } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    rest.remove_prefix(2);
  }
  if (rest.empty())
    return std::nullopt;
  // Magnitude up to 2^31, so that the most negative value fits too.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (char c : rest) {
    const int digit = DigitValue(c, base);
    if (digit < 0)
      return std::nullopt;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the 64-bit product cannot overflow however long the text is.
    if (magnitude > kLimit)
      return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // 2147483648 passes the loop's limit but fits only with a minus sign.
  if (value > INT32_MAX)
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::string> ReadBody(BodyReader& reader, const Deadline& deadline) {
  std::string body;
  std::vector<char> chunk(kReadChunkSize);
  std::size_t received = 0;
  bool ended = false;
  while (!ended) {
    // A chunk is complete when it is full or the body has ended, however the reads split it.
    std::size_t filled = 0;
    while (filled < chunk.size()) {
      if (deadline.Passed())
        return std::nullopt;
      const std::size_t count = reader.Read(chunk.data() + filled, chunk.size() - filled);
      if (count == 0) {
        ended = true;
        break;
      }
      filled += count;
    }
    // Counts the bytes as read, including those dropped after a zero byte, so they use up the
    // limit too.
    received += filled;
    if (received > kMaxBodySize)
      return std::nullopt;
    const auto end = chunk.begin() + static_cast<std::ptrdiff_t>(filled);
    // With no zero byte, find returns end and the whole chunk is kept. A zero byte cuts only its
    // own chunk; the next one is still appended.
    body.append(chunk.begin(), std::find(chunk.begin(), end, '\0'));
  }
  // A read of zero bytes ends the loop but does not prove that the whole body arrived.
  if (!reader.Complete())
    return std::nullopt;
  return body;
}

std::wstring DownloadErrorMessage(HttpFailure failure, std::wstring_view address) {
  switch (failure) {
    case HttpFailure::kInitialize:
      return L"Unable to initialize Wininet";
    case HttpFailure::kOpenAddress:
      return L"Cannot open URL " + std::wstring(address);
    case HttpFailure::kNone:
      break;
  }
  return {};
}

DownloadResult DownloadText(HttpClient& http, std::wstring_view address, const Deadline& deadline) {
  HttpFailure failure = HttpFailure::kNone;
  std::unique_ptr<BodyReader> reader = http.Open(address, deadline, failure);
  if (!reader) {
    // A missing reader with no stated reason still needs a message, so it counts as a failure to
    // open.
    if (failure == HttpFailure::kNone)
      failure = HttpFailure::kOpenAddress;
    return {std::nullopt, DownloadErrorMessage(failure, address)};
  }
  return {ReadBody(*reader, deadline), {}};
}

bool NewerReleaseAnnounced(const std::optional<std::string>& body, int release) {
  if (!body)
    return false;
  const std::optional<std::int32_t> number = ReleaseNumber(*body);
  // With release 2, "3" is newer, while "2" or unreadable text is not.
  return number && *number > release;
}

std::chrono::milliseconds SteadyDeadline::Remaining() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(end_ -
                                                               std::chrono::steady_clock::now());
}

}  // namespace vantrel
