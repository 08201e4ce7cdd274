// The real program in a real window: Xvfb gives it a display, the text-mode keys come
// through a pipe on standard input, the graphics-mode keys are typed into the window with
// xdotool and ImageMagick takes the screenshot. Every wait is bounded, so a hang fails.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/headless_run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* window_title = "Zedavazovo valve gear";

bool have_tool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns its standard output; `status` gets the exit status.
std::string capture(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// A child process, killed on destruction if it is still running.
struct Child {
  pid_t pid = -1;
  std::optional<int> status;

  // Its exit status once it has ended, waiting at most `limit`.
  std::optional<int> wait_for(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!status && pid > 0) {
      int raw = 0;
      pid_t done = waitpid(pid, &raw, WNOHANG);
      if (done == pid) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(20ms);
    }
    return status;
  }
  ~Child() {
    if (pid > 0 && !status) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Starts `argv` in `folder` with DISPLAY set, standard input from `stdin_fd` (or
// /dev/null) and standard output and error into files.
pid_t spawn(const std::vector<std::string>& argv, const fs::path& folder, const std::string& display,
            int stdin_fd, const fs::path& out, const fs::path& err) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(folder.c_str()) != 0) _exit(126);
  int in = stdin_fd >= 0 ? stdin_fd : open("/dev/null", O_RDONLY);
  dup2(in, 0);
  dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
  dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  // Under AddressSanitizer, the display libraries (D-Bus, Mesa) keep allocations until the
  // process ends; leaks of the program's own code are caught by the headless runs.
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  setenv("ASAN_OPTIONS", (asan.empty() ? asan : asan + ":").append("detect_leaks=0").c_str(), 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Xvfb on the first free display from :57 up, ready when its socket appears.
struct VirtualDisplay {
  Child server;
  std::string name;

  // Terminated rather than killed, so Xvfb removes its lock file and socket.
  ~VirtualDisplay() {
    if (server.pid > 0 && !server.status) {
      kill(server.pid, SIGTERM);
      server.wait_for(5s);
    }
  }

  bool start(const fs::path& folder) {
    for (int number = 57; number < 120; ++number) {
      std::string n = std::to_string(number);
      fs::path socket = "/tmp/.X11-unix/X" + n;
      if (fs::exists("/tmp/.X" + n + "-lock") || fs::exists(socket)) continue;
      Child attempt;
      attempt.pid = spawn({"Xvfb", ":" + n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, folder, "",
                          -1, folder / "xvfb.out", folder / "xvfb.err");
      auto until = std::chrono::steady_clock::now() + 10s;
      while (!fs::exists(socket) && !attempt.wait_for(0ms) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(50ms);
      }
      if (fs::exists(socket) && !attempt.status) {
        server = attempt;
        attempt.pid = -1;  // now owned by `server`
        name = ":" + n;
        return true;
      }
      // Lost a race for the display number (or it would not start): try the next one.
    }
    return false;
  }
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The screenshot's pixels as RGB bytes.
std::string rgb_of(const fs::path& png, int& status) {
  return capture("timeout 20 convert '" + png.string() + "' -depth 8 rgb:-", status);
}

// Pixels of the program's blue (palette colour 1, 0000AA).
long blue_pixels(const std::string& rgb) {
  long count = 0;
  for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
    if (rgb[at] == 0 && rgb[at + 1] == 0 && static_cast<unsigned char>(rgb[at + 2]) == 0xaa) ++count;
  }
  return count;
}

class DesktopSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "timeout"}) {
      if (!have_tool(tool)) GTEST_SKIP() << tool << " is not installed; the test command installs it";
    }
    ASSERT_TRUE(display.start(folder.path())) << "no free display number for Xvfb";
  }

  std::string xdotool(const std::string& arguments, int& status) {
    return capture("DISPLAY=" + display.name + " timeout 30 xdotool " + arguments + " 2>&1", status);
  }

  HeadlessFolder folder;  // the program's working folder
  VirtualDisplay display;
};

TEST_F(DesktopSmoke, FullDefaultRunInAWindow) {
  const fs::path run = folder.path();
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  Child program;
  program.pid = spawn({WALSCHAERTS_DESKTOP}, run, display.name, keys[0], run / "out.txt", run / "err.txt");
  close(keys[0]);
  // Text mode: any key at the opening screen, any key after "cannot open file waldata".
  ASSERT_EQ(write(keys[1], "xx", 2), 2);

  int status = 0;
  std::string window = xdotool(std::string("search --sync --onlyvisible --name '") + window_title + "'", status);
  ASSERT_EQ(status, 0) << "no window appeared: " << window << "\nstdout:\n"
                       << slurp(run / "out.txt") << "\nstderr:\n" << slurp(run / "err.txt");
  window = lines_of(window).at(0);

  // Graphics mode: no changes, oval diagrams, lift-arm setting 99.
  for (const char* step : {"type --window %s N", "type --window %s O", "type --window %s 99",
                           "key --window %s Return"}) {
    char command[128];
    std::snprintf(command, sizeof command, step, window.c_str());
    std::this_thread::sleep_for(300ms);
    std::string said = xdotool(command, status);
    ASSERT_EQ(status, 0) << command << ": " << said;
  }

  // The diagrams are up once the program waits at "any key to quit": the screen then
  // stops changing.
  const fs::path shot = run / "shot.png";
  std::string rgb, previous;
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::this_thread::sleep_for(500ms);
    capture("DISPLAY=" + display.name + " timeout 20 import -window root '" + shot.string() + "'", status);
    ASSERT_EQ(status, 0) << "screenshot failed";
    previous = rgb;
    rgb = rgb_of(shot, status);
    if (!rgb.empty() && rgb == previous && blue_pixels(rgb) > 0) break;
  }
  EXPECT_EQ(slurp(shot).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_GT(blue_pixels(rgb), 0) << "no blue text in the window";

  xdotool("key --window " + window + " x", status);
  auto ended = program.wait_for(30s);
  close(keys[1]);
  ASSERT_TRUE(ended) << "the program did not end; stdout:\n" << slurp(run / "out.txt");
  EXPECT_EQ(*ended, 0) << slurp(run / "err.txt");

  std::vector<std::string> results = lines_of(slurp(run / "results"));
  ASSERT_EQ(results.size(), 362u);
  EXPECT_EQ(results[0], "4.250000 0.680000 0.594000");
}

}  // namespace
