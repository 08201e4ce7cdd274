/*
 * Checks how sweeps (start:end:step) and notch lists become angles and cut-offs, and which texts
 * are refused with std::invalid_argument. A percent sign marks an item as a cut-off; a bare number
 * is a lift-arm angle.
 */
#include "cli/angle_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

TEST(AngleLists, SweepCountsStepsWithoutDrift) {
  std::vector<double> angles = cli::sweep_angles("-45:45:0.01");
  // 90 degrees in steps of 0.01 is 9000 steps, and both ends count, which gives 9001 angles.
  // Adding 0.01 that many times would pile up rounding error.
  ASSERT_EQ(angles.size(), 9001u);
  EXPECT_DOUBLE_EQ(angles.front(), -45);
  EXPECT_NEAR(angles.back(), 45, 1e-9);
  EXPECT_EQ(cli::sweep_angles("10:0:-5"), (std::vector<double>{10, 5, 0}));
  for (const char* bad : {"1:2", "1:2:0", "0:10:-1", "a:2:1", "1:2:3:"})
    EXPECT_THROW(cli::sweep_angles(bad), std::invalid_argument) << bad;
}

TEST(AngleLists, SweepRefusesStepsTooSmallAndEndsPastTheLiftArm) {
  const struct {
    const char* sweep;
    const char* message;
  } cases[] = {
      {"0:1e-320:1e-322", "--sweep step 1e-322 is too small"},
      {"-1e308:1e308:1e307", "--sweep start -1e308 is outside -90 to 90 degrees"},
      {"0:95:5", "--sweep end 95 is outside -90 to 90 degrees"},
      {"0:1:0x1", "--sweep step \"0x1\" is not a number"},
      {"-90:90:0.0001", "gives more than a million angles"},
  };
  // The message is searched for the fragment, so a sweep refused for the wrong reason fails too.
  // The last case asks for 180 / 0.0001 = 1.8 million steps.
  for (const auto& c : cases) {
    try {
      cli::sweep_angles(c.sweep);
      ADD_FAILURE() << c.sweep << " was taken";
    } catch (const std::invalid_argument& refused) {
      EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos) << refused.what();
    }
  }
  EXPECT_EQ(cli::sweep_angles("-90:90:90"), (std::vector<double>{-90, 0, 90}));
}

TEST(AngleLists, NotchListsMixCutoffsWithAnglesInTheOrderGiven) {
  using Items = std::vector<cli::NotchItem>;
  EXPECT_EQ(cli::notch_list({"0,25%,-25%", "15"}),
            (Items{{0, false}, {25, true}, {-25, true}, {15, false}}));
  EXPECT_EQ(cli::notch_sweep("10%:40%:10%"),
            (Items{{10, true}, {20, true}, {30, true}, {40, true}}));
  // 95 is taken here as a cut-off, while 95:100:5 below is refused: as bare angles its numbers lie
  // past 90 degrees.
  EXPECT_EQ(cli::notch_sweep("80%:95%:15%"), (Items{{80, true}, {95, true}}));
  EXPECT_EQ(cli::notch_sweep("-1:1:1"), (Items{{-1, false}, {0, false}, {1, false}}));
  for (const char* bad : {"%", "25%%", "%25", "x%", "15%,", "101%"})
    EXPECT_THROW(cli::notch_list({bad}), std::invalid_argument) << bad;
  // The percent sign must stand on all three parts or on none.
  for (const char* bad : {"10%:40:5%", "10:40:5%", "10%:40%:5%:", "10%:40%:0%", "95:100:5"})
    EXPECT_THROW(cli::notch_sweep(bad), std::invalid_argument) << bad;
}
