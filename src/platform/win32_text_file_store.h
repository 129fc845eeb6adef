#pragma once

#include "platform/text_file_store.h"

namespace vantrel {

class Win32TextFileStore final : public TextFileStore {
 public:
  TextFileRead Read(const std::wstring& path) override;
  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override;
  std::optional<std::wstring> MoveAside(const std::wstring& path,
                                        const std::wstring& aside) override;
  // One rename that fails when the name is taken: no other program can slip a file in between.
  AsideMove MoveAsideToNewName(const std::wstring& path, const std::wstring& aside) override;
};

// Where Replace writes before the file is swapped in: beside it, so the swap is one rename on
// the same volume.
std::wstring TemporaryPathFor(const std::wstring& path);

}  // namespace vantrel
