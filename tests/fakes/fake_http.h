// A server in memory: a body handed out in reads of given sizes, a clock that moves one step
// per read, and an address that cannot be opened.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"

namespace vantrel::testing {

// Passes after a number of looks at it.
class FakeDeadline : public Deadline {
 public:
  explicit FakeDeadline(int looks = 1'000'000) : looks_(looks) {}
  std::chrono::milliseconds Remaining() const override {
    return std::chrono::milliseconds(looks_-- > 0 ? 1000 : 0);
  }

 private:
  mutable int looks_;
};

// Hands out the body in reads of the given sizes, the last size repeated; 0 at the end. With
// `endless`, the body never ends: every read returns one more byte of it, round and round.
class FakeBodyReader : public BodyReader {
 public:
  FakeBodyReader(std::string body, std::vector<std::size_t> readSizes, bool endless = false)
      : body_(std::move(body)), sizes_(std::move(readSizes)), endless_(endless) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    ++reads;
    if (endless_) {
      buffer[0] = body_[position_++ % body_.size()];
      return 1;
    }
    std::size_t wanted = sizes_.empty() ? size : sizes_[std::min(next_, sizes_.size() - 1)];
    ++next_;
    const std::size_t count = std::min({wanted, size, body_.size() - position_});
    std::memcpy(buffer, body_.data() + position_, count);
    position_ += count;
    return count;
  }

  bool Complete() const override { return !announced || position_ >= *announced; }

  int reads = 0;
  // The length the server promised, when it promised one.
  std::optional<std::size_t> announced;

 private:
  std::string body_;
  std::vector<std::size_t> sizes_;
  bool endless_;
  std::size_t position_ = 0;
  std::size_t next_ = 0;
};

class FakeHttpClient : public HttpClient {
 public:
  std::unique_ptr<BodyReader> Open(std::wstring_view address, const Deadline& /*deadline*/,
                                   HttpFailure& failure) override {
    opened.emplace_back(address);
    failure = openFailure;
    if (openFailure != HttpFailure::kNone)
      return nullptr;
    return std::make_unique<FakeBodyReader>(body, readSizes);
  }

  HttpFailure openFailure = HttpFailure::kNone;
  std::string body;
  std::vector<std::size_t> readSizes;
  std::vector<std::wstring> opened;
};

}  // namespace vantrel::testing
