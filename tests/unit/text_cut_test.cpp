#include "platform/text_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(CutWhole, CutsBeforeASurrogatePairRatherThanThroughIt) {
  const std::wstring emoji = L"\xD83D\xDE00";  // one character, two units
  struct Case {
    std::wstring text;
    std::size_t maxUnits;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"abcdef", 4, L"abcd"},
      {L"abc", 4, L"abc"},
      {L"abcd", 4, L"abcd"},
      {L"", 4, L""},
      {L"abc" + emoji + L"d", 4, L"abc"},        // the cut would fall inside the pair
      {L"abc" + emoji, 4, L"abc"},               // the pair ends the text
      {L"ab" + emoji + L"d", 4, L"ab" + emoji},  // the pair fits whole
      {emoji + emoji, 3, emoji},
      {emoji, 1, L""},
      {L"abc", 0, L""},
      {L"abc\xDE00xyz", 4, L"abc\xDE00"},   // a lone second half is kept as it is
      {L"abc\xD83Dxyz", 5, L"abc\xD83Dx"},  // a lone first half inside the cut
      {std::wstring(253, L'x') + emoji + L"y", 254, std::wstring(253, L'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "units " << c.text.size() << ", cut at " << c.maxUnits);
    EXPECT_EQ(CutWhole(c.text, c.maxUnits), c.expected);
  }
}

}  // namespace
}  // namespace vantrel
