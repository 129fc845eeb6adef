// The main window's side of the layouts: File > Save Layout..., the Restore Layout submenus of
// the File menu and the tray menu, Undo Layout Restore, and what the automatic layouts need of
// a window (the display change, windows moved, a timer).
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dlgMain.h"
#include "platform/ui/control_ids.h"

namespace vantrel {
namespace {

// The items of a Restore Layout submenu: the layouts, the most recently taken first; an
// automatic one by its set-up.
void FillRestoreMenu(HMENU menu, const std::vector<layouts::LayoutEntry>& entries) {
  while (::GetMenuItemCount(menu) > 0)
    ::DeleteMenu(menu, 0, MF_BYPOSITION);
  int id = ids::kRestoreLayoutFirst;
  for (const layouts::LayoutEntry& entry : entries) {
    if (id > ids::kRestoreLayoutLast)
      break;
    std::wstring text = entry.name;
    if (entry.automatic)
      text = L"Automatic: " + entry.description;
    // An ampersand in a name is shown, not taken as a mnemonic.
    std::wstring shown;
    for (wchar_t c : text) {
      shown += c;
      if (c == L'&')
        shown += L'&';
    }
    ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id++), shown.c_str());
  }
  if (entries.empty())
    ::AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, L"(no layout saved)");
}

}  // namespace

void TfrmMain::SaveLayout1Click() {
  controller_.SaveLayout();
}

void TfrmMain::UndoLayout1Click() {
  controller_.UndoLayout();
}

// The item's layout as the menu showed it; a command sent without the menu (a script, the
// probe) counts the layouts as the menu would list them now.
void TfrmMain::RestoreLayoutClick(int id) {
  const std::size_t index = static_cast<std::size_t>(id - ids::kRestoreLayoutFirst);
  const std::vector<layouts::LayoutEntry> entries =
      shownLayouts_.empty() ? controller_.LayoutEntries() : std::exchange(shownLayouts_, {});
  if (index < entries.size())
    controller_.RestoreLayout(entries[index].id);
}

// Each opening reads the file again, so a layout saved by vantrelctl is there.
void TfrmMain::OnInitMenuPopup(HMENU menu) {
  if (menu == restoreMenu_ || menu == trayRestoreMenu_) {
    shownLayouts_ = controller_.LayoutEntries();
    FillRestoreMenu(menu, shownLayouts_);
  } else if (menu == fileMenu_) {
    ::EnableMenuItem(menu, ids::kUndoLayout1,
                     MF_BYCOMMAND | (controller_.CanUndoLayout() ? MF_ENABLED : MF_GRAYED));
  }
}

// The tray menu shows Restore Layout only while there is a layout to restore.
void TfrmMain::UpdateTrayLayoutsItem() {
  const bool any = !controller_.LayoutEntries().empty();
  const bool shown = trayRestoreMenu_ != nullptr;
  if (any == shown)
    return;
  if (any) {
    trayRestoreMenu_ = ::CreatePopupMenu();
    ::InsertMenuW(pmTray.Get(), 3, MF_BYPOSITION | MF_POPUP,
                  reinterpret_cast<UINT_PTR>(trayRestoreMenu_), L"&Restore Layout");
  } else {
    ::DeleteMenu(pmTray.Get(), 3, MF_BYPOSITION);  // destroys the submenu too
    trayRestoreMenu_ = nullptr;
  }
}

std::optional<std::wstring> TfrmMain::AskLayoutName(const std::wstring& offered) {
  return layoutName_.Ask(QuestionOwner(), offered, L"Save Layout");
}

std::optional<std::wstring> TfrmMain::AskNewLayoutName(const std::wstring& offered) {
  return layoutName_.Ask(QuestionOwner(), offered, L"Rename Layout");
}

namespace {

// When a layout was taken, in the user's own short date and time, local time.
std::wstring LocalDateTime(std::int64_t secondsSince1970) {
  constexpr std::int64_t kFrom1601 = 11644473600;  // seconds from 1601 to 1970
  if (secondsSince1970 < 0)
    return {};
  ULARGE_INTEGER ticks;
  ticks.QuadPart = static_cast<ULONGLONG>(secondsSince1970 + kFrom1601) * 10000000ULL;
  const FILETIME utc{ticks.LowPart, ticks.HighPart};
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  if (!::FileTimeToSystemTime(&utc, &universal) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return {};
  }
  wchar_t date[64] = {};
  wchar_t time[64] = {};
  ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, 64);
  ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, time, 64);
  return std::wstring(date) + L" " + time;
}

}  // namespace

// The page's questions stand over the options dialog, which is modal then.
LayoutsPageActions TfrmMain::LayoutsPage() {
  LayoutsPageActions page;
  page.list = [this](std::wstring& problem) {
    pageLayouts_ = controller_.LayoutEntries();
    problem = controller_.LayoutsReadProblem();
    std::vector<LayoutRow> rows;
    for (const layouts::LayoutEntry& entry : pageLayouts_) {
      rows.push_back({entry.automatic ? L"(automatic)" : entry.name, entry.description,
                      std::to_wstring(entry.windowCount), LocalDateTime(entry.takenAt),
                      entry.automatic});
    }
    return rows;
  };
  auto over = [this](HWND owner, auto command) {
    questionOwner_ = owner;
    std::wstring done = command();
    questionOwner_ = nullptr;
    return done;
  };
  page.deleteRow = [this, over](std::size_t row, HWND owner) {
    if (row >= pageLayouts_.size())
      return std::wstring();
    const layouts::LayoutEntry entry = pageLayouts_[row];
    return over(owner, [&] { return controller_.DeleteLayout(entry); });
  };
  page.renameRow = [this, over](std::size_t row, HWND owner) {
    if (row >= pageLayouts_.size())
      return std::wstring();
    const layouts::LayoutEntry entry = pageLayouts_[row];
    return over(owner, [&] { return controller_.RenameLayout(entry); });
  };
  return page;
}

void TfrmMain::SetAutoLayoutTimer(std::optional<std::int64_t> delayMs) {
  if (!delayMs) {
    ::KillTimer(Hwnd(), ids::kAutoLayoutTimer);
    return;
  }
  const auto ms = static_cast<UINT>(std::clamp<std::int64_t>(*delayMs, USER_TIMER_MINIMUM, 60000));
  ::SetTimer(Hwnd(), ids::kAutoLayoutTimer, ms, nullptr);
}

void TfrmMain::AutoLayoutTimer() {
  ::KillTimer(Hwnd(), ids::kAutoLayoutTimer);
  controller_.AutoLayoutTick();
}

void TfrmMain::SetLayoutDpiTimer(int delayMs) {
  ::SetTimer(Hwnd(), ids::kLayoutDpiTimer, static_cast<UINT>(delayMs), nullptr);
}

void TfrmMain::LayoutDpiTimer() {
  ::KillTimer(Hwnd(), ids::kLayoutDpiTimer);
  controller_.LayoutDpiTick();
}

// While the automatic layouts are on, other programs' windows are heard (see WindowMovesWatch);
// while off there is no hook at all.
void TfrmMain::WatchWindowMoves(bool on) {
  if (on == movesWatch_.Watching())
    return;
  if (on)
    movesWatch_.Start([this](WindowHandle window) { controller_.WindowMoved(window); });
  else
    movesWatch_.Stop();
}

}  // namespace vantrel
