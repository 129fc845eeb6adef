#include "platform/character_limit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "layouts/layout.h"

namespace vantrel {
namespace {

const std::wstring kEmoji = L"\xD83D\xDE00";  // one character past U+FFFF, two units

TEST(CharacterCount, CountsASurrogatePairAsOneCharacter) {
  struct Case {
    std::wstring text;
    std::size_t characters;
    std::size_t cutAtTwo;  // units kept by CutToCharacters(text, 2)
  };
  const Case cases[] = {
      {L"", 0, 0},
      {L"abc", 3, 2},
      {kEmoji, 1, 2},
      {kEmoji + kEmoji + kEmoji, 3, 4},
      {L"a" + kEmoji + L"b", 3, 3},
      {L"\xD83D"
       L"a",
       2, 2},                   // a lone first half is a character of its own
      {L"\xDE00\xD83D", 2, 2},  // halves in the wrong order are two
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text.size() << " units");
    EXPECT_EQ(CharacterCount(c.text), c.characters);
    EXPECT_EQ(CutToCharacters(c.text, 2).size(), c.cutAtTwo);
  }
}

// The name box and the name rule agree: a name the box holds is never too long for the rule,
// whatever it is made of, and the box holds every name the rule takes.
TEST(CharacterCount, TheNameRuleCountsAsTheBoxDoes) {
  const std::wstring longest(layouts::kMaxNameCharacters, L'x');
  std::wstring emojis;
  for (std::size_t i = 0; i < layouts::kMaxNameCharacters; ++i)
    emojis += kEmoji;
  EXPECT_EQ(layouts::NameProblem(longest), std::nullopt);
  EXPECT_EQ(layouts::NameProblem(emojis), std::nullopt);  // 128 units
  EXPECT_EQ(LimitChange(L"", emojis, layouts::kMaxNameCharacters), std::nullopt);
  EXPECT_NE(layouts::NameProblem(longest + L"x"), std::nullopt);
  EXPECT_NE(layouts::NameProblem(emojis + kEmoji), std::nullopt);
  const auto limited = LimitChange(L"", emojis + kEmoji, layouts::kMaxNameCharacters);
  ASSERT_TRUE(limited.has_value());
  EXPECT_EQ(limited->text, emojis);
}

TEST(LimitChange, KeepsOfWhatWasInsertedWhatFitsInWholeCharacters) {
  struct Case {
    const char* name;
    std::wstring before;
    std::wstring after;
    std::optional<LimitedText> expected;
  };
  const Case cases[] = {
      {"fits", L"abc", L"abcd", std::nullopt},
      {"a pair that fits", L"abcd", L"abcd" + kEmoji, std::nullopt},
      {"typed at the end of a full box", L"abcde", L"abcdef", LimitedText{L"abcde", 5}},
      {"typed in the middle", L"abcde", L"abXcde", LimitedText{L"abcde", 2}},
      {"pasted, the first part fits", L"abc", L"abcXYZ", LimitedText{L"abcXY", 5}},
      {"pasted over a selection", L"abcde", L"aXYZde", LimitedText{L"aXYde", 3}},
      {"a pair never cut", L"abcd", L"abcd" + kEmoji + kEmoji, LimitedText{L"abcd" + kEmoji, 6}},
      {"the first half of a pair typed into a full box", L"abcde", L"abcde\xD83D",
       LimitedText{L"abcde", 5}},
      {"a pair inserted between pairs", L"ab" + kEmoji + kEmoji + L"c",
       L"ab" + kEmoji + kEmoji + kEmoji + L"c", LimitedText{L"ab" + kEmoji + kEmoji + L"c", 6}},
      {"a text over the limit given whole", L"", L"abcdefgh", LimitedText{L"abcde", 5}},
      {"a pair replaced by one that shares its second half", L"abcd\xD83C\xDE00",
       L"abcdX\xD83D\xDE00", LimitedText{L"abcdX", 5}},
      {"a pair typed before one that shares its first half", L"abcd\xD83D\xDE00",
       L"abcd\xD83D\xDE01\xD83D\xDE00", LimitedText{L"abcd\xD83D\xDE00", 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LimitChange(c.before, c.after, 5), c.expected) << c.name;
}

}  // namespace
}  // namespace vantrel
