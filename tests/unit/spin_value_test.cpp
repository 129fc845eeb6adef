/*
 * Checks how typed text and arrow steps become a refresh time: text outside the range is refused,
 * while a step beyond it is clamped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/settings_file.h"
#include "platform/spin_value.h"

namespace vantrel {
namespace {

TEST(SpinValueTest, TextCountsOnlyAsWholeNumberInRange) {
  struct Case {
    std::wstring text;
    std::optional<int> value;
  };
  // The limits are 3 and 120, both included. Spaces around the number are ignored, but a space
  // inside it, a unit, a fraction or a hex prefix makes the whole text invalid, and so does
  // overflow.
  const Case cases[] = {
      {L"3", 3},
      {L"120", 120},
      {L"45", 45},
      {L" 07 ", 7},
      {L"+10", 10},
      {L"2", std::nullopt},
      {L"121", std::nullopt},
      {L"200", std::nullopt},
      {L"0", std::nullopt},
      {L"-5", std::nullopt},
      {L"", std::nullopt},
      {L"  ", std::nullopt},
      {L"+", std::nullopt},
      {L"1 0", std::nullopt},
      {L"10s", std::nullopt},
      {L"0x10", std::nullopt},
      {L"12.5", std::nullopt},
      {L"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(SpinTextValue(c.text, kMinRefreshTime, kMaxRefreshTime), c.value);
  }
}

TEST(SpinValueTest, NegativeRangesAreHonoured) {
  EXPECT_EQ(SpinTextValue(L"-5", -10, 10), -5);
  EXPECT_EQ(SpinTextValue(L"-11", -10, 10), std::nullopt);
}

TEST(SpinValueTest, StepsStayWithinTheRange) {
  struct Case {
    int position;
    int delta;
    int expected;
  };
  // From 5, a step of -100 lands on 3, the lower limit, instead of being refused.
  const Case cases[] = {{30, 1, 31}, {30, -1, 29}, {120, 1, 120}, {3, -1, 3}, {5, -100, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(SpinStep(c.position, c.delta, kMinRefreshTime, kMaxRefreshTime), c.expected);
}

}  // namespace
}  // namespace vantrel
