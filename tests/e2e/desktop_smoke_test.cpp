// The real program in a real window: Xvfb gives it a display, the text-mode keys come
// through a pipe on standard input, the graphics-mode keys are typed into the window with
// xdotool and ImageMagick takes the screenshot. Every wait is bounded, so a hang fails.
#include <fcntl.h>
#include <poll.h>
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
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, got);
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
pid_t spawn(const std::vector<std::string>& argv, const fs::path& folder,
            const std::string& display, int stdin_fd, const fs::path& out, const fs::path& err) {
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

// Xvfb on a display number of its own choosing: it takes the first one free and says
// which on a pipe once it accepts connections, so two tests starting at once never share
// a display (which would let one type into, or close, the other's window).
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
    int told[2];
    if (pipe(told) != 0) return false;
    server.pid = spawn({"Xvfb", "-displayfd", std::to_string(told[1]), "-screen", "0",
                        "1280x1024x24", "-nolisten", "tcp"},
                       folder, "", -1, folder / "xvfb.out", folder / "xvfb.err");
    close(told[1]);
    std::string number;
    bool whole = false;
    auto until = std::chrono::steady_clock::now() + 20s;
    while (!whole) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd ready{told[0], POLLIN, 0};
      char c = 0;
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      if (read(told[0], &c, 1) != 1) break;  // Xvfb ended without a display
      if (c == '\n')
        whole = !number.empty();
      else
        number += c;
    }
    close(told[0]);
    if (!whole) return false;
    name = ":" + number;
    return true;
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
    if (rgb[at] == 0 && rgb[at + 1] == 0 && static_cast<unsigned char>(rgb[at + 2]) == 0xaa)
      ++count;
  }
  return count;
}

class DesktopSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "timeout"}) {
      if (!have_tool(tool))
        GTEST_SKIP() << tool << " is not installed; the test command installs it";
    }
    ASSERT_TRUE(display.start(folder.path())) << "no free display number for Xvfb";
  }

  std::string xdotool(const std::string& arguments, int& status) {
    return capture("DISPLAY=" + display.name + " timeout 30 xdotool " + arguments + " 2>&1",
                   status);
  }

  // The whole display as RGB bytes, by way of a PNG in the run folder; empty on failure.
  std::string screen() {
    int status = 0;
    capture("DISPLAY=" + display.name + " timeout 20 import -window root '" + shot().string() + "'",
            status);
    if (status != 0) return "";
    std::string rgb = rgb_of(shot(), status);
    return status == 0 ? rgb : "";
  }

  // The window shows a new frame only when the program waits for a key (or holds a
  // frame), after it has dropped the keys typed ahead of the prompt: a screen unlike
  // `before` means the program is ready for the next key. Empty if none came in time.
  std::string screen_unlike(const std::string& before, std::chrono::seconds limit = 60s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      std::string now = screen();
      if (!now.empty() && now != before && blue_pixels(now) > 0) return now;
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  fs::path shot() { return folder.path() / "shot.png"; }

  HeadlessFolder folder;  // the program's working folder
  VirtualDisplay display;
};

TEST_F(DesktopSmoke, FullDefaultRunInAWindow) {
  const fs::path run = folder.path();
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  Child program;
  program.pid =
      spawn({WALSCHAERTS_DESKTOP}, run, display.name, keys[0], run / "out.txt", run / "err.txt");
  close(keys[0]);
  // Text mode: any key at the opening screen, any key after "cannot open file waldata".
  ASSERT_EQ(write(keys[1], "xx", 2), 2);

  // The program's own window (by its process id), once it is mapped.
  int status = 0;
  std::string window = xdotool("search --sync --onlyvisible --pid " + std::to_string(program.pid) +
                                   " --name '" + window_title + "'",
                               status);
  ASSERT_EQ(status, 0) << "no window appeared: " << window << "\nstdout:\n"
                       << slurp(run / "out.txt") << "\nstderr:\n"
                       << slurp(run / "err.txt");
  window = lines_of(window).at(0);
  auto failed = [&] {
    return "\nstdout:\n" + slurp(run / "out.txt") + "\nstderr:\n" + slurp(run / "err.txt");
  };

  // Graphics mode: no changes, oval diagrams, lift-arm setting 99. Each key goes in once
  // the screen before it is up: a field drops the keys typed before it opens.
  std::string shown = screen_unlike("");
  ASSERT_FALSE(shown.empty()) << "the window never showed the parameter screen" << failed();
  for (const char* step : {"type --window %s N", "type --window %s O", "type --window %s 99"}) {
    char command[128];
    std::snprintf(command, sizeof command, step, window.c_str());
    std::string said = xdotool(command, status);
    ASSERT_EQ(status, 0) << command << ": " << said;
    shown = screen_unlike(shown);
    ASSERT_FALSE(shown.empty()) << "no new screen after " << command << failed();
  }
  std::string said = xdotool("key --window " + window + " Return", status);
  ASSERT_EQ(status, 0) << "Return: " << said;

  // The diagrams are up once the program waits at "any key to quit": the screen then
  // stops changing.
  std::string rgb = shown, previous;
  for (int attempt = 0; attempt < 40; ++attempt) {
    std::this_thread::sleep_for(500ms);
    previous = rgb;
    rgb = screen();
    ASSERT_FALSE(rgb.empty()) << "screenshot failed";
    if (rgb != shown && rgb == previous && blue_pixels(rgb) > 0) break;
  }
  EXPECT_EQ(slurp(shot()).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_GT(blue_pixels(rgb), 0) << "no blue text in the window";
  EXPECT_NE(rgb, shown) << "the diagrams never came up";

  // The key that ends the program closes the window: xdotool may find it gone before the
  // key is released, so only the program's own end counts.
  xdotool("key --window " + window + " x", status);
  auto ended = program.wait_for(30s);
  close(keys[1]);
  ASSERT_TRUE(ended) << "the program did not end" << failed();
  EXPECT_EQ(*ended, 0) << slurp(run / "err.txt");

  std::vector<std::string> results = lines_of(slurp(run / "results"));
  ASSERT_EQ(results.size(), 362u);
  EXPECT_EQ(results[0], "4.250000 0.680000 0.594000");
}

}  // namespace
