/*
 * Checks the keyboard input and text output of the console functions under scripted hosts. Keys
 * come from the script of the host put in place by ScopedHost, and what the functions write is
 * captured from stdout. A plain host gets bare characters and a form feed, while StyledHost makes
 * the same calls write ANSI sequences. The colours last between calls, so the order of calls in
 * the styled test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "support/hosts.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(ConsoleLineInput, EchoesAndEditsAsTyped) {
  const struct {
    const char* script;
    const char* line;
    const char* echoed;  // a plain console echoes a Backspace that removes a character
  } cases[] = {
      {"12\\r", "12", "12\n"},
      {"ab\\bc\\r", "ac", "ab\bc\n"},
      {"ab\\x7f\\r", "a", "ab\b\n"},              // the terminal's 127 is a Backspace too
      {"\\b\\bx\\r", "x", "x\n"},                 // nothing to remove
      {"a\\k4Bb\\r", "ab", "ab\n"},               // a cursor key brings no character
      {"a\\x01\\e\\x09\\xe9b\\r", "ab", "ab\n"},  // control codes and non-ASCII dropped
      {"\\r", "", "\n"},
  };
  for (const auto& c : cases) {
    platform::HeadlessHost headless(std::string(c.script) + "rest");
    support::ScopedHost scope(headless);
    CaptureStdout();
    std::string line = platform::console_read_line();
    EXPECT_EQ(GetCapturedStdout(), c.echoed) << c.script;
    EXPECT_EQ(line, c.line) << c.script;
    EXPECT_EQ(platform::getch(), 'r') << "line input read past its Enter: " << c.script;
  }
}

TEST(PlainConsole, ClearingIsAFormFeedAndColoursWriteNothing) {
  platform::HeadlessHost headless("");
  support::ScopedHost scope(headless);
  CaptureStdout();
  platform::textcolor(1);
  platform::textbackground(7);
  platform::clrscr();
  EXPECT_EQ(GetCapturedStdout(), "\f");
}

TEST(Keys, UpperCaseOnlyForLetters) {
  // The backquote (96) and the opening brace (123) sit just outside a to z (97 to 122), so they
  // catch a range check that is off by one.
  const int cases[][2] = {{'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {'1', '1'}, {13, 13},
                          {0, 0},     {'{', '{'}, {233, 233}, {'`', '`'}};
  for (const auto& c : cases) EXPECT_EQ(platform::toupper_key(c[0]), c[1]) << c[0];
}

TEST(Keys, KbhitFollowsTheScript) {
  platform::HeadlessHost headless("\\w1;y");
  support::ScopedHost scope(headless);
  EXPECT_EQ(platform::kbhit(), 0);
  EXPECT_NE(platform::kbhit(), 0);
  EXPECT_EQ(platform::getch(), 'y');
}

// A terminal host: colours and clearing as ANSI sequences.
class StyledHost : public platform::HeadlessHost {
 public:
  explicit StyledHost(const std::string& script) : HeadlessHost(script) {}
  bool styled_console() const override { return true; }
};

TEST(StyledConsole, PcColoursBecomeAnsiColours) {
  StyledHost styled("xy\\b\\r");
  support::ScopedHost scope(styled);
  // Set before the capture starts, so its own output is left out, yet its 47 shows in what
  // textcolor writes, because each change sends both colours.
  platform::textbackground(7);
  CaptureStdout();
  platform::textcolor(1);
  EXPECT_EQ(GetCapturedStdout(), "\x1b[0;34;47m");  // blue on light grey

  CaptureStdout();
  // 14 is 8 for bright plus 6, which ANSI counts as 3, hence 93. PC red is 4 but ANSI red is 1,
  // hence 41.
  platform::textcolor(14);
  platform::textbackground(4);
  EXPECT_EQ(GetCapturedStdout(), "\x1b[0;93;47m\x1b[0;93;41m");  // yellow, then on red

  CaptureStdout();
  platform::clrscr();
  EXPECT_EQ(GetCapturedStdout(), "\x1b[0;93;41m\x1b[2J\x1b[H");

  CaptureStdout();
  EXPECT_EQ(platform::console_read_line(), "x");
  // A styled console echoes Backspace as back, blank, back, which wipes the character from the
  // screen.
  EXPECT_EQ(GetCapturedStdout(), "xy\b \b\n");
}

}  // namespace

// If wait_for_key took only the 0 of F1, the next getch would give 0x3b instead of x.
TEST(Console, AnyKeyTakesBothCodesOfASpecialKey) {
  platform::HeadlessHost headless("\\k3bx\\k48y");
  support::ScopedHost scope(headless);
  platform::wait_for_key();  // F1: 0 and its scan code
  EXPECT_EQ(platform::getch(), 'x');
  platform::wait_for_key();  // Up
  EXPECT_EQ(platform::getch(), 'y');
}
