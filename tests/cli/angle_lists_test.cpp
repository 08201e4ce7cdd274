#include "cli/angle_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

TEST(AngleLists, SweepCountsStepsWithoutDrift) {
  std::vector<double> angles = cli::sweep_angles("-45:45:0.01");
  ASSERT_EQ(angles.size(), 9001u);
  EXPECT_DOUBLE_EQ(angles.front(), -45);
  EXPECT_NEAR(angles.back(), 45, 1e-9);
  EXPECT_EQ(cli::sweep_angles("10:0:-5"), (std::vector<double>{10, 5, 0}));
  for (const char* bad : {"1:2", "1:2:0", "0:10:-1", "a:2:1", "1:2:3:"})
    EXPECT_THROW(cli::sweep_angles(bad), std::invalid_argument) << bad;
}
