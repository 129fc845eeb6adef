/*
 * Checks that the options dialog's start-up box and the program's value under the machine-wide Run
 * key agree in both directions: ticking writes or deletes the value, and the start-up read sets
 * the box from it. The helpers go straight to the registry, so results are judged apart from the
 * program's own reading. The fixture binds a real main form and options form and removes the value
 * around each test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/win32_window_manager.h"
#include "settings/dlgOptions.h"
#include "settings/start_with_windows.h"

namespace vantrel {
namespace {

struct StoredValue {
  DWORD type = 0;
  std::wstring data;  // with its terminating zero, as stored
};

// The caller closes the key. It stays null when the open fails, for example without the rights to
// write under HKEY_LOCAL_MACHINE.
HKEY RunKey() {
  HKEY key = nullptr;
  ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, std::wstring(kRunKeyPath).c_str(), 0, KEY_ALL_ACCESS, &key);
  return key;
}

std::optional<StoredValue> Stored() {
  HKEY key = RunKey();
  StoredValue value;
  wchar_t data[1024] = {};
  DWORD bytes = sizeof(data);
  const LONG result = ::RegQueryValueExW(key, std::wstring(kRunValueName).c_str(), nullptr,
                                         &value.type, reinterpret_cast<BYTE*>(data), &bytes);
  ::RegCloseKey(key);
  if (result != ERROR_SUCCESS)
    return std::nullopt;
  // The length comes from the byte count, not from the first zero, so the terminator stays in the
  // text and the tests compare with an added L'\0'.
  value.data.assign(data, bytes / sizeof(wchar_t));
  return value;
}

void Store(DWORD type, const void* data, DWORD bytes) {
  HKEY key = RunKey();
  ::RegSetValueExW(key, std::wstring(kRunValueName).c_str(), 0, type,
                   static_cast<const BYTE*>(data), bytes);
  ::RegCloseKey(key);
}

void StoreText(const std::wstring& text) {
  // The size counts the terminator: an empty text is stored as 2 bytes, which is still a value and
  // not a missing one.
  Store(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void Remove() {
  HKEY key = RunKey();
  ::RegDeleteValueW(key, std::wstring(kRunValueName).c_str());
  ::RegCloseKey(key);
}

std::wstring QuotedOwnPath() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return L"\"" + std::wstring(path) + L"\"";
}

class StartWithWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value belongs to the whole machine and outlives the process, so one left by an earlier
    // run must not reach this test.
    Remove();
    ASSERT_TRUE(options_.Create(nullptr));
    options_.Bind(main_.Settings(), main_.OptionsDialogActions());
    frmMain = &main_;
    frmOptions = &options_;
  }
  void TearDown() override {
    frmOptions = nullptr;
    frmMain = nullptr;
    Remove();
  }

  bool Exists() const { return main_.RunValueExists(kRunKeyPath, kRunValueName); }

  // Declared before main_, which is built with a reference to it and destroyed first.
  Win32WindowManager windows_;
  TfrmMain main_{windows_};
  TfrmOptions options_;
};

TEST_F(StartWithWindowsTest, TheBoxWritesDeletesAndWritesTheValueAgain) {
  options_.SetStartupTicked(true);
  std::optional<StoredValue> value = Stored();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(value->data, QuotedOwnPath() + L'\0');
  EXPECT_TRUE(Exists());

  options_.SetStartupTicked(false);
  EXPECT_FALSE(Stored());
  EXPECT_FALSE(Exists());
  main_.StartupBoxClicked(false);  // nothing to delete: nothing happens
  EXPECT_FALSE(Stored());

  options_.SetStartupTicked(true);
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->data, QuotedOwnPath() + L'\0');
}

// Any non-empty text ticks the box and is replaced by this program's quoted path, even another
// program's. An empty text leaves the box clear and the value as it was.
TEST_F(StartWithWindowsTest, TheStartUpReadTicksTheBoxAndWritesTheCurrentPath) {
  struct Case {
    const char* what;
    std::optional<std::wstring> stored;
    bool ticked;
    std::optional<std::wstring> after;
  };
  const Case cases[] = {
      {"moved program", L"\"D:\\old place\\vantrel.exe\"", true, QuotedOwnPath()},
      {"another program", L"C:\\other.exe", true, QuotedOwnPath()},
      {"empty text", L"", false, L""},
      {"no value", std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    Remove();
    // Unticking can delete the value, so the box is cleared before the case's text is stored.
    options_.SetStartupTicked(false);
    if (c.stored)
      StoreText(*c.stored);
    main_.SyncStartupBox();
    EXPECT_EQ(options_.StartupTicked(), c.ticked) << c.what;
    const std::optional<StoredValue> value = Stored();
    ASSERT_EQ(value.has_value(), c.after.has_value()) << c.what;
    if (value) {
      EXPECT_EQ(value->data, *c.after + L'\0') << c.what;
    }
  }
}

// A number is neither read as a path nor overwritten by the start-up read, while REG_EXPAND_SZ
// counts as text.
TEST_F(StartWithWindowsTest, AValueOfAnotherTypeCountsAsAbsent) {
  const DWORD number = 1;
  Store(REG_DWORD, &number, sizeof(number));
  EXPECT_FALSE(Exists());
  main_.SyncStartupBox();
  EXPECT_FALSE(options_.StartupTicked());
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->type, static_cast<DWORD>(REG_DWORD));

  const std::wstring expandable = L"%SystemRoot%\\v.exe";
  Store(REG_EXPAND_SZ, expandable.c_str(),
        static_cast<DWORD>((expandable.size() + 1) * sizeof(wchar_t)));
  EXPECT_TRUE(Exists());
}

}  // namespace
}  // namespace vantrel
