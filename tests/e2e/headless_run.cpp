/*
 * Each run goes through the shell, with the working folder as current directory and the key script
 * and captured output in a second folder, so neither appears among the program's files. Output and
 * exit status are copied into the result, but its files are read from the live folder on request.
 * Query them before the HeadlessFolder is destroyed; a later run there can change what an earlier
 * result reports.
 */
#include "e2e/headless_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quoted(const std::string& word) {
  std::string result = "'";
  // A single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : word) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

fs::path fresh_folder(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

std::string HeadlessRun::file(const std::string& name) const { return slurp(folder / name); }
bool HeadlessRun::has(const std::string& name) const { return fs::exists(folder / name); }
std::vector<std::string> HeadlessRun::lines(const std::string& name) const {
  std::vector<std::string> result;
  std::istringstream in(file(name));
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

HeadlessFolder::HeadlessFolder()
    : folder_(fresh_folder("walschaerts-run")),
      script_folder_(fresh_folder("walschaerts-script")) {}

HeadlessFolder::~HeadlessFolder() {
  // The error code keeps cleanup failures from throwing out of the destructor.
  std::error_code ignored;
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(folder_, ignored);
  fs::remove_all(script_folder_, ignored);
}

void HeadlessFolder::write(const std::string& name, const std::string& contents) const {
  std::ofstream(folder_ / name, std::ios::binary) << contents;
}
std::string HeadlessFolder::read(const std::string& name) const { return slurp(folder_ / name); }
bool HeadlessFolder::has(const std::string& name) const { return fs::exists(folder_ / name); }

HeadlessRun HeadlessFolder::run(const std::string& script,
                                const std::vector<std::string>& arguments) const {
  fs::path script_file = script_folder_ / "keys";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // program starts.
  std::ofstream(script_file, std::ios::binary) << script;
  std::vector<std::string> words = {script_file.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return run_program(WALSCHAERTS_HEADLESS, words);
}

HeadlessRun HeadlessFolder::run_program(const std::string& executable,
                                        const std::vector<std::string>& arguments) const {
  std::string command = "cd " + quoted(folder_.string()) + " && " + quoted(executable);
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " >" + quoted((script_folder_ / "out").string()) + " 2>" +
             quoted((script_folder_ / "err").string()) + " </dev/null";
  int raw = std::system(command.c_str());
  HeadlessRun result;
  result.folder = folder_;
  // -1 means the shell could not be run or did not exit normally.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = slurp(script_folder_ / "out");
  result.err = slurp(script_folder_ / "err");
  return result;
}
