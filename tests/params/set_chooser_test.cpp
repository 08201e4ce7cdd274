/*
 * Runs params::choose_set on a data file in a temporary folder with scripted keys, and checks the
 * record it returns, the console transcript and the contents left in the file. A test prepares the
 * file first, then calls run_input, which stores the chosen set in record and returns the console
 * text. The cases cover mistyped selections, keys that run out, files without a complete set, and
 * a set whose numbers no gear can have.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/locodata.h"
#include "data/set_reader.h"
#include "params/set_chooser.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/program_stop.h"
#include "support/hosts.h"
#include "support/set_text.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

class SetChooser : public testing::Test {
 protected:
  // The chooser on the folder's data file with `script` as the keys; the console transcript.
  std::string run_input(const std::string& script) {
    platform::HeadlessHost host(script);
    support::ScopedHost scope(host);
    CaptureStdout();
    try {
      record = params::choose_set(folder.path("waldata").c_str());
    } catch (...) {
      // The capture has to be ended on the way out too: gtest allows one capture of stdout at a
      // time, and the next CaptureStdout would abort the run. record keeps its old value, since
      // the assignment never took place.
      GetCapturedStdout();
      throw;
    }
    return GetCapturedStdout();
  }

  support::TemporaryFolder folder{"walschaerts-data"};
  data::locodata record{};
};

using support::set_text;

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(SetChooser, SelectionLineIsADecimalIntegerAtItsStart) {
  // no_such counts numbers with no set behind them: 0, -1 and 4 in a file of three sets make 3,
  // and the long run of nines counts as one rather than wrapping round to a valid choice.
  // try_again counts lines that have text but no number at their start, such as abc.
  const struct {
    const char* script;
    const char* loaded;
    int try_again;
    int no_such;
  } cases[] = {
      {"3abc\\rl", "C", 0, 0},  // the rest of the line is discarded
      {"abc\\r2\\rl", "B", 1, 0},
      {"\\r  \\r2\\rl", "B", 0, 0},  // empty lines change nothing
      {" +2 x\\rl", "B", 0, 0},
      {"0\\r-1\\r4\\r1\\rL", "A", 0, 3},
      {"99999999999999999999\\r3\\rl", "C", 0, 1},
      {"-\\r2\\rqx\\k26l", "B", 1, 0},  // only L or D answers the question
  };
  const std::string file = set_text("A") + set_text("B") + set_text("C");
  for (const auto& c : cases) {
    folder.write("waldata", file);
    std::string out = run_input(c.script);
    EXPECT_STREQ(record.name, c.loaded) << c.script;
    EXPECT_EQ(count(out, "Try again\n"), c.try_again) << c.script;
    EXPECT_EQ(count(out, "selection doesn't exist, try again\t"), c.no_such) << c.script;
    // rfind with position 0 looks at the start of the transcript alone, so the list must be the
    // first thing printed.
    EXPECT_EQ(out.rfind("Files available are:-\n\n1 A\n2 B\n3 C\n\nselect loco\t", 0), 0u)
        << c.script;
    EXPECT_NE(out.find("\nLoad or Delete?\n\n"), std::string::npos) << c.script;
    EXPECT_EQ(folder.read("waldata"), file) << "no deletion, no rewrite: " << c.script;
  }
}

TEST_F(SetChooser, EndOfInputDuringTheDialogueRewritesNothing) {
  const std::string file = set_text("A") + set_text("B") + set_text("C");
  folder.write("waldata", file);
  EXPECT_THROW(run_input("1\\rd"),
               platform::ProgramStop);  // one set deleted, then the keys run out
  // The deletion of set 1 is still unsaved when the keys run out, so the file must hold its three
  // sets.
  EXPECT_EQ(folder.read("waldata"), file);
}

TEST_F(SetChooser, NoUsableFileGivesTheDefaultSetAfterAKey) {
  const struct {
    const char* contents;  // nullptr: no file at all
    const char* first_line;
  } cases[] = {
      {nullptr, "cannot open file "},
      {"", "no complete data set in file "},
      {"Half_a_set 1 2 3\n", "no complete data set in file "},
  };
  for (const auto& c : cases) {
    fs::remove(folder.path() / "waldata");
    if (c.contents) folder.write("waldata", c.contents);
    std::string out = run_input("k");
    EXPECT_STREQ(record.name, "Dariziri_Zora");
    EXPECT_EQ(out, c.first_line + folder.path("waldata") +
                       "\ndefault values will be used\nany key to continue");
    if (c.contents) {
      EXPECT_EQ(folder.read("waldata"), c.contents);
    }
  }
}

// A set no gear can have: the chooser says why and asks again, or with no other set to
// choose uses the built-in one.
TEST_F(SetChooser, ASetOfImpossibleLengthsIsNotLoaded) {
  data::locodata broken = data::defaults();
  std::snprintf(broken.name, sizeof broken.name, "%s", "Broken");
  broken.lap = std::nan("");
  const std::string why =
      "\nBroken cannot be used: lap is nan; it must be a number from -100000000 to 100000000\n\n";
  folder.write("waldata", data::format_set(broken) + set_text("B"));
  std::string out = run_input("1\\rl2\\rl");
  EXPECT_STREQ(record.name, "B");
  EXPECT_NE(out.find("Load or Delete?\n\n" + why + "Files available are:-\n\n1 Broken\n2 B\n"),
            std::string::npos)
      << out;

  // With the broken set alone in the file, the whole transcript is the reason and the default
  // notice: no list is printed, and k is the one key needed.
  folder.write("waldata", data::format_set(broken));
  EXPECT_EQ(run_input("k"), why + "default values will be used\nany key to continue");
  EXPECT_STREQ(record.name, "Dariziri_Zora");
}

}  // namespace
