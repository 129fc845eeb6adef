#include <gtest/gtest.h>

#include <string>
#include <vector>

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

using Change = FakeRegistry::Change;

// The one change each setting asks for: the value written for on, deleted for off.
Change AskedChange(bool remove) {
  if (remove)
    return {L"delete", std::wstring(kRunKeyPath), std::wstring(kRunValueName), {}};
  return {L"write", std::wstring(kRunKeyPath), std::wstring(kRunValueName), RunValueData(kExe)};
}

// A user who may read the Run key but not change it sees the option on, and a change fails
// without a word: each setting asks once for its own change, and nothing else is tried.
TEST(RunValue, AReadOnlyKeyIsReadButLeftAsItIs) {
  const std::wstring prior = L"\"D:\\old\\v.exe\"";
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "off" : "on");
    FakeRegistry registry;
    registry.AddKey(kRunKeyPath);
    registry.Set(kRunKeyPath, kRunValueName, {FakeValueType::kText, prior});
    registry.readOnly = true;
    EXPECT_TRUE(RunValueExists(registry, kRunKeyPath, kRunValueName));
    UpdateRunValue(registry, kRunValueName, remove, kExe);
    EXPECT_EQ(registry.changes, std::vector<Change>{AskedChange(remove)});
    ASSERT_NE(registry.Find(kRunKeyPath, kRunValueName), nullptr);
    EXPECT_EQ(registry.Find(kRunKeyPath, kRunValueName)->text, prior);
  }
}

// Turning the option off where there is no Run key asks for nothing to be written; turning it
// on asks only for the value under that key.
TEST(RunValue, AMissingKeyIsNeitherReadNorCreated) {
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "off" : "on");
    FakeRegistry registry;
    EXPECT_FALSE(RunValueExists(registry, kRunKeyPath, kRunValueName));
    UpdateRunValue(registry, kRunValueName, remove, kExe);
    EXPECT_EQ(registry.changes, std::vector<Change>{AskedChange(remove)});
    EXPECT_EQ(registry.Find(kRunKeyPath, kRunValueName), nullptr);
  }
}

}  // namespace
}  // namespace vantrel
