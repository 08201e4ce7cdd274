/*
 * Checks platform::set_graph with and without a screen. Without one it must print the error, wait
 * for a key and throw ProgramStop; with one it returns 1 and leaves graphics open until
 * closegraph. ScopedHost puts the test's host in place for the length of the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/program_stop.h"
#include "platform/set_graph.h"
#include "support/hosts.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using support::NoDisplayHost;

TEST(SetGraph, NoScreenShowsTheErrorWaitsForAKeyAndStops) {
  // Two keys are queued: the prompt takes one, and the other must still be there at the end.
  NoDisplayHost no_display("kz");
  support::ScopedHost scope(no_display);
  CaptureStdout();
  try {
    platform::set_graph();
    ADD_FAILURE() << "set_graph went on without a screen";
  } catch (const platform::ProgramStop& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  std::string shown = GetCapturedStdout();
  // On a line of its own, whatever prompt the console showed last.
  EXPECT_EQ(shown.rfind("\nGraphics error: ", 0), 0u) << shown;
  EXPECT_TRUE(shown.ends_with("\nPress any key")) << shown;
  EXPECT_GT(shown.size(), std::string("\nGraphics error: \nPress any key").size())
      << "no text for the error";
  EXPECT_FALSE(no_display.graphics_open());
  EXPECT_TRUE(no_display.keys_left()) << "more than one key was taken";
}

TEST(SetGraph, OpensTheScreen) {
  platform::HeadlessHost headless("");
  support::ScopedHost scope(headless);
  EXPECT_EQ(platform::set_graph(), 1);
  EXPECT_TRUE(headless.graphics_open());
  EXPECT_EQ(platform::getmaxx(), 639);
  EXPECT_EQ(platform::getmaxy(), 479);
  platform::closegraph();
  EXPECT_FALSE(headless.graphics_open());
}

}  // namespace
