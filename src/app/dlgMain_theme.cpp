// The main window's part in the theme: what it draws of its own for a theme, and hearing
// Windows change its app mode or High Contrast.
#include <cwchar>
#include <utility>

#include "app/button_images.h"
#include "app/dlgMain.h"
#include "platform/ui/appearance.h"

namespace vantrel {

void TfrmMain::OnThemeChanged() {
  // The old pictures live until both tool bars hold the new ones.
  const ui::ImageList old = std::move(ilButtons);
  ilButtons.Create(Scaled(kButtonImageSize), Scaled(kButtonImageSize), 10);
  AddButtonImages(ilButtons, Dpi(), ui::DarkFor(Hwnd()));
  for (const ui::Toolbar* bar : {&tbMain, &tbActions}) {
    bar->SetImageList(ilButtons.Get());
    ::InvalidateRect(bar->Hwnd(), nullptr, TRUE);
  }
}

// "ImmersiveColorSet" comes with a change of the app mode (and of the accent colour); High
// Contrast comes as its own setting and as a change of the system colours.
void TfrmMain::OnSettingChange(WPARAM action, LPARAM area) {
  const auto* name = reinterpret_cast<const wchar_t*>(area);
  const bool colourSet = name && std::wcscmp(name, L"ImmersiveColorSet") == 0;
  if (colourSet || action == SPI_SETHIGHCONTRAST)
    ui::Appearance::Instance().SystemChanged();
}

}  // namespace vantrel
