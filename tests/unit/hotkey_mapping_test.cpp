#include <gtest/gtest.h>

#include <cstdint>

#include "app/hotkey_mapping.h"

namespace vantrel {
namespace {

TEST(HotKeyFor, SplitsTheValueIntoIdentifierModifiersAndKey) {
  struct Case {
    std::uint16_t value;
    HotKeyRegistration expected;
  };
  const Case cases[] = {
      // The defaults: Ctrl+Shift+W and Ctrl+Shift+Q.
      {24663, {24663, kHotKeyControl | kHotKeyShift, 0x57}},
      {24657, {24657, kHotKeyControl | kHotKeyShift, 0x51}},
      // Alt+Ctrl+Shift+W: the identifier is the whole value, above 0x7FFF too.
      {0xE057, {0xE057, 7, 0x57}},
      {0x8000 | 0x70, {0x8070, kHotKeyAlt, 0x70}},  // Alt+F1
      {0x2000 | 0x41, {0x2041, kHotKeyShift, 0x41}},
      {0x4000 | 0x1FFF, {0x5FFF, kHotKeyControl, 0x1FFF}},
      // A key without modifiers, and "no shortcut", are passed on like any other value.
      {0x7A, {0x7A, 0, 0x7A}},
      {0, {0, 0, 0}},
      {0xFFFF, {0xFFFF, 7, 0x1FFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotKeyFor(c.value), c.expected) << "value " << c.value;
  }
}

}  // namespace
}  // namespace vantrel
