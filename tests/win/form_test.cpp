#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/wnd.h"

namespace vantrel {
namespace {

// A form that hands every message to DefWindowProc itself, as new forms often do.
class PlainForm final : public ui::Form {
 public:
  bool Create() {
    CreateArgs args;
    args.className = L"VantrelTestPlainForm";
    args.caption = L"Vantrel plain form";
    return CreateForm(args);
  }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
  }
};

TEST(Form, EveryWayOfClosingOnlyHides) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {"WM_CLOSE", WM_CLOSE, 0},
      {"SC_CLOSE (the title bar, Alt+F4)", WM_SYSCOMMAND, SC_CLOSE},
  };
  PlainForm form;
  ASSERT_TRUE(form.Create());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.Show();
    ASSERT_TRUE(form.IsVisible());
    ::SendMessageW(form.Hwnd(), c.message, c.wParam, 0);
    EXPECT_TRUE(::IsWindow(form.Hwnd()));
    EXPECT_FALSE(form.IsVisible());
  }
}

}  // namespace
}  // namespace vantrel
