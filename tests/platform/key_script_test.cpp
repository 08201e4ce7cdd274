#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/key_script.h"
#include "platform/program_stop.h"

namespace {

struct ParseCase {
  const char* script;
  std::vector<platform::ScriptedKey> keys;
};

bool same(const std::vector<platform::ScriptedKey>& a,
          const std::vector<platform::ScriptedKey>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].asks_before != b[i].asks_before) return false;
  return true;
}

std::string show(const std::vector<platform::ScriptedKey>& keys) {
  std::string text;
  for (const platform::ScriptedKey& key : keys)
    text += std::to_string(key.code) + "/" + std::to_string(key.asks_before) + " ";
  return text;
}

TEST(KeyScriptParse, EveryByteIsAKeyExceptLineFeedsAndEscapes) {
  const ParseCase cases[] = {
      {"ab\n c", {{'a'}, {'b'}, {' '}, {'c'}}},
      {"\r", {{13}}},  // a literal carriage return is a key like any other byte
      {"\\r\\b\\e\\\\", {{13}, {8}, {27}, {'\\'}}},
      {"\\x41\\x7f\\xFf\\x00", {{0x41}, {0x7f}, {0xff}, {0}}},
      {"\\k48", {{0}, {0x48}}},
      {"\\w3;a", {{'a', 3}}},
      {"\\w0;\\r", {{13, 0}}},
      {"\\w12;\\k50x", {{0, 12}, {0x50, 0}, {'x'}}},
      {"\xc3\xa9", {{0xc3}, {0xa9}}},
      {"", {}},
  };
  for (const ParseCase& c : cases) {
    std::vector<platform::ScriptedKey> keys = platform::parse_key_script(c.script);
    EXPECT_TRUE(same(keys, c.keys)) << "script '" << c.script << "' gave " << show(keys);
  }
}

TEST(KeyScriptParse, MalformedEscapesNameTheirPlace) {
  const struct {
    const char* script;
    const char* place;
  } cases[] = {
      {"\\x4", "line 1, column 1"},        {"ab\\xg0", "line 1, column 3"},
      {"\\k", "line 1, column 1"},         {"\\w3a", "line 1, column 1"},
      {"\\w;a", "line 1, column 1"},       {"xy\n\\q", "line 2, column 1"},
      {"a\\", "line 1, column 2"},         {"a\n b\\w1;", "line 2, column 3"},
      {"\\w1;\\w2;a", "line 1, column 5"}, {"\\w99999999999;a", "line 1, column 1"},
  };
  for (const auto& c : cases) {
    try {
      platform::parse_key_script(c.script);
      ADD_FAILURE() << "no error for '" << c.script << "'";
    } catch (const platform::KeyScriptError& error) {
      EXPECT_NE(std::string(error.what()).find(c.place), std::string::npos)
          << "'" << c.script << "': " << error.what();
    }
  }
}

// A run of asks and reads: 'n' kbhit finds no key, 'y' kbhit finds one, any other
// character is the code the next read must give ('0' stands for the 0 of a special key).
struct AskCase {
  const char* script;
  const char* steps;
};

TEST(KeyScript, KeysAreWaitingOnlyAsTheirCountsSay) {
  const AskCase cases[] = {
      {"a", "nnnan"},          // pressed only when the program waits
      {"\\w0;a", "yya"},       // typed ahead
      {"\\w2;a", "nnyya"},     // the third ask finds it, and it stays
      {"a\\w1;b", "nnnanyb"},  // asks before reading a do not count for b
      {"\\w5;a", "na"},        // a reader that waits gets it before its count
      {"\\w0;\\k48", "y0yH"},  // a typed-ahead special key brings its scan code
      {"\\w1;a\\w0;b", "nyayb"},
  };
  for (const AskCase& c : cases) {
    platform::KeyScript keys(c.script);
    for (const char* step = c.steps; *step; ++step) {
      std::string where =
          std::string("script '") + c.script + "' step " + std::to_string(step - c.steps);
      if (*step == 'n' || *step == 'y') {
        EXPECT_EQ(keys.key_waiting(), *step == 'y') << where;
      } else {
        ASSERT_FALSE(keys.empty()) << where;
        EXPECT_EQ(keys.read(), *step == '0' ? 0 : *step) << where;
      }
    }
    EXPECT_TRUE(keys.empty()) << c.script;
  }
}

TEST(HeadlessHost, ScriptRunningOutStopsWithStatusThree) {
  platform::HeadlessHost host("\\w0;a");
  EXPECT_TRUE(host.key_waiting());
  EXPECT_EQ(host.read_key(), 'a');
  EXPECT_FALSE(host.keys_left());
  EXPECT_FALSE(host.key_waiting());
  try {
    host.read_key();
    FAIL() << "no stop";
  } catch (const platform::ProgramStop& stop) {
    EXPECT_EQ(stop.status, 3);
    EXPECT_EQ(stop.message, "key script ended");
  }
}

// Polling without end: a key that can never be waiting stops the run instead of hanging it.
TEST(HeadlessHost, EndlessPollingStopsWhenNoKeyCanCome) {
  const struct {
    const char* script;
    const char* message;  // nullptr: the key comes at its count
  } cases[] = {
      {"", "key script ended"},
      {"a", "key script stalled"},
      {"\\w20000;a", nullptr},
  };
  for (const auto& c : cases) {
    platform::HeadlessHost host(c.script);
    int asks = 0;
    try {
      while (!host.key_waiting()) ++asks;
      EXPECT_EQ(c.message, nullptr) << c.script;
      EXPECT_EQ(asks, 20000);
      EXPECT_EQ(host.read_key(), 'a');
    } catch (const platform::ProgramStop& stop) {
      ASSERT_NE(c.message, nullptr) << c.script << " stopped: " << stop.message;
      EXPECT_EQ(stop.status, 3);
      EXPECT_EQ(stop.message.rfind(c.message, 0), 0u) << stop.message;
      EXPECT_EQ(asks, platform::KeyScript::stall_asks - 1) << "asks answered before the stop";
    }
  }
}

TEST(HeadlessHost, DelaysReturnAtOnceAndAreCounted) {
  platform::HeadlessHost host("");
  for (int i = 0; i < 3; ++i) host.wait(20);
  EXPECT_EQ(host.delays(), 3);
}

TEST(HeadlessHost, BadScriptIsRefusedBeforeAnythingRuns) {
  EXPECT_THROW(platform::HeadlessHost("ok\\z"), platform::KeyScriptError);
}

}  // namespace
