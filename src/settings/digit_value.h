// The value of one digit in base 10 or 16, shared by the settings file's numbers and the
// version file's number.
#pragma once

namespace vantrel {

// -1 when c is no digit of that base.
inline int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace vantrel
