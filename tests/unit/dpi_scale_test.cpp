/*
 * Checks the conversion between design numbers, given at 96 DPI, and pixels at another DPI, with
 * 96 standing in for a reported DPI that is out of range.
 */
#include "platform/ui/dpi_scale.h"

#include <gtest/gtest.h>

namespace vantrel::ui {
namespace {

TEST(DpiScale, ZeroOrAbsurdDpiIsTakenAsTheDesignDpi) {
  struct Case {
    int reported;
    int taken;
  };
  const Case cases[] = {{0, 96},  {-120, 96}, {481, 96},  {100000, 96},
                        {96, 96}, {120, 120}, {144, 144}, {480, 480}};
  for (const Case& c : cases)
    EXPECT_EQ(SaneDpi(c.reported), c.taken) << c.reported;
}

TEST(DpiScale, DesignNumbersScaleAsMulDivRounds) {
  struct Case {
    int design;
    int dpi;
    int pixels;
  };
  // Halves round away from zero: 19 * 144 / 96 = 28.5 gives 29, and -11 gives -16.5, then -17.
  const Case cases[] = {
      {292, 96, 292},  {479, 96, 479},  {19, 144, 29}, {331, 144, 497},
      {-11, 144, -17}, {153, 144, 230}, {20, 192, 40}, {10, 120, 13},
      {13, 144, 20},   {0, 192, 0},     {240, 0, 240},  // an absurd DPI scales as 96
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaleForDpi(c.design, c.dpi), c.pixels) << c.design << " at " << c.dpi;
}

// Above 96 DPI half a pixel is less than half a design unit, so rounding is undone on the way
// back.
TEST(DpiScale, ScaledNumbersComeBackWholeAtOrAboveTheDesignDpi) {
  for (int dpi : {96, 120, 144, 168, 192, 240, 288, 480}) {
    for (int design = -50; design <= 600; ++design)
      ASSERT_EQ(UnscaleForDpi(ScaleForDpi(design, dpi), dpi), design) << design << " at " << dpi;
  }
  EXPECT_EQ(RescaleForDpi(300, 96, 144), 450);
  EXPECT_EQ(RescaleForDpi(450, 144, 96), 300);
}

}  // namespace
}  // namespace vantrel::ui
