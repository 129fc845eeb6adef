#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The user locale's word sort (what lstrcmp does): letters first, case only to break ties.
int CompareTextUserLocale(std::wstring_view a, std::wstring_view b);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The folder of the running executable, with a trailing backslash.
std::wstring ExecutableFolder();

}  // namespace vantrel
