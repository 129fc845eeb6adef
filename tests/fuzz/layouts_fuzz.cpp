// Fuzz target: any bytes as "layouts.json". Reading never crashes; a file it refuses has a reason
// and is kept aside whole before a save writes over it; a file it takes is written back as the
// same layouts, and that text reads and writes the same again.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "layouts/layout_file.h"
#include "layouts/layout_json.h"

namespace {

using namespace vantrel;
using namespace vantrel::layouts;

void Check(bool condition) {
  if (!condition)
    std::abort();
}

class MemoryStore final : public TextFileStore {
 public:
  TextFileRead Read(const std::wstring& path) override {
    const auto found = files.find(path);
    return found == files.end() ? TextFileRead::Missing() : TextFileRead::Whole(found->second);
  }
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override {
    files[path] = std::string(bytes);
    return std::nullopt;
  }
  std::optional<std::wstring> MoveAside(const std::wstring& path,
                                        const std::wstring& aside) override {
    if (const auto found = files.find(path); found != files.end()) {
      files[aside] = found->second;
      files.erase(found);
    }
    return std::nullopt;
  }
  std::map<std::wstring, std::string> files;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ParsedFile parsed = ParseLayoutFile(text);

  MemoryStore store;
  store.files[L"layouts.json"] = text;
  LayoutFile file(store, L"layouts.json");
  Layout added;
  added.name = L"added";
  const ChangeOutcome change = file.Apply([&](std::vector<Layout>& layouts) {
    layouts.insert(layouts.begin(), added);
    return std::optional<std::wstring>();
  });
  Check(change.written);
  const ParsedFile after = ParseLayoutFile(store.files.at(L"layouts.json"));
  Check(after.layouts.has_value());

  if (!parsed.layouts) {
    Check(!parsed.reason.empty());
    Check(store.files.at(L"layouts.json.bad") == text);
    Check(*after.layouts == std::vector<Layout>{added});
    return 0;
  }
  Check(!store.files.contains(L"layouts.json.bad"));
  std::vector<Layout> expected = *parsed.layouts;
  expected.insert(expected.begin(), added);
  Check(*after.layouts == expected);

  const std::string once = SerialiseLayoutFile(*parsed.layouts);
  const ParsedFile again = ParseLayoutFile(once);
  Check(again.layouts && *again.layouts == *parsed.layouts);
  Check(SerialiseLayoutFile(*again.layouts) == once);
  return 0;
}
