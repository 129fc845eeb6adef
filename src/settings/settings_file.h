// The settings file's keys and how they map to the settings of one run, and the in-memory copy
// of the file with its load and save rules.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "actions/window_geometry.h"
#include "platform/text_file_store.h"
#include "platform/window_manager.h"
#include "settings/ini_file.h"
#include "settings/settings_values.h"

namespace vantrel {

enum class SettingType { Boolean, WholeNumber, Colour, Shortcut, Theme };

// Most defaults are the values a SettingsValues starts with; the places default to the middle
// of the virtual screen.
enum class SettingDefault { Initial, HalfVirtualWidth, HalfVirtualHeight };

struct SettingKey {
  std::string_view section;
  std::string_view key;
  SettingType type;
  SettingDefault fallback;
  std::variant<bool SettingsValues::*, int SettingsValues::*, std::uint16_t SettingsValues::*,
               ThemeOption SettingsValues::*>
      holder;
  // Written only once it differs from its default or is in the file already, so a file of a
  // user who never touches the setting keeps the original sections and keys. The keys of one
  // section and group are written together once one of them is. (The theme goes further: it is
  // written only when it differs from what the file reads as, so a value the program does not
  // know stays until the user changes the option.)
  bool writtenOnceUsed = false;
  std::string_view group = {};
};

// Every key, in the order in which the file is written.
std::span<const SettingKey> SettingKeys();

inline constexpr int kMinRefreshTime = 3;
inline constexpr int kMaxRefreshTime = 120;
int ClampRefreshTime(int seconds);

// Every key read from the copy, its default where it is missing or not a whole number.
SettingsValues ReadSettings(const IniFile& file, Size virtualScreen);
// Every key written into the copy.
void WriteSettings(IniFile& file, const SettingsValues& values);

// The main window's size where the file has none (or no whole number): the default, a 96-DPI
// design size, scaled for dpi. A stored size is the screen's pixels and stays as it is.
void ScaleDefaultMainSize(const IniFile& file, int dpi, SettingsValues& values);

// Whether the file holds a place (either key as a whole number) for the window whose keys these
// are, "MainX"/"MainY" or "SearchX"/"SearchY".
bool PlaceStored(const IniFile& file, std::string_view xKey, std::string_view yKey);

// The main window's stored bounds, when their top-left corner may be used.
std::optional<Placement> StoredMainBounds(const SettingsValues& values, const Rect& workArea);
// The main window centred on the primary screen, kept off the left and top of the virtual
// screen.
Point CentredMainPlace(Size screen, Size window, const Rect& virtualScreen);
// Where the quick search box goes first: the stored place when its left edge lies inside the
// work area, else the bottom centre of the virtual screen.
Point QuickSearchPlace(int searchX, int searchY, const Rect& workArea, Size virtualScreen,
                       Size box);

// Which save is asked for: the user's own, by OK in the options dialog, or one the program
// makes by itself.
enum class SaveMoment { OptionsOk, QuickSearchHide, Exit };

// The values that differ between `before` and `after` (the user's edits), written into `into`;
// every other value of `into` stays.
void CarryEdits(const SettingsValues& before, const SettingsValues& after, SettingsValues& into);

// The in-memory copy of the settings file, bound to its path for the whole run. A failed save
// leaves the copy as it was, so the next save tries again from the same state.
//
// A file that exists but cannot be read (another program holds it, access is denied, a read
// fails) is never written over by the program by itself: while it cannot be read, the saves
// at a quick search hide and at exit write nothing. Every open reads it again, and once it can
// be read it is the copy again, and the saves write as usual. OK in the options dialog moves a
// file that still cannot be read aside, to the first free name of PATH.bad, PATH.bad2,
// PATH.bad3 ..., and then saves as usual; after that the file is the program's own again.
class SettingsFile {
 public:
  SettingsFile(TextFileStore& store, std::wstring path) : store_(&store), path_(std::move(path)) {}

  // Reads the file into the copy: a missing file gives an empty copy; one that cannot be read
  // leaves the copy as it was. The message for the user the first time in the run that the file
  // cannot be read.
  std::optional<std::wstring> Open();
  bool Opened() const { return opened_; }
  // Whether the file on disk could not be read at the last open, and is kept from the saves.
  bool Unread() const { return unread_; }

  const IniFile& Copy() const { return copy_; }
  const std::wstring& Path() const { return path_; }
  // The names a file that cannot be read is moved aside to, from 1: PATH.bad, PATH.bad2, ...
  std::wstring AsidePath(int number = 1) const;
  // Writes every key into the file, unless the moment may not write over an unread file; the
  // message for the user when the file cannot be moved aside or written.
  std::optional<std::wstring> Save(const SettingsValues& values, SaveMoment moment);

 private:
  // The message for the user when no name is free or the move fails.
  std::optional<std::wstring> MoveAside();

  TextFileStore* store_;
  std::wstring path_;
  IniFile copy_;
  bool opened_ = false;
  bool unread_ = false;
  bool unreadReported_ = false;
};

// "Cannot read "PATH". REASON" with the reason's trailing full stop and blanks removed.
std::wstring CannotReadFileMessage(std::wstring_view path, std::wstring_view reason);
// "Cannot move "PATH" to "ASIDE". REASON", likewise.
std::wstring CannotMoveFileMessage(std::wstring_view path, std::wstring_view aside,
                                   std::wstring_view reason);
// "Cannot create file "PATH". REASON" with the reason's trailing full stop and blanks removed.
std::wstring CannotCreateFileMessage(std::wstring_view path, std::wstring_view reason);

}  // namespace vantrel
