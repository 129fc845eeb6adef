#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/dlgMain.h"
#include "platform/ui/error_box.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"
#include "platform/win32_text_file_store.h"
#include "platform/win32_window_manager.h"
#include "settings/ini_file.h"

namespace vantrel {
namespace {

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder of its own under the temporary folder, removed with what is in it.
class TextFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"vantrel-store-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
    path_ = folder_ + L"\\options.conf";
  }
  void TearDown() override {
    ::RemoveDirectoryW(TemporaryPathFor(path_).c_str());
    ::DeleteFileW(TemporaryPathFor(path_).c_str());
    ::RemoveDirectoryW(path_.c_str());
    ::DeleteFileW(path_.c_str());
    ::DeleteFileW((path_ + L".bad").c_str());
    ::DeleteFileW((path_ + L".bad2").c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }

  Win32TextFileStore store_;
  std::wstring folder_;
  std::wstring path_;
};

TEST_F(TextFileStoreTest, ReplaceCreatesAndReplacesTheFileWithNothingLeftBeside) {
  EXPECT_EQ(store_.Read(path_).outcome, TextFileRead::Outcome::Missing);
  EXPECT_EQ(store_.Replace(path_, "[General]\r\nA=1\r\n\r\n"), std::nullopt);
  EXPECT_EQ(store_.Read(path_).bytes, "[General]\r\nA=1\r\n\r\n");
  const std::string large(300000, 'x');
  EXPECT_EQ(store_.Replace(path_, large), std::nullopt);
  EXPECT_EQ(ReadBytes(path_), large);
  EXPECT_FALSE(Exists(TemporaryPathFor(path_)));
}

TEST_F(TextFileStoreTest, FailedTemporaryWriteLeavesTheOldFileWhole) {
  WriteBytes(path_, "old\r\n");
  // A folder where the temporary file goes: the write fails before the file is touched.
  ASSERT_TRUE(::CreateDirectoryW(TemporaryPathFor(path_).c_str(), nullptr));
  const auto reason = store_.Replace(path_, "new\r\n");
  ASSERT_TRUE(reason.has_value());
  EXPECT_FALSE(reason->empty());
  EXPECT_NE(reason->back(), L'\n');
  EXPECT_EQ(ReadBytes(path_), "old\r\n");
  EXPECT_TRUE(IsFolder(TemporaryPathFor(path_)));
}

TEST_F(TextFileStoreTest, FailedSwapRemovesTheTemporaryFile) {
  // The file's own name is taken by a folder: the temporary file is written, the swap fails.
  ASSERT_TRUE(::CreateDirectoryW(path_.c_str(), nullptr));
  EXPECT_TRUE(store_.Replace(path_, "new\r\n").has_value());
  EXPECT_TRUE(IsFolder(path_));
  EXPECT_FALSE(Exists(TemporaryPathFor(path_)));
}

// What a read finds, told apart: a held file is there but unreadable, never missing.
TEST_F(TextFileStoreTest, ReadTellsAMissingFileFromOneThatCannotBeRead) {
  WriteBytes(path_, "[General]\r\nA=1\r\n");
  // Another handle without any sharing, as a program that keeps the file to itself.
  const auto holdFile = [this] {
    return UniqueFileHandle(::CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  };
  using Outcome = TextFileRead::Outcome;
  struct Case {
    const char* name;
    std::wstring path;
    bool held;
    Outcome outcome;
    std::string bytes;
    std::wstring reason;
  };
  const Case cases[] = {
      {"whole file", path_, false, Outcome::Read, "[General]\r\nA=1\r\n", L""},
      {"missing file", folder_ + L"\\none.conf", false, Outcome::Missing, "", L""},
      {"missing folder", folder_ + L"\\none\\options.conf", false, Outcome::Missing, "", L""},
      {"held without sharing", path_, true, Outcome::Unreadable, "",
       SystemErrorMessage(ERROR_SHARING_VIOLATION)},
  };
  for (const Case& c : cases) {
    UniqueFileHandle holder;
    if (c.held) {
      holder = holdFile();
      ASSERT_TRUE(holder) << c.name;
    }
    const TextFileRead read = store_.Read(c.path);
    EXPECT_EQ(read.outcome, c.outcome) << c.name;
    EXPECT_EQ(read.bytes, c.bytes) << c.name;
    EXPECT_EQ(read.reason, c.reason) << c.name;
  }
}

// A file that opens but whose read fails gives the failure, not the bytes read so far. Under
// Wine, Z: is the Unix root, and /proc/self/mem opens but fails its first read.
TEST_F(TextFileStoreTest, ReadThatFailsIsUnreadableNotAShortFile) {
  const std::wstring failing = L"Z:\\proc\\self\\mem";
  if (::GetFileAttributesW(failing.c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "no Unix /proc under Z:";
  const TextFileRead read = store_.Read(failing);
  EXPECT_EQ(read.outcome, TextFileRead::Outcome::Unreadable);
  EXPECT_EQ(read.bytes, "");
  EXPECT_FALSE(read.reason.empty());
}

TEST_F(TextFileStoreTest, MoveAsideReplacesAnOlderFileAndFailsWhileTheFileIsHeld) {
  const std::wstring aside = path_ + L".bad";
  WriteBytes(path_, "user's\r\n");
  WriteBytes(aside, "older\r\n");
  {
    UniqueFileHandle holder(::CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_EQ(store_.MoveAside(path_, aside), SystemErrorMessage(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadBytes(path_), "user's\r\n");
  EXPECT_EQ(ReadBytes(aside), "older\r\n");

  EXPECT_EQ(store_.MoveAside(path_, aside), std::nullopt);
  EXPECT_FALSE(Exists(path_));
  EXPECT_EQ(ReadBytes(aside), "user's\r\n");
  // Nothing left to keep: nothing to do.
  EXPECT_EQ(store_.MoveAside(path_, aside), std::nullopt);
  EXPECT_EQ(ReadBytes(aside), "user's\r\n");
}

// A name in use is never replaced: the move tells so and leaves both files as they were; a
// file held without sharing stays where it is, with the system's reason.
TEST_F(TextFileStoreTest, MoveAsideToNewNameNeverReplacesAFileKeptEarlier) {
  const std::wstring aside = path_ + L".bad";
  WriteBytes(path_, "user's\r\n");
  WriteBytes(aside, "older\r\n");
  EXPECT_EQ(store_.MoveAsideToNewName(path_, aside).outcome, AsideMove::Outcome::NameTaken);
  EXPECT_EQ(ReadBytes(path_), "user's\r\n");
  EXPECT_EQ(ReadBytes(aside), "older\r\n");

  const std::wstring second = path_ + L".bad2";
  {
    UniqueFileHandle holder(::CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    const AsideMove held = store_.MoveAsideToNewName(path_, second);
    EXPECT_EQ(held.outcome, AsideMove::Outcome::Failed);
    EXPECT_EQ(held.reason, SystemErrorMessage(ERROR_SHARING_VIOLATION));
  }
  EXPECT_FALSE(Exists(second));

  EXPECT_EQ(store_.MoveAsideToNewName(path_, second).outcome, AsideMove::Outcome::Moved);
  EXPECT_FALSE(Exists(path_));
  EXPECT_EQ(ReadBytes(second), "user's\r\n");
  EXPECT_EQ(ReadBytes(aside), "older\r\n");
  // Nothing left to keep: nothing to do.
  EXPECT_EQ(store_.MoveAsideToNewName(path_, aside).outcome, AsideMove::Outcome::Moved);
  EXPECT_EQ(ReadBytes(aside), "older\r\n");
}

// The real settings file beside the test program, as the main window finds it.
class MainWindowSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ::DeleteFileW(path_.c_str()); }
  void TearDown() override { ::DeleteFileW(path_.c_str()); }

  const std::wstring path_ = ExecutableFolder() + L"options.conf";
  Win32WindowManager windows_;
};

TEST_F(MainWindowSettingsTest, LoadsEveryHolderAtTheFirstShowAndSavesThemBack) {
  WriteBytes(path_,
             "[General]\nCheckForUpdates=0\nAutoRefresh=0\nRefreshTime=0\nVisColor=0x123456\n"
             "InvisColor=-16777201\nSystemColor=65280\nShowSearch=1\n"
             "[User]\nListType=0\nStayOnTop=0\nShowMainHotKey=49217\nShowSearchHotKey=0x12070\n"
             "AdditionalInfo=1\n"
             "[Position]\nMainX=100\nMainY=80\nMainWidth=500\nMainHeight=600\n"
             "SearchX=0\nSearchY=0\n");
  TfrmMain main(windows_);
  ASSERT_TRUE(main.Create());
  main.ShowMainWindow();

  const SettingsValues& held = main.Settings();
  EXPECT_EQ(held.refreshTime, 3);  // brought into 3 to 120
  EXPECT_FALSE(held.autoRefresh);
  EXPECT_TRUE(held.showSearch);
  EXPECT_EQ(held.visColor, 0x123456);
  EXPECT_EQ(held.invisColor, -16777201);
  EXPECT_EQ(held.systemColor, 65280);
  EXPECT_EQ(held.showMainHotKey, 49217);
  EXPECT_EQ(held.showSearchHotKey, 0x2070);
  EXPECT_FALSE(main.LockState());
  EXPECT_TRUE(main.WinInfoOpen());
  RECT frame{};
  ::GetWindowRect(main.Hwnd(), &frame);
  EXPECT_EQ(frame.left, 100);
  EXPECT_EQ(frame.top, 80);
  EXPECT_EQ(frame.right - frame.left, 500);
  EXPECT_EQ(frame.bottom - frame.top, 600);

  main.Settings().refreshTime = 90;
  main.SaveSettings(SaveMoment::OptionsOk);
  const IniFile saved = IniFile::Parse(ReadBytes(path_));
  EXPECT_EQ(saved.ReadInteger("General", "RefreshTime", 0), 90);
  EXPECT_EQ(saved.ReadInteger("General", "VisColor", 0), 0x123456);
  EXPECT_EQ(saved.ReadInteger("User", "ListType", -2), 0);
  EXPECT_EQ(saved.ReadInteger("User", "ShowSearchHotKey", 0), 0x2070);
  EXPECT_EQ(saved.ReadInteger("User", "AdditionalInfo", 0), 1);
  EXPECT_EQ(saved.ReadInteger("Position", "MainWidth", 0), 500);
  // A stored quick-search left of 0 is not inside the work area: the box goes to the bottom
  // centre of the virtual screen, and that place is what is saved until the box moves.
  const int virtualWidth = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int virtualHeight = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  EXPECT_EQ(saved.ReadInteger("Position", "SearchX", 0), virtualWidth / 2 - 120);
  EXPECT_EQ(saved.ReadInteger("Position", "SearchY", 0), virtualHeight - 65);
  EXPECT_FALSE(Exists(TemporaryPathFor(path_)));

  // The panel closed and the lock turned on by hand are what the next save keeps.
  main.tbExpandInfoClick();
  main.btnOnTopClick();
  main.SaveSettings(SaveMoment::QuickSearchHide);
  const IniFile after = IniFile::Parse(ReadBytes(path_));
  EXPECT_EQ(after.ReadInteger("User", "AdditionalInfo", -1), 0);
  EXPECT_EQ(after.ReadInteger("User", "StayOnTop", -1), 1);
}

TEST_F(MainWindowSettingsTest, MissingFileRunsOnTheDefaults) {
  TfrmMain main(windows_);
  ASSERT_TRUE(main.Create());
  main.ShowMainWindow();
  EXPECT_EQ(main.Settings().refreshTime, 30);
  EXPECT_TRUE(main.Settings().autoRefresh);
  EXPECT_EQ(main.Settings().visColor, kWindowTextColour);
  EXPECT_TRUE(main.LockState());
  EXPECT_FALSE(main.WinInfoOpen());
  EXPECT_FALSE(Exists(path_));  // nothing is written before the first save
}

}  // namespace
}  // namespace vantrel
