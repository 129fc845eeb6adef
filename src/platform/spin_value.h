// The rule of a spin control's attached edit field: the text counts only when it is a whole
// number within the control's range; anything else leaves the position as it was.
#pragma once

#include <optional>
#include <string_view>

namespace vantrel {

// The number the text holds when it is a whole decimal number (blanks around it and a sign
// allowed) between minimum and maximum inclusive.
std::optional<int> SpinTextValue(std::wstring_view text, int minimum, int maximum);

// One step of the arrows from position by delta, held within minimum and maximum.
int SpinStep(int position, int delta, int minimum, int maximum);

}  // namespace vantrel
