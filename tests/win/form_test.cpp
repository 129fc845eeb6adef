#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_forms.h"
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

// What a window's WM_DESTROY found: whether it came, and whether the form still answered for
// the window then (its object linked), so that the form's own handler ran.
struct DestroySeen {
  const char* name = "";
  const ui::Form* form = nullptr;
  bool seen = false;
  bool handledByForm = false;
};

LRESULT CALLBACK WatchDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT_PTR /*id*/, DWORD_PTR data) {
  auto* watch = reinterpret_cast<DestroySeen*>(data);
  if (message == WM_DESTROY) {
    watch->seen = true;
    watch->handledByForm =
        ::GetWindowLongPtrW(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(watch->form);
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, WatchDestroy, 1);
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST(ProgramForms, EveryFormHandlesItsOwnWmDestroy) {
  wchar_t exe[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring settings(exe);
  settings = settings.substr(0, settings.find_last_of(L"\\/") + 1) + L"options.conf";
  ::DeleteFileW(settings.c_str());
  ProgramForms forms;
  ASSERT_TRUE(forms.Create());
  std::vector<DestroySeen> watches = {
      {"main window", &forms.main},          {"about box", &forms.about},
      {"options dialog", &forms.options},    {"quick search box", &forms.search},
      {"highlight overlay", &forms.overlay}, {"quick list", &forms.quickList},
      {"update window", &forms.updater},
  };
  for (DestroySeen& watch : watches) {
    ASSERT_TRUE(::IsWindow(watch.form->Hwnd())) << watch.name;
    ::SetWindowSubclass(watch.form->Hwnd(), WatchDestroy, 1, reinterpret_cast<DWORD_PTR>(&watch));
  }
  // The quick search box open, as at many an exit: its hide at destruction saves nothing.
  forms.search.Show();
  forms.Destroy();
  MSG quit;
  ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the main window's, at its end
  for (const DestroySeen& watch : watches) {
    EXPECT_TRUE(watch.seen) << watch.name;
    EXPECT_TRUE(watch.handledByForm) << watch.name;
    EXPECT_EQ(watch.form->Hwnd(), nullptr) << watch.name;
  }
  EXPECT_EQ(::GetFileAttributesW(settings.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace vantrel
