// The real program where no window can be opened: set_graph's message, a key, status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/headless_run.h"

TEST(DesktopWithoutDisplay, GraphicsErrorThenAKeyThenStatusOne) {
  HeadlessFolder folder;
  // Keys for the opening screen, "any key to continue" and "Press any key".
  std::string command =
      "cd '" + folder.path().string() +
      "' && printf '   ' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
      WALSCHAERTS_DESKTOP + "' >out 2>err";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  std::string out = folder.read("out");
  EXPECT_NE(out.find("Graphics error: "), std::string::npos) << out;
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - std::string("Press any key").size()), "Press any key");
  EXPECT_FALSE(folder.has("results"));
}
