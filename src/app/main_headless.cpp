// walschaerts-headless: the same program with the graphics screen in memory and the
// keyboard read from a key script.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "app/program.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/key_script.h"
#include "platform/program_stop.h"
#include "platform/standard_descriptors.h"

namespace {

// Shown by run after any refusal from parse_arguments, below the message that says what was wrong.
constexpr const char* usage = "usage: walschaerts-headless SCRIPT [--shots DIR] [--frame N]...\n";

struct Arguments {
  std::string script;  // a file, or "-" for standard input
  platform::HeadlessOptions options;
};

// Only digits are accepted, so a sign, a space or an empty word gives an empty optional, and so
// does 0. Leading zeros do no harm: "007" gives 7.
std::optional<int> frame_number(const std::string& text) {
  // Nine digits keep the value within a 32-bit int (999999999 is below 2147483647), since atoi has
  // no defined result on overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int n = std::atoi(text.c_str());
  if (n < 1) return std::nullopt;
  return n;
}

// Returns the arguments, or an empty optional after writing what is wrong on stderr.
std::optional<Arguments> parse_arguments(int argc, char** argv) {
  Arguments parsed;
  // Kept apart from the name itself, because an empty script name still counts as one given.
  bool have_script = false;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--shots" || word == "--frame") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "walschaerts-headless: %s needs a value\n", word.c_str());
        return std::nullopt;
      }
      // The next word is the value whatever it looks like, even with a leading dash, and the loop
      // goes on after it.
      std::string value = argv[++i];
      if (word == "--shots") {
        if (value.empty()) {
          std::fputs("walschaerts-headless: --shots needs a folder name\n", stderr);
          return std::nullopt;
        }
        parsed.options.shots_dir = value;
      } else {
        std::optional<int> n = frame_number(value);
        if (!n) {
          std::fprintf(stderr,
                       "walschaerts-headless: --frame wants a delay number from 1, not '%s'\n",
                       value.c_str());
          return std::nullopt;
        }
        // Repeated --frame values add up in the order given, while a later --shots replaces an
        // earlier one.
        parsed.options.frames.push_back(*n);
      }
    } else if (word.size() > 1 && word[0] == '-') {
      // A lone "-" is one character long, so it gets past this branch and becomes the script name
      // for standard input.
      std::fprintf(stderr, "walschaerts-headless: unknown option '%s'\n", word.c_str());
      return std::nullopt;
    } else if (have_script) {
      std::fprintf(stderr, "walschaerts-headless: one key script only, not also '%s'\n",
                   word.c_str());
      return std::nullopt;
    } else {
      parsed.script = word;
      have_script = true;
    }
  }
  if (!have_script) {
    std::fputs("walschaerts-headless: no key script given\n", stderr);
    return std::nullopt;
  }
  // Checked after the loop, so that --frame may come before or after --shots.
  if (!parsed.options.frames.empty() && parsed.options.shots_dir.empty()) {
    std::fputs("walschaerts-headless: --frame needs --shots DIR to write its frame into\n", stderr);
    return std::nullopt;
  }
  return parsed;
}

// A million keys is more than any run takes, and holds the run's memory to a few megabytes
// whatever is handed to it as a script (an endless pipe included).
constexpr std::size_t most_script_bytes = std::size_t{1} << 20;

// The script's text, or an empty optional with `why` filled.
std::optional<std::string> read_script(const std::string& name, std::string& why) {
  std::FILE* in = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!in) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[64 * 1024];
  std::size_t got;
  // Reading goes on at exactly the limit, so one more read tells a script of 1048576 bytes, which
  // is accepted, from one of 1048577, which is refused. An endless pipe is left within one chunk
  // past the limit.
  while (text.size() <= most_script_bytes && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    text.append(chunk, got);
  // errno is taken before fclose, which may change it.
  int code = std::ferror(in) ? errno : 0;
  if (in != stdin) std::fclose(in);
  if (code != 0)
    why = std::strerror(code);
  else if (text.size() > most_script_bytes)
    why = "it is longer than " + std::to_string(most_script_bytes) + " bytes";
  else
    return text;
  return std::nullopt;
}

// Missing parent folders are made too, and a folder that is already there is no error.
bool make_shots_folder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "walschaerts-headless: cannot make the shots folder %s: %s\n",
                 folder.c_str(), error ? error.message().c_str() : "not a folder");
    return false;
  }
  return true;
}

// Refused arguments, an unreadable or faulty script and a missing folder end with status 2 before
// the program starts. After that the status is the program's own, or 1 for an unexpected
// exception.
int run(int argc, char** argv) {
  std::optional<Arguments> arguments = parse_arguments(argc, argv);
  if (!arguments) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::string why;
  std::optional<std::string> script = read_script(arguments->script, why);
  if (!script) {
    std::fprintf(stderr, "walschaerts-headless: cannot read the key script %s: %s\n",
                 arguments->script.c_str(), why.c_str());
    return 2;
  }
  // Comes after the script is read, so that an unreadable script leaves no new folder behind.
  if (!arguments->options.shots_dir.empty() && !make_shots_folder(arguments->options.shots_dir))
    return 2;

  std::optional<platform::HeadlessHost> headless;
  try {
    headless.emplace(*script, arguments->options);
  } catch (const platform::KeyScriptError& fault) {
    std::fprintf(stderr, "walschaerts-headless: %s: %s\n", arguments->script.c_str(), fault.what());
    return 2;
  }

  platform::set_host(&*headless);
  int status;
  // No handler returns, so a stopped run also reaches set_host(nullptr) below, which has to come
  // before headless is destroyed. Each handler flushes stdout first, so that console text comes
  // out ahead of the message.
  try {
    status = app::run_program();
  } catch (const platform::ProgramStop& halt) {
    std::fflush(stdout);
    if (!halt.message.empty())
      std::fprintf(stderr, "walschaerts-headless: %s\n", halt.message.c_str());
    status = halt.status;
  } catch (const std::exception& failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "walschaerts-headless: %s\n", failure.what());
    status = 1;
  } catch (...) {
    std::fflush(stdout);
    std::fputs("walschaerts-headless: stopped by an unexpected failure\n", stderr);
    status = 1;
  }
  std::fflush(stdout);
  platform::set_host(nullptr);
  return status;
}

}  // namespace

// Catches what run lets through, such as a failed allocation while the script is read, and ends
// with status 1.
int main(int argc, char** argv) {
  platform::open_standard_descriptors("walschaerts-headless", false);
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "walschaerts-headless: %s\n", failure.what());
  } catch (...) {
    std::fputs("walschaerts-headless: stopped by an unexpected failure\n", stderr);
  }
  return 1;
}
