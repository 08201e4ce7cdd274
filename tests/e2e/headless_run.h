#pragma once
// Runs walschaerts-headless with a key script in a fresh temporary folder and collects what
// it left: standard output, standard error, the exit status and the folder's files.
#include <filesystem>
#include <string>
#include <vector>

struct HeadlessRun {
  std::filesystem::path folder;  // the working folder of the run (kept until destruction)
  std::string out;               // standard output (console transcript)
  std::string err;               // standard error
  int status = -1;               // exit status

  std::string file(const std::string& name) const;  // contents of a file in the folder ("" if none)
  bool has(const std::string& name) const;
  std::vector<std::string> lines(const std::string& name) const;
};

class HeadlessFolder {
 public:
  HeadlessFolder();
  ~HeadlessFolder();
  HeadlessFolder(const HeadlessFolder&) = delete;
  HeadlessFolder& operator=(const HeadlessFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }
  void write(const std::string& name, const std::string& contents) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;

  // Runs the headless program in this folder with `script` (written to a file outside the
  // folder) and extra arguments such as {"--shots", "shots"}.
  HeadlessRun run(const std::string& script, const std::vector<std::string>& arguments = {}) const;

  // Runs any program of ours in this folder with these arguments and no standard input.
  HeadlessRun run_program(const std::string& executable,
                          const std::vector<std::string>& arguments) const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path script_folder_;
};
