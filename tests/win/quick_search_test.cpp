/*
 * Exercises the quick search box and its list against a real main window, with live top-level
 * windows that carry distinctive titles as the data. Text put in the box goes to the main window's
 * filter, the main tree is rebuilt from it, and the quick list is filled as a copy of that tree.
 * The helpers read both trees back as plain rows, pixels and window handles, so a test can compare
 * copy with source. The fixture owns the three forms and publishes them through global pointers,
 * which have to be set before the forms are created and cleared after each test.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "inventory/myprocessunit.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/dlgQuickList.h"
#include "quicksearch/quick_search_art.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

struct Row {
  std::wstring text;
  // A negative index means a row without a picture, which the comparisons below treat as a valid
  // state.
  int image = -1;
  int lines = 0;
  bool selected = false;
  // Covers all four fields, so comparing two row vectors also catches a moved selection or a
  // changed number of child lines.
  bool operator==(const Row&) const = default;
};

// Walks only the top-level branches and counts the direct children of each. The selection is
// matched by item handle, so if a child line were selected, no row would be marked.
std::vector<Row> Rows(HWND tree) {
  std::vector<Row> rows;
  const HTREEITEM selected = TreeView_GetSelection(tree);
  for (HTREEITEM branch = TreeView_GetRoot(tree); branch;
       branch = TreeView_GetNextSibling(tree, branch)) {
    Row row;
    row.text = testing::TreeItemText(tree, branch, &row.image);
    row.selected = branch == selected;
    for (HTREEITEM line = TreeView_GetChild(tree, branch); line;
         line = TreeView_GetNextSibling(tree, line)) {
      ++row.lines;
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::wstring> Titles(HWND tree) {
  std::vector<std::wstring> titles;
  for (const Row& row : Rows(tree))
    titles.push_back(row.text);
  return titles;
}

// Gives empty text when nothing is selected, so a lost selection shows up as a failed comparison.
std::wstring SelectedText(HWND tree) {
  HTREEITEM node = TreeView_GetSelection(tree);
  return node ? testing::TreeItemText(tree, node) : L"";
}

// The picture of an image list's entry, drawn on a fixed background.
std::vector<std::uint32_t> IconPixels(HIMAGELIST icons, int index) {
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(icons, &width, &height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so the first pixel in memory is the top left one.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the scan lines have no padding, which lets the copy below read width *
  // height values in one run.
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  // Transparent parts of an icon leave the background showing, so the same grey is painted first
  // to make equal icons give equal pixels.
  RECT all{0, 0, width, height};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  ImageList_Draw(icons, index, dc, 0, 0, ILD_NORMAL);
  ::GdiFlush();
  // GDI may batch its drawing, so the flush has to come before the bitmap's memory is read
  // directly.
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  // The pixels belong to the DIB section and go away with the bitmap, so they are copied out
  // before it is deleted.
  std::vector<std::uint32_t> copy(pixels, pixels + width * height);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return copy;
}

// The structure starts zeroed, so a failed query, as for a null item, gives 0 and not stale data.
LPARAM RowData(HWND tree, HTREEITEM item) {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  TreeView_GetItem(tree, &tv);
  return tv.lParam;
}

// Each row of the quick list shows the picture and carries the window of the main tree's row
// for the same window.
void ExpectRowsMatchTheMainTree(HWND list, HWND main) {
  // The two image lists are separate, so equal indexes would prove nothing about the pictures.
  // Rows are compared by the pixels drawn from each list.
  HIMAGELIST listIcons = TreeView_GetImageList(list, TVSIL_NORMAL);
  HIMAGELIST mainIcons = TreeView_GetImageList(main, TVSIL_NORMAL);
  EXPECT_NE(listIcons, mainIcons) << "the list's pictures are a copy of its own";
  HTREEITEM mainRow = TreeView_GetRoot(main);
  // Both trees are walked in step, which makes the order of the rows part of the check.
  for (HTREEITEM row = TreeView_GetRoot(list); row; row = TreeView_GetNextSibling(list, row)) {
    // A list longer than the main tree stops here. The assertion leaves this helper only; the
    // calling test carries on, marked as failed.
    ASSERT_NE(mainRow, nullptr);
    int listImage = -1;
    int mainImage = -1;
    const std::wstring title = testing::TreeItemText(list, row, &listImage);
    testing::TreeItemText(main, mainRow, &mainImage);
    EXPECT_EQ(RowData(list, row), RowData(main, mainRow)) << title;
    EXPECT_NE(RowData(list, row), 0) << title;
    // Either both rows have a picture or neither has; the pixels are compared only in the first
    // case.
    EXPECT_EQ(listImage < 0, mainImage < 0) << title;
    if (listImage >= 0 && mainImage >= 0) {
      EXPECT_EQ(IconPixels(listIcons, listImage), IconPixels(mainIcons, mainImage)) << title;
    }
    mainRow = TreeView_GetNextSibling(main, mainRow);
  }
  // A main row left over means the list was copied short.
  EXPECT_EQ(mainRow, nullptr);
}

// A window whose class has a picture of its own, told apart from the test windows' one.
class WarningWindow {
 public:
  explicit WarningWindow(const wchar_t* title) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // More than one test creates this window. In the same process a later registration fails
    // because the class already exists, and the window is then created from the class registered
    // first.
    wc.lpszClassName = L"VantrelTestWindowWarning";
    wc.hIcon = ::LoadIconW(nullptr, IDI_WARNING);
    ::RegisterClassExW(&wc);
    // Shown without activation, so the new window does not take the focus from the form under
    // test.
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 120, 60, 300, 200,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  }
  ~WarningWindow() { ::DestroyWindow(hwnd_); }
  WarningWindow(const WarningWindow&) = delete;
  WarningWindow& operator=(const WarningWindow&) = delete;
  HWND Hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Measures the whole window including its frame, which is why the expected heights have a constant
// part besides the rows.
int Height(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r.bottom - r.top;
}

class QuickSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals point at the fixture's own members, so they are valid only between here and
    // TearDown.
    frmMain = &main_;
    frmQSearch = &search_;
    frmQuickList = &list_;
    ASSERT_TRUE(main_.Create());
    ASSERT_TRUE(search_.Create(nullptr));
    ASSERT_TRUE(list_.Create(nullptr));
    // Binding comes after all three forms exist and before anything is typed, since typing relies
    // on the link from box to main window and list.
    search_.Bind(main_.Controller(), list_);
    main_.ShowMainWindow();
    // Its tray icon comes after the list, and can bring the shell's tray window with it.
    ASSERT_TRUE(PumpUntil([&] { return main_.IsVisible() && main_.StartedUp(); }));
    // Some tests expect rows for windows created hidden, so the kind of list is chosen here before
    // any filter is typed.
    main_.AllVisible1Click(kListAll);
    mainTree_ = ::GetDlgItem(main_.Hwnd(), ids::kTvWindows);
    listTree_ = list_.Tree().Hwnd();
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the globals never outlast the forms they point to.
    frmMain = nullptr;
    frmQSearch = nullptr;
    frmQuickList = nullptr;
  }

  // The field's text as typing leaves it; its change handling runs before this returns.
  void Type(const std::wstring& text) const { search_.SearchField().SetText(text); }
  // Calls the handler directly and not through the message queue, so its effects can be checked on
  // the next line.
  void Key(unsigned key, ShiftState shift = {}) { search_.eSearchKeyDown(key, shift); }
  void OpenBox() {
    search_.ShowOrFront();
    ASSERT_TRUE(PumpUntil([&] { return search_.IsVisible(); }));
  }

  // Declared first because main_ is constructed with a reference to it; members are destroyed in
  // reverse order, so it also outlives main_.
  Win32WindowManager windows_;
  TfrmMain main_{windows_};
  TfrmQSearch search_;
  TfrmQuickList list_;
  HWND mainTree_ = nullptr;
  HWND listTree_ = nullptr;
};

TEST_F(QuickSearchTest, CopiesTheMainTreeWithItsImagesAndCutsWideRows) {
  // The title is 79 characters long, well beyond what the list keeps.
  const std::wstring wide = L"vqs-copy " + std::wstring(70, L'M');
  TestWindow a({.title = wide});
  TestWindow b({.title = L"vqs-copy short"});
  Type(L"vqs-copy");

  EXPECT_EQ(main_.FilterBox().Text(), L"vqs-copy");
  ASSERT_EQ(Titles(mainTree_).size(), 2u);

  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, QuickSearchFont(search_.Dpi()));
  SIZE a_size{};
  ::GetTextExtentPoint32W(dc, L"A", 1, &a_size);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // The number of characters kept comes from the width of one A, with whole-number division. If A
  // is 7 wide, 339 / 7 is 48, less 5 leaves 43 characters before the dots.
  const std::size_t kept = static_cast<std::size_t>(339 / a_size.cx - 5);

  const std::vector<Row> main = Rows(mainTree_);
  const std::vector<Row> rows = Rows(listTree_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, wide.substr(0, kept) + L"...");
  EXPECT_EQ(rows[1].text, L"vqs-copy short");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].image, main[i].image) << i;
    EXPECT_GE(rows[i].image, 0) << "our own windows have class icons";
    EXPECT_EQ(rows[i].lines, 4) << i;
    EXPECT_EQ(rows[i].selected, i == 0) << i;
  }
  ExpectRowsMatchTheMainTree(listTree_, mainTree_);
  EXPECT_TRUE(list_.IsVisible());
  // Each row adds 20 to a fixed 26, so two rows give 66.
  EXPECT_EQ(Height(list_.Hwnd()), 20 * 2 + 26);
}

// The auto-refresh timer rebuilds the main list while the box is open, after a window that
// sorts first has appeared: the quick list is copied again, on the same window, with its
// pictures right, and Down then Enter act on the highlighted row.
TEST_F(QuickSearchTest, ARebuildWhileTheBoxIsOpenCopiesTheListAgain) {
  TestWindow b({.title = L"vqs-rebuild b"});
  // One window without an icon and one hidden window put rows of different kinds through the copy.
  TestWindow c({.title = L"vqs-rebuild c", .withIcon = false});
  TestWindow d({.title = L"vqs-rebuild d", .visible = false});
  OpenBox();
  Type(L"vqs-rebuild");
  Key(vk::kDown);
  ASSERT_EQ(SelectedText(listTree_), L"vqs-rebuild c");
  const int heightBefore = Height(list_.Hwnd());

  // Its title sorts ahead of the others, so each existing row moves down by one and a selection
  // kept by position would land on the wrong window.
  WarningWindow a(L"vqs-rebuild a");
  ::SendMessageW(main_.Hwnd(), WM_TIMER, ids::kTimer1, 0);
  EXPECT_EQ(Titles(listTree_), (std::vector<std::wstring>{L"vqs-rebuild a", L"vqs-rebuild b",
                                                          L"vqs-rebuild c", L"vqs-rebuild d"}));
  EXPECT_EQ(SelectedText(listTree_), L"vqs-rebuild c");
  EXPECT_EQ(SelectedText(mainTree_), L"vqs-rebuild c");
  ExpectRowsMatchTheMainTree(listTree_, mainTree_);
  // One more row: by the same sum, three rows give 86 and four give 106.
  EXPECT_EQ(Height(list_.Hwnd()), heightBefore + 20);

  Key(vk::kDown);
  // Compares the window handle carried by the row, so the check holds whatever the row's text
  // says.
  EXPECT_EQ(RowData(listTree_, TreeView_GetSelection(listTree_)),
            static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(d.Hwnd())));
  Key(vk::kReturn);
  EXPECT_TRUE(::IsWindowVisible(d.Hwnd())) << "the highlighted window is the one shown";
  EXPECT_FALSE(search_.IsVisible());
}

// The list keeps its pictures from one fill to the next; a move to a monitor of another scale
// draws them again at that scale, and back, and the rows show their windows' icons throughout.
TEST_F(QuickSearchTest, KeptPicturesFollowTheListThroughScaleChanges) {
  TestWindow b({.title = L"vqs-scale b"});
  WarningWindow a(L"vqs-scale a");
  OpenBox();
  Type(L"vqs-scale");
  ExpectRowsMatchTheMainTree(listTree_, mainTree_);
  const int from = list_.Dpi();
  // The first scale always differs from the current one: starting at 96 the list goes to 144 and
  // back to 96, starting at 144 it goes to 192 and back.
  for (const int dpi : {from == 144 ? 192 : 144, from}) {
    RECT suggested = list_.WindowRect();
    ::SendMessageW(list_.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
  }
  ASSERT_EQ(list_.Dpi(), from);
  ASSERT_EQ(Titles(listTree_), (std::vector<std::wstring>{L"vqs-scale a", L"vqs-scale b"}));
  ExpectRowsMatchTheMainTree(listTree_, mainTree_);
  // Filled again for another text, at the same scale, the pictures kept serve the rows.
  Type(L"vqs-scale ");
  // Both titles contain the text with its trailing space, so the same two rows come back, but each
  // change of text causes a fresh fill.
  Type(L"vqs-scale");
  ExpectRowsMatchTheMainTree(listTree_, mainTree_);
}

// A rebuild while the box is hidden leaves the list alone.
TEST_F(QuickSearchTest, ARebuildWithTheBoxHiddenCopiesNothing) {
  TestWindow b({.title = L"vqs-hidden b"});
  OpenBox();
  Type(L"vqs-hidden");
  search_.Hide();
  TestWindow a({.title = L"vqs-hidden a"});
  // The main tree picks up the new window while the list still holds the row from before the box
  // was hidden.
  main_.btnRefreshListClick();
  EXPECT_EQ(Titles(mainTree_).size(), 2u);
  EXPECT_EQ(Titles(listTree_), std::vector<std::wstring>{L"vqs-hidden b"});
}

TEST_F(QuickSearchTest, RowsAreCutExactlyWhenWiderThanTheListLessForty) {
  // Two titles either side of the limit, as the text extent of the box's font measures them.
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, QuickSearchFont(search_.Dpi()));
  auto width = [dc](const std::wstring& text) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  };
  // Mixes narrow, wide and non-ASCII characters, so a cut based on a character count or an average
  // width would miss the limit.
  const std::wstring pattern = L"Wil.-\x00e9M \x0416q";
  std::wstring narrow = L"vqs-edge ";
  // Grows the title until one more character would pass 299, which is 339 less 40. The start is 9
  // characters long and the pattern 10, so the first one added is the pattern's last, q, and then
  // it starts over from W.
  while (width(narrow + pattern[narrow.size() % pattern.size()]) <= 299)
    narrow += pattern[narrow.size() % pattern.size()];
  // Exactly one character longer than the title that fits, and so the first to exceed the limit.
  const std::wstring wide = narrow + pattern[narrow.size() % pattern.size()];
  ::SelectObject(dc, old);
  ::DeleteDC(dc);

  TestWindow a({.title = narrow});
  TestWindow b({.title = wide});
  Type(L"vqs-edge");
  const std::vector<Row> rows = Rows(listTree_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, narrow) << "no wider than the limit: kept";
  EXPECT_NE(rows[1].text, wide);
  EXPECT_EQ(rows[1].text.substr(rows[1].text.size() - 3), L"...");
}

TEST_F(QuickSearchTest, TheSameFilterTextAgainLeavesTheMainTreeAsItWas) {
  TestWindow first({.title = L"vqs-same first"});
  Type(L"vqs-same");
  ASSERT_EQ(Titles(listTree_), std::vector<std::wstring>{L"vqs-same first"});

  TestWindow second({.title = L"vqs-same second"});
  // Clearing the field hides the list but leaves the main filter as it was. Typing the old text
  // again therefore changes nothing there, and the second window stays unseen.
  Type(L"");
  EXPECT_FALSE(list_.IsVisible());
  EXPECT_EQ(main_.FilterBox().Text(), L"vqs-same");
  Type(L"vqs-same");
  EXPECT_EQ(Titles(mainTree_), std::vector<std::wstring>{L"vqs-same first"}) << "no rebuild";
  EXPECT_EQ(Titles(listTree_), std::vector<std::wstring>{L"vqs-same first"});

  // A text that really differs forces the rebuild that finds the second window.
  Type(L"vqs-sam");
  EXPECT_EQ(Titles(listTree_), (std::vector<std::wstring>{L"vqs-same first", L"vqs-same second"}));
}

// Characters that arrive together are taken together: one rebuild for the last text, ending in
// exactly what typing them one at a time gives.
TEST_F(QuickSearchTest, ABurstOfTypingRebuildsOnceAndEndsAsSlowTyping) {
  TestWindow a({.title = L"vqs-burst alpha"});
  TestWindow b({.title = L"vqs-burst beta"});
  TestWindow c({.title = L"vqs-bursting gamma"});
  OpenBox();
  int refreshes = 0;
  // The factory is used as a counter of rebuilds. It still returns a working object, so the rows
  // come out as usual.
  main_.SetOwnerNamesFactory([&] {
    ++refreshes;
    return std::make_unique<PerRefreshOwnerNames>(windows_, main_.Processes());
  });
  const HWND field = search_.SearchField().Hwnd();
  const HWND status = ::GetDlgItem(main_.Hwnd(), ids::kSbMain);
  struct State {
    std::vector<Row> main, list;
    std::wstring status;
    bool listShown = false;
    bool operator==(const State&) const = default;
  };
  // Takes everything the two ways of typing must agree on: both trees, the first part of the
  // status bar and whether the list is shown.
  auto state = [&] {
    wchar_t text[256] = {};
    ::SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return State{Rows(mainTree_), Rows(listTree_), text, list_.IsVisible()};
  };
  const std::wstring typed = L"vqs-burst ";

  Type(L"");
  // Reset after the field is cleared, so only the typing that follows is counted.
  refreshes = 0;
  for (wchar_t ch : typed)
    ::SendMessageW(field, WM_CHAR, ch, 1);  // each one handled before the next arrives
  const State slow = state();
  // Ten characters, the last one a space, give ten rebuilds.
  EXPECT_EQ(refreshes, static_cast<int>(typed.size()));
  // The trailing space keeps the bursting title out, so two of the three windows match.
  ASSERT_EQ(slow.list.size(), 2u);

  Type(L"");
  refreshes = 0;
  for (wchar_t ch : typed)
    ::PostMessageW(field, WM_CHAR, ch, 1);
  // Both conditions are needed: before the first character is handled no rebuild is waiting yet,
  // and the full text can be in the field while its rebuild is still held back.
  ASSERT_TRUE(PumpUntil([&] {
    return search_.SearchField().Text() == typed && !main_.FilterRebuildWaiting();
  }));
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(state() == slow);

  // A key that acts on the list while a rebuild is held back finds the list of the last text.
  Type(L"");
  for (wchar_t ch : std::wstring(L"vqs-bursting"))
    ::PostMessageW(field, WM_CHAR, ch, 1);
  ::PostMessageW(field, WM_KEYDOWN, vk::kDown, 1);
  ASSERT_TRUE(PumpUntil([&] { return !main_.FilterRebuildWaiting() && list_.IsVisible(); }));
  EXPECT_EQ(Titles(listTree_), std::vector<std::wstring>{L"vqs-bursting gamma"});
  // Only one row matches the last text, so Down stays on it; a selection elsewhere would mean the
  // key had acted on an older list.
  EXPECT_EQ(SelectedText(mainTree_), L"vqs-bursting gamma");
}

TEST_F(QuickSearchTest, UpAndDownMoveBothTreesAndStopAtTheEnds) {
  TestWindow a({.title = L"vqs-keys a"});
  TestWindow b({.title = L"vqs-keys b"});
  OpenBox();
  Type(L"vqs-keys");
  struct Step {
    unsigned key;
    const wchar_t* expected;
  };
  // The first Up and the second Down are tried at the ends of the list and must leave the
  // selection where it is, without wrapping.
  const Step steps[] = {{vk::kUp, L"vqs-keys a"},
                        {vk::kDown, L"vqs-keys b"},
                        {vk::kDown, L"vqs-keys b"},
                        {vk::kUp, L"vqs-keys a"}};
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(SelectedText(mainTree_), step.expected);
    EXPECT_EQ(SelectedText(listTree_), step.expected);
  }
  Key(vk::kEscape);
  EXPECT_TRUE(search_.IsVisible()) << "Escape does not close the box";
}

TEST_F(QuickSearchTest, EnterRunsTheMainCommandThenHidesTheBoxAndItsList) {
  TestWindow target({.title = L"vqs-enter target"});
  OpenBox();
  Key(vk::kReturn);
  EXPECT_TRUE(search_.IsVisible()) << "Enter with an empty field does nothing";

  Type(L"vqs-enter");
  ASSERT_TRUE(list_.IsVisible());
  // The target can be hidden only if the command still finds its selection, so the main command
  // has to run before the box and list go away.
  Key(vk::kReturn, ShiftState{.alt = true});
  EXPECT_FALSE(::IsWindowVisible(target.Hwnd())) << "Alt+Enter hides the selected window";
  EXPECT_FALSE(search_.IsVisible());
  EXPECT_FALSE(list_.IsVisible());
}

TEST_F(QuickSearchTest, KeysInTheListSteerTheMainTreeAndKeepTheBoxOpen) {
  TestWindow a({.title = L"vqs-list a"});
  // Starts hidden, so its becoming visible later proves that Enter acted on this row.
  TestWindow b({.title = L"vqs-list b", .visible = false});
  OpenBox();
  Type(L"vqs-list");
  ::SendMessageW(listTree_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SelectedText(mainTree_), L"vqs-list b");
  EXPECT_EQ(SelectedText(listTree_), L"vqs-list b") << "one step, by the list's own handling";
  ::SendMessageW(listTree_, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(::IsWindowVisible(b.Hwnd())) << "Enter shows the main tree's selected window";
  // Unlike Enter in the search field, Enter in the list leaves both windows open.
  EXPECT_TRUE(search_.IsVisible());
  EXPECT_TRUE(list_.IsVisible());
}

TEST_F(QuickSearchTest, PlaceToSaveKeepsTheLoadedPlaceUntilTheBoxIsShown) {
  // Until the box has been shown, its real position means nothing, so the loaded values are what
  // would be saved.
  search_.SavedLeft = 123;
  search_.SavedTop = 456;
  EXPECT_EQ(search_.PlaceToSave(), (Point{123, 456}));

  OpenBox();
  ::SetWindowPos(search_.Hwnd(), nullptr, 300, 200, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(search_.PlaceToSave(), (Point{300, 200}));
  search_.Hide();
  // Hiding writes the current position back into the saved fields, so the place reported stays the
  // same once the box is gone.
  EXPECT_EQ((Point{search_.SavedLeft, search_.SavedTop}), (Point{300, 200}));
  EXPECT_EQ(search_.PlaceToSave(), (Point{300, 200}));
}

}  // namespace
}  // namespace vantrel
