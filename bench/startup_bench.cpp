#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace {

// Program start to the opening screen: the headless program with an empty key script runs
// up to the opening screen's key wait, finds no key and stops there.
void StartToOpeningScreen(benchmark::State& state) {
  std::string script = "/dev/null";
  char* argv[] = {const_cast<char*>(WALSCHAERTS_HEADLESS), script.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  long largest_kb = 0;
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start the headless program");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (usage.ru_maxrss > largest_kb) largest_kb = usage.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&quiet);
  state.counters["max_rss_MB"] = static_cast<double>(largest_kb) / 1024;
}
BENCHMARK(StartToOpeningScreen)->Unit(benchmark::kMillisecond);

}  // namespace
