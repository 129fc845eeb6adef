#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_registry.h"
#include "settings/start_with_windows.h"

namespace vantrel {
namespace {

using testing::FakeRegistry;
using testing::FakeValueType;

constexpr std::wstring_view kExe = L"C:\\Program Files\\Vantrel\\vantrel.exe";

TEST(RunValueData, IsTheQuotedFullPath) {
  EXPECT_EQ(RunValueData(kExe), L"\"C:\\Program Files\\Vantrel\\vantrel.exe\"");
  EXPECT_EQ(RunValueData(L"Z:\\a b\\v.exe"), L"\"Z:\\a b\\v.exe\"");
}

TEST(RunValueExists, OnlyANonEmptyTextCounts) {
  struct Case {
    const char* what;
    bool present;
    FakeRegistry::Value value;
    bool exists;
  };
  const Case cases[] = {
      {"absent", false, {}, false},
      {"our path", true, {FakeValueType::kText, L"\"C:\\v.exe\""}, true},
      {"another program", true, {FakeValueType::kText, L"other.exe"}, true},
      {"expandable text", true, {FakeValueType::kExpandText, L"%ProgramFiles%\\v.exe"}, true},
      {"empty", true, {FakeValueType::kText, L""}, false},
      {"a zero first", true, {FakeValueType::kText, std::wstring(L"\0x", 2)}, false},
      {"a number", true, {FakeValueType::kNumber, L"1"}, false},
  };
  for (const Case& c : cases) {
    FakeRegistry registry;
    registry.AddKey(kRunKeyPath);
    if (c.present)
      registry.Set(kRunKeyPath, kRunValueName, c.value);
    EXPECT_EQ(RunValueExists(registry, kRunKeyPath, kRunValueName), c.exists) << c.what;
  }
}

TEST(UpdateRunValue, WritesAndDeletesTheValueAtOnce) {
  FakeRegistry registry;
  registry.AddKey(kRunKeyPath);
  UpdateRunValue(registry, kRunValueName, false, kExe);
  ASSERT_NE(registry.Find(kRunKeyPath, kRunValueName), nullptr);
  EXPECT_EQ(registry.Find(kRunKeyPath, kRunValueName)->text, RunValueData(kExe));

  UpdateRunValue(registry, kRunValueName, true, kExe);
  EXPECT_EQ(registry.Find(kRunKeyPath, kRunValueName), nullptr);
  // Deleting a value that is not there does nothing.
  UpdateRunValue(registry, kRunValueName, true, kExe);
  EXPECT_EQ(registry.Find(kRunKeyPath, kRunValueName), nullptr);
}

TEST(SyncRunValue, RewritesAnExistingValueWithTheCurrentPath) {
  struct Case {
    const char* what;
    bool present;
    std::wstring stored;
    bool ticked;
    std::wstring after;  // empty: no value
  };
  const Case cases[] = {
      {"moved program", true, L"\"D:\\old\\vantrel.exe\"", true, RunValueData(kExe)},
      {"another program", true, L"other.exe", true, RunValueData(kExe)},
      {"empty value left alone", true, L"", false, L""},
      {"no value", false, L"", false, L""},
  };
  for (const Case& c : cases) {
    FakeRegistry registry;
    registry.AddKey(kRunKeyPath);
    if (c.present)
      registry.Set(kRunKeyPath, kRunValueName, {FakeValueType::kText, c.stored});
    EXPECT_EQ(SyncRunValue(registry, kExe), c.ticked) << c.what;
    const FakeRegistry::Value* value = registry.Find(kRunKeyPath, kRunValueName);
    EXPECT_EQ(value ? value->text : L"", c.after) << c.what;
    EXPECT_EQ(registry.writes, c.ticked ? 1 : 0) << c.what;
  }
}

TEST(SyncRunValue, AReadOnlyKeyStillShowsTheOptionOn) {
  FakeRegistry registry;
  registry.AddKey(kRunKeyPath);
  registry.Set(kRunKeyPath, kRunValueName, {FakeValueType::kText, L"\"D:\\old\\v.exe\""});
  registry.readOnly = true;
  EXPECT_TRUE(SyncRunValue(registry, kExe));
  EXPECT_EQ(registry.Find(kRunKeyPath, kRunValueName)->text, L"\"D:\\old\\v.exe\"");
}

}  // namespace
}  // namespace vantrel
