// Entry of the Windows test tier, run under Wine.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string_view>

#include "win/clipboard_reader.h"

// With a clipboard flag as first argument, the process does just that job and exits with its
// result, before GoogleTest sees the arguments.
int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wstring_view(argv[1]) == vantrel::testing::kPrintClipboardFlag)
    return vantrel::testing::PrintClipboard();
  if (argc > 1 && std::wstring_view(argv[1]) == vantrel::testing::kHoldClipboardFlag)
    return vantrel::testing::HoldClipboard();
  // Registers window classes such as the tree view's, which must exist before a test creates such
  // a control.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
