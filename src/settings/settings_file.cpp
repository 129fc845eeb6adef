/*
 * Moves the program's settings between a SettingsValues and the INI file on disk. One table,
 * kKeys, ties each key to a member, and reading, writing and carrying edits all loop over it.
 * SettingsFile keeps the last text read or saved as copy_; Save writes the values into a duplicate
 * of it, so keys outside the table survive. A file that could not be read is left alone until the
 * user presses OK in the options, and is then moved aside first. Between these stand the functions
 * that work out window places and the error messages.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/ui/dpi_scale.h"

namespace vantrel {
namespace {

using S = SettingsValues;
constexpr SettingDefault kInitial = SettingDefault::Initial;

// A new setting needs a row here and a member in SettingsValues; the loops below pick it up by the
// member's type. Row order is also the order in which keys are added to a file that lacks them.
// The trailing true marks a key written once used, and the text after it a group within the
// section.
constexpr std::array kKeys = {
    SettingKey{"General", "HideMainWindow", SettingType::Boolean, kInitial, &S::hideMainWindow},
    SettingKey{"General", "CheckForUpdates", SettingType::Boolean, kInitial, &S::checkForUpdates},
    SettingKey{"General", "HideSystemWindows", SettingType::Boolean, kInitial,
               &S::hideSystemWindows},
    SettingKey{"General", "ForceShow", SettingType::Boolean, kInitial, &S::forceShow},
    SettingKey{"General", "AutoRefresh", SettingType::Boolean, kInitial, &S::autoRefresh},
    SettingKey{"General", "ShowSearch", SettingType::Boolean, kInitial, &S::showSearch},
    SettingKey{"General", "RefreshTime", SettingType::WholeNumber, kInitial, &S::refreshTime},
    SettingKey{"General", "VisColor", SettingType::Colour, kInitial, &S::visColor},
    SettingKey{"General", "InvisColor", SettingType::Colour, kInitial, &S::invisColor},
    SettingKey{"General", "SystemColor", SettingType::Colour, kInitial, &S::systemColor},
    SettingKey{"User", "ListType", SettingType::WholeNumber, kInitial, &S::listType},
    SettingKey{"User", "StayOnTop", SettingType::Boolean, kInitial, &S::stayOnTop},
    SettingKey{"User", "ShowMainHotKey", SettingType::Shortcut, kInitial, &S::showMainHotKey},
    SettingKey{"User", "ShowSearchHotKey", SettingType::Shortcut, kInitial, &S::showSearchHotKey},
    SettingKey{"User", "AdditionalInfo", SettingType::Boolean, kInitial, &S::additionalInfo},
    SettingKey{"Position", "MainX", SettingType::WholeNumber, SettingDefault::HalfVirtualWidth,
               &S::mainX},
    SettingKey{"Position", "MainY", SettingType::WholeNumber, SettingDefault::HalfVirtualHeight,
               &S::mainY},
    SettingKey{"Position", "MainWidth", SettingType::WholeNumber, kInitial, &S::mainWidth},
    SettingKey{"Position", "MainHeight", SettingType::WholeNumber, kInitial, &S::mainHeight},
    SettingKey{"Position", "SearchX", SettingType::WholeNumber, SettingDefault::HalfVirtualWidth,
               &S::searchX},
    SettingKey{"Position", "SearchY", SettingType::WholeNumber, SettingDefault::HalfVirtualHeight,
               &S::searchY},
    SettingKey{"Search", "WordsAnyOrder", SettingType::Boolean, kInitial, &S::wordsAnyOrder, true},
    SettingKey{"Search", "MatchProgramName", SettingType::Boolean, kInitial, &S::matchProgramName,
               true},
    SettingKey{"Search", "IgnoreCaseAllAlphabets", SettingType::Boolean, kInitial,
               &S::ignoreCaseAll, true},
    // Added later: a file of a user who ticked only the options above keeps their three keys.
    SettingKey{"Search", "BestFirst", SettingType::Boolean, kInitial, &S::bestFirst, true, "Order"},
    SettingKey{"Search", "LettersInOrder", SettingType::Boolean, kInitial, &S::lettersInOrder, true,
               "Order"},
    SettingKey{"Layouts", "RestoreOnDisplayChange", SettingType::Boolean, kInitial, &S::autoLayouts,
               true},
    SettingKey{"Appearance", "Theme", SettingType::Theme, kInitial, &S::theme},
};

// Positions have no fixed default: they start at half the virtual screen, so 1920 wide gives 960.
// Other numbers keep the member's initial value.
std::int32_t DefaultNumber(const SettingKey& key, std::int32_t initial, Size virtualScreen) {
  switch (key.fallback) {
    case SettingDefault::HalfVirtualWidth:
      return virtualScreen.width / 2;
    case SettingDefault::HalfVirtualHeight:
      return virtualScreen.height / 2;
    case SettingDefault::Initial:
      break;
  }
  return initial;
}

}  // namespace

std::span<const SettingKey> SettingKeys() {
  return kKeys;
}

int ClampRefreshTime(int seconds) {
  return std::clamp(seconds, kMinRefreshTime, kMaxRefreshTime);
}

SettingsValues ReadSettings(const IniFile& file, Size virtualScreen) {
  // Starts out holding the defaults, and each member is its own fallback below, so a missing or
  // malformed key leaves its default in place.
  SettingsValues values;
  for (const SettingKey& key : kKeys) {
    // The branch follows the type of the member, not key.type, so colours held in an int are read
    // as whole numbers.
    if (auto* flag = std::get_if<bool S::*>(&key.holder)) {
      values.*(*flag) = file.ReadBool(key.section, key.key, values.*(*flag));
    } else if (auto* number = std::get_if<int S::*>(&key.holder)) {
      const int fallback = DefaultNumber(key, values.*(*number), virtualScreen);
      values.*(*number) = file.ReadInteger(key.section, key.key, fallback);
    } else if (auto* shortcut = std::get_if<std::uint16_t S::*>(&key.holder)) {
      // A hotkey keeps the low 16 bits of whatever number is stored.
      const std::int32_t read = file.ReadInteger(key.section, key.key, values.*(*shortcut));
      // A stored 65601 (0x10041) becomes 0x41, and -1 becomes 0xFFFF.
      values.*(*shortcut) = static_cast<std::uint16_t>(static_cast<std::uint32_t>(read) & 0xFFFFu);
    } else if (auto* theme = std::get_if<ThemeOption S::*>(&key.holder)) {
      values.*(*theme) = ThemeOptionFromText(file.ReadString(key.section, key.key));
    }
  }
  // Outside this range the timer would fire without pause or, wrapped, never.
  values.refreshTime = ClampRefreshTime(values.refreshTime);
  return values;
}

namespace {

// The keys written once used of one section and group are written together as soon as one of
// them differs from its default or is in the file.
bool GroupInUse(const IniFile& file, const SettingsValues& values, const SettingKey& of) {
  static const SettingsValues kDefaults;
  return std::any_of(kKeys.begin(), kKeys.end(), [&](const SettingKey& key) {
    if (!key.writtenOnceUsed || key.section != of.section || key.group != of.group)
      return false;
    // A key already in the file counts even when its value is the default again. Otherwise going
    // back to the default would leave the old value in the file, to be read at the next start.
    return file.ReadString(key.section, key.key).has_value() ||
           std::visit([&](auto member) { return !(values.*member == kDefaults.*member); },
                      key.holder);
  });
}

// Written only when the file reads as another option: a file without the key, or with a value
// the program does not know, stays as it is until the user picks another option.
void WriteThemeOption(IniFile& file, const SettingKey& key, ThemeOption option) {
  if (ThemeOptionFromText(file.ReadString(key.section, key.key)) == option)
    return;
  file.WriteString(key.section, key.key, ThemeOptionText(option));
}

}  // namespace

void WriteSettings(IniFile& file, const SettingsValues& values) {
  for (const SettingKey& key : kKeys) {
    // Changing bestFirst from its default writes BestFirst and LettersInOrder together, while the
    // three ungrouped Search keys stay out. Writing the first key of a group does not change the
    // answer for the rest, since the group was in use already.
    if (key.writtenOnceUsed && !GroupInUse(file, values, key))
      continue;
    if (auto* flag = std::get_if<bool S::*>(&key.holder))
      file.WriteBool(key.section, key.key, values.*(*flag));
    else if (auto* number = std::get_if<int S::*>(&key.holder))
      file.WriteInteger(key.section, key.key, values.*(*number));
    else if (auto* shortcut = std::get_if<std::uint16_t S::*>(&key.holder))
      file.WriteInteger(key.section, key.key, values.*(*shortcut));
    else if (auto* theme = std::get_if<ThemeOption S::*>(&key.holder))
      WriteThemeOption(file, key, values.*(*theme));
  }
}

// Copies over just the settings that differ between the two snapshots. With refreshTime 5 before
// and 10 after, into gets 10; with 5 in both, a 7 already in into stays.
void CarryEdits(const SettingsValues& before, const SettingsValues& after, SettingsValues& into) {
  for (const SettingKey& key : kKeys) {
    std::visit(
        [&](auto member) {
          if (!(after.*member == before.*member))
            into.*member = after.*member;
        },
        key.holder);
  }
}

// Works on values that ReadSettings has filled, and replaces only sizes the file does not give. A
// size from the file is taken as it is, without scaling.
void ScaleDefaultMainSize(const IniFile& file, int dpi, SettingsValues& values) {
  const SettingsValues defaults;
  const auto stored = [&file](std::string_view key) {
    // ReadInteger cannot say that a key is absent, so an unlikely number stands for it. Text that
    // is not a number counts as absent too, in step with ReadSettings, which uses the default
    // then.
    constexpr std::int32_t kNone = INT32_MIN;
    return file.ReadInteger("Position", key, kNone) != kNone;
  };
  if (!stored("MainWidth"))
    values.mainWidth = ui::ScaleForDpi(defaults.mainWidth, dpi);
  if (!stored("MainHeight"))
    values.mainHeight = ui::ScaleForDpi(defaults.mainHeight, dpi);
}

// One stored coordinate is enough; the other may still be a default.
bool PlaceStored(const IniFile& file, std::string_view xKey, std::string_view yKey) {
  constexpr std::int32_t kNone = INT32_MIN;
  return file.ReadInteger("Position", xKey, kNone) != kNone ||
         file.ReadInteger("Position", yKey, kNone) != kNone;
}

std::optional<Placement> StoredMainBounds(const SettingsValues& values, const Rect& workArea) {
  // Only the position is judged here; the stored width and height are passed on unchanged.
  if (!StoredPositionUsable(values.mainX, values.mainY, workArea))
    return std::nullopt;
  return Placement{values.mainX, values.mainY, values.mainWidth, values.mainHeight};
}

Point CentredMainPlace(Size screen, Size window, const Rect& virtualScreen) {
  // The lower bound matters for a window larger than the screen: a width of 1200 on 1000 gives
  // -100, which is raised to the left edge, so the title bar's start stays in view.
  return Point{std::max((screen.width - window.width) / 2, virtualScreen.left),
               std::max((screen.height - window.height) / 2, virtualScreen.top)};
}

Point QuickSearchPlace(int searchX, int searchY, const Rect& workArea, Size virtualScreen,
                       Size box) {
  if (workArea.left < searchX && searchX < workArea.Width())
    return Point{searchX, searchY};
  // Centred along the bottom edge: a box of 400 by 300 on 1920 by 1080 goes to 760, 780.
  return Point{virtualScreen.width / 2 - box.width / 2, virtualScreen.height - box.height};
}

namespace {

std::wstring Quoted(std::wstring_view path) {
  return L"\"" + std::wstring(path) + L"\"";
}

// The messages end in the system's reason, whose own full stop the error box puts back.
std::wstring WithoutFullStop(std::wstring_view reason) {
  // Strips blanks and control characters along with full stops, so "Access is denied.\r\n" ends at
  // the last letter.
  while (!reason.empty() && (reason.back() == L'.' || reason.back() <= L' '))
    reason.remove_suffix(1);
  return std::wstring(reason);
}

}  // namespace

std::optional<std::wstring> SettingsFile::Open() {
  opened_ = true;
  TextFileRead read = store_->Read(path_);
  switch (read.outcome) {
    case TextFileRead::Outcome::Read:
      copy_ = IniFile::Parse(read.bytes);
      unread_ = false;
      return std::nullopt;
    case TextFileRead::Outcome::Missing:
      // A missing file counts as read and empty, so the next Save may create it.
      copy_ = IniFile{};
      unread_ = false;
      return std::nullopt;
    case TextFileRead::Outcome::Unreadable:
      break;
  }
  // Makes Save hold back: writing now would replace a file whose contents were never seen.
  unread_ = true;
  // The exchange sets the flag and returns its old value, so the first failed read gives a message
  // and later ones return nothing, although unread_ is set each time.
  if (std::exchange(unreadReported_, true))
    return std::nullopt;
  return CannotReadFileMessage(path_, read.reason);
}

std::wstring SettingsFile::AsidePath(int number) const {
  std::wstring aside = path_ + L".bad";
  // The first name has no number: "a.ini.bad", then "a.ini.bad2", "a.ini.bad3" and so on.
  if (number > 1)
    aside += std::to_wstring(number);
  return aside;
}

std::optional<std::wstring> SettingsFile::MoveAside() {
  // Far more than a user keeps; past them the folder is not one to fill further.
  constexpr int kMostAside = 999;
  for (int number = 1; number <= kMostAside; ++number) {
    const std::wstring aside = AsidePath(number);
    // A taken name leads on to the next number, so files kept earlier are not replaced. A move
    // that fails for another reason ends the search with its message.
    AsideMove move = store_->MoveAsideToNewName(path_, aside);
    switch (move.outcome) {
      case AsideMove::Outcome::Moved:
        return std::nullopt;
      case AsideMove::Outcome::Failed:
        return CannotMoveFileMessage(path_, aside, move.reason);
      case AsideMove::Outcome::NameTaken:
        break;
    }
  }
  return CannotMoveFileMessage(path_, AsidePath(kMostAside),
                               L"Every name up to this one is taken by a file kept earlier");
}

std::optional<std::wstring> SettingsFile::Save(const SettingsValues& values, SaveMoment moment) {
  if (unread_) {
    // Saves at other moments do nothing and report nothing while the file is unread.
    if (moment != SaveMoment::OptionsOk)
      return std::nullopt;
    // When the move fails nothing is written and unread_ stays set, so the next OK tries again.
    if (auto message = MoveAside())
      return message;
    unread_ = false;
  }
  // The values go into a duplicate, and copy_ changes only after the disk has the new text. A
  // failed save thus leaves copy_ matching the last good file, which GroupInUse and
  // WriteThemeOption rely on to see which keys are there.
  IniFile next = copy_;
  WriteSettings(next, values);
  if (auto reason = store_->Replace(path_, next.Serialise()))
    return CannotCreateFileMessage(path_, *reason);
  copy_ = std::move(next);
  return std::nullopt;
}

std::wstring CannotCreateFileMessage(std::wstring_view path, std::wstring_view reason) {
  return L"Cannot create file " + Quoted(path) + L". " + WithoutFullStop(reason);
}

std::wstring CannotReadFileMessage(std::wstring_view path, std::wstring_view reason) {
  return L"Cannot read " + Quoted(path) + L". " + WithoutFullStop(reason);
}

std::wstring CannotMoveFileMessage(std::wstring_view path, std::wstring_view aside,
                                   std::wstring_view reason) {
  return L"Cannot move " + Quoted(path) + L" to " + Quoted(aside) + L". " + WithoutFullStop(reason);
}

}  // namespace vantrel
