// HTTP downloads, as far as the update check needs them: open an address and read its body.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

namespace vantrel {

// The moment by which a download must be over.
class Deadline {
 public:
  virtual ~Deadline() = default;
  virtual std::chrono::milliseconds Remaining() const = 0;
  bool Passed() const { return Remaining() <= std::chrono::milliseconds::zero(); }
};

// The body of one response, read as it arrives.
class BodyReader {
 public:
  virtual ~BodyReader() = default;
  // Copies what has arrived, at most `size` bytes, into `buffer`, waiting no longer than the
  // deadline allows for the first of them; 0 when the body has ended, the read failed or the
  // wait ran out.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Whether all the length the server announced has arrived (true when it announced none);
  // a connection closed early ends the reads just like the body's end does.
  virtual bool Complete() const = 0;
};

enum class HttpFailure { kNone, kInitialize, kOpenAddress };

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Opens the address; null with the reason when that fails. The reader keeps whatever it
  // needs open and releases it when destroyed.
  virtual std::unique_ptr<BodyReader> Open(std::wstring_view address, const Deadline& deadline,
                                           HttpFailure& failure) = 0;
};

}  // namespace vantrel
