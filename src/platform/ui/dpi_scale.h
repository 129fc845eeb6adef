// The rules of display scale: pixel numbers are written for 96 DPI and scaled for the DPI of
// the window that uses them.
#pragma once

namespace vantrel::ui {

inline constexpr int kDesignDpi = 96;
inline constexpr int kMaxDpi = 480;

// A DPI the system reports as 0 or absurd is taken as the design DPI.
constexpr int SaneDpi(int dpi) {
  return dpi <= 0 || dpi > kMaxDpi ? kDesignDpi : dpi;
}

// number * numerator / denominator, rounded half away from zero as MulDiv rounds.
constexpr int MulDivRounded(int number, int numerator, int denominator) {
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

// A 96-DPI design number in pixels at dpi.
constexpr int ScaleForDpi(int design, int dpi) {
  return MulDivRounded(design, SaneDpi(dpi), kDesignDpi);
}

// Pixels at dpi back in design numbers (exact for the numbers ScaleForDpi made when dpi >= 96).
constexpr int UnscaleForDpi(int pixels, int dpi) {
  return MulDivRounded(pixels, kDesignDpi, SaneDpi(dpi));
}

// Pixels at one DPI in pixels at another.
constexpr int RescaleForDpi(int pixels, int fromDpi, int toDpi) {
  return MulDivRounded(pixels, SaneDpi(toDpi), SaneDpi(fromDpi));
}

}  // namespace vantrel::ui
