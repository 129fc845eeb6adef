#pragma once

#include <windows.h>

namespace vantrel::ui {

// Tahoma 8 pt, the face of every form; one instance for the whole run.
HFONT FormFont();

}  // namespace vantrel::ui
