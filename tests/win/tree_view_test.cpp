#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/controls.h"
#include "test_windows.h"

namespace vantrel {
namespace {

// What a paint of one window was made of, seen by a hook on this thread.
struct PaintsSeen {
  HWND window = nullptr;
  int frames = 0;  // WM_NCPAINT: the scroll bars and the border
  int clients = 0;  // WM_PAINT
};
PaintsSeen* g_seen = nullptr;

LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && g_seen && message->hwnd == g_seen->window) {
    if (message->message == WM_NCPAINT)
      ++g_seen->frames;
    else if (message->message == WM_PAINT)
      ++g_seen->clients;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class TreeRefill : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExW(0, L"STATIC", L"Vantrel tree refill", WS_POPUP | WS_VISIBLE,
                                100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ASSERT_TRUE(tree_.Create(parent_, 1, WS_VISIBLE));
    tree_.SetBounds(0, 0, 300, 200);
    hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    g_seen = nullptr;
    if (hook_)
      ::UnhookWindowsHookEx(hook_);
    if (parent_)
      ::DestroyWindow(parent_);
  }

  void Fill(int rows) const {
    tree_.SetRedraw(false);
    tree_.Clear();
    for (int i = 0; i < rows; ++i)
      tree_.Add(nullptr, L"Row " + std::to_wstring(i));
    tree_.SetRedraw(true);
  }

  PaintsSeen Paint() const {
    PaintsSeen seen{tree_.Hwnd()};
    g_seen = &seen;
    ::UpdateWindow(tree_.Hwnd());
    g_seen = nullptr;
    return seen;
  }

  HWND parent_ = nullptr;
  ui::TreeView tree_;
  HHOOK hook_ = nullptr;
};

// A refill repaints its rows; the scroll bars only when they changed or were waiting for a paint
// already.
TEST_F(TreeRefill, PaintsTheScrollBarsAgainOnlyWhenTheyChanged) {
  struct Case {
    const char* name;
    int rowsAfter;
    bool frameWaiting;
    bool framePainted;
  };
  const Case cases[] = {
      {"the same rows again", 40, false, false},
      {"more rows: a longer scroll range", 60, false, true},
      {"fewer rows than fit: the bar goes", 3, false, true},
      {"the same rows, the frame already waiting for a paint", 40, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(40);
    // Whatever else was waiting (the window's first showing) is painted before the refill.
    ASSERT_TRUE(testing::PumpUntil([&] {
      Paint();
      return !::GetUpdateRect(tree_.Hwnd(), nullptr, FALSE);
    }));
    if (c.frameWaiting)
      ::RedrawWindow(tree_.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    Fill(c.rowsAfter);
    const PaintsSeen seen = Paint();
    EXPECT_GE(seen.clients, 1);
    EXPECT_EQ(seen.frames > 0, c.framePainted);
  }
}

}  // namespace
}  // namespace vantrel
