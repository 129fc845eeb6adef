// The dark look of a form and its controls, chosen by each control's window class, so that a
// control added to any form comes out dark without work of its own. Nothing here runs in light or
// High Contrast: the controls then draw themselves exactly as the system draws them.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>

namespace vantrel::ui {

// Gives the form (its title bar, its window menu) and every child the look of the theme: dark,
// or back to the system's own. A child already in that look is left as it is, so calling it
// again picks up only the controls made since.
void ApplyFormTheme(HWND form, bool dark, bool frameToo);

// A message to a dark form that its look answers: its children's colours, its background, the
// tool bars' buttons and the menu bar. True when answered, with the result.
bool DarkFormMessage(HWND form, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// How many controls hold a dark look now (each keeps a little state of its own).
std::size_t DarkControlsHeld();

// A dark tree's row before it is painted: the page's colours, or the selection's.
void DarkTreeItem(HWND tree, NMTVCUSTOMDRAW& draw);
// The same for a list view's row; its selection is drawn in our colours, not the system's.
void DarkListItem(HWND list, NMLVCUSTOMDRAW& draw);

// The menu bar messages Windows 10 and 11 send while they draw a window's menu bar (there is no
// dark menu bar of the system's own); undocumented, and never sent by Windows 7, 8 or Wine.
inline constexpr UINT kWmUahDrawMenu = 0x0091;
inline constexpr UINT kWmUahDrawMenuItem = 0x0092;

// What those messages carry, as win32 programs that draw dark menu bars know it.
struct UahMenu {
  HMENU menu;
  HDC dc;
  DWORD flags;
};
struct UahMenuItem {
  int position;
  DWORD metrics[8];
  DWORD popupMetrics[5];
};
struct UahDrawMenuItem {
  DRAWITEMSTRUCT draw;
  UahMenu menu;
  UahMenuItem item;
};

}  // namespace vantrel::ui
