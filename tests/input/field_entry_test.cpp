#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "input/input.h"
#include "input/number_text.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "support/hosts.h"

namespace {

constexpr int field_x = 40;
constexpr int field_y = 24;
constexpr int ink = 1;
constexpr int paper = 7;

// Keys from a script, with a copy of the screen as it stood when the first key was awaited.
class ScreenAtFirstKey : public platform::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  int read_key() override {
    if (!first) first = platform::graphics_screen();
    return HeadlessHost::read_key();
  }
  std::optional<platform::Framebuffer> first;
};

void fresh_screen() {
  platform::graphdefaults();
  platform::setbkcolor(paper);
  platform::cleardevice();
  platform::setcolor(ink);
}

// Every pixel of the screen shows the colour it would show with only `text` drawn.
void expect_screen_shows(const platform::Framebuffer& actual, int x, int y, const std::string& text,
                         const std::string& what) {
  fresh_screen();
  platform::outtextxy(x, y, text.c_str());
  const platform::Framebuffer& expected = platform::graphics_screen();
  int wrong = 0;
  for (int py = 0; py < platform::Framebuffer::height; ++py)
    for (int px = 0; px < platform::Framebuffer::width; ++px)
      if (actual.colour_at(px, py) != expected.colour_at(px, py)) ++wrong;
  EXPECT_EQ(wrong, 0) << what << ": screen should show only \"" << text << "\"";
}

struct Entry {
  const char* script;
  const char* shown;  // the field text left on the screen
};

TEST(RealEntry, KeysGiveValueAndScreen) {
  const struct {
    Entry entry;
    double start;
    double result;
  } cases[] = {
      {{"8.25\\r", "8.25"}, 0, 8.25},
      {{"\\r", ""}, 5, 5},           // Enter at once keeps the value
      {{"12\\b\\b\\r", ""}, 5, 5},   // also after erasing all
      {{"\\b1\\r", "1"}, 0, 1},      // Backspace in an empty field is ignored
      {{"12\\b3\\r", "13"}, 0, 13},  // the erased digit leaves no pixel behind
      {{".5\\r", "5"}, 0, 5},        // no leading point
      {{"1-2\\r", "12"}, 0, 12},     // the sign only in first place
      {{"-\\r", "-"}, 7, 0},         // a sign alone reads as 0
      {{"-.5\\r", "-.5"}, 0, -0.5},
      {{"1.2.3\\r", "1.2.3"}, 0, 1.2},  // a second point ends the number
      {{"\\k357\\r", "7"}, 0, 7},       // a special key is dropped with its code
      {{"a 7e+\\x80\\r", "7"}, 0, 7},   // letters, blanks, signs, national letters
      {{"\\w0;94\\r", "4"}, 0, 4},      // a key typed before the entry is thrown away
      {{"1234567890\\r", "1234567890"}, 0, 1234567890},  // the tenth key ends the entry
  };
  for (const auto& c : cases) {
    platform::HeadlessHost host(c.entry.script);
    support::ScopedHost scope(host);
    fresh_screen();
    double value = c.start;
    input::gdouble(field_x, field_y, &value);
    EXPECT_DOUBLE_EQ(value, c.result) << c.entry.script;
    EXPECT_EQ(platform::getcolor(), ink) << c.entry.script;
    platform::Framebuffer actual = platform::graphics_screen();
    expect_screen_shows(actual, field_x, field_y, c.entry.shown, c.entry.script);
    bool tenth = std::strlen(c.entry.shown) == 10;
    EXPECT_EQ(host.keys_left(), tenth) << c.entry.script;  // the Enter after it is not read
  }
}

TEST(IntegerEntry, KeysGiveValue) {
  const struct {
    const char* script;
    int start;
    int result;
  } cases[] = {
      {"-12\\r", 0, -12},
      {"1.5\\r", 0, 15},  // no point in an integer
      {"\\r", -1, -1},
      {"-\\r", 1, 0},
      {"0001\\r", 0, 1},
      {"-999999999", 0, -999999999},
      {"9999999999", 1, INT_MAX},  // beyond an int: held at the end of the range
  };
  for (const auto& c : cases) {
    platform::HeadlessHost host(c.script);
    support::ScopedHost scope(host);
    fresh_screen();
    int value = c.start;
    input::gint(field_x, field_y, &value);
    EXPECT_EQ(value, c.result) << c.script;
  }
}

TEST(TitleEntry, KeysGiveTextAndScreen) {
  const struct {
    Entry entry;
    const char* result;
    bool keys_left;
  } cases[] = {
      {{"ab c\\r", "abc"}, "abc", false},    // no blanks in a title
      {{"a/b{-.~\\r", "ab"}, "ab", false},   // signs below "0" and above "z" refused
      {{"@_[9\\r", "@_[9"}, "@_[9", false},  // signs between "0" and "z" taken
      {{"abcdef", "abcde"}, "abcde", true},  // the fifth character ends the entry
      {{"\\r", ""}, "old", false},          {{"x\\b\\r", ""}, "old", false},
  };
  for (const auto& c : cases) {
    platform::HeadlessHost host(c.entry.script);
    support::ScopedHost scope(host);
    fresh_screen();
    char text[6] = "old";
    input::gtext(5, field_x, field_y, text);
    EXPECT_STREQ(text, c.result) << c.entry.script;
    platform::Framebuffer actual = platform::graphics_screen();
    expect_screen_shows(actual, field_x, field_y, c.entry.shown, c.entry.script);
    EXPECT_EQ(host.keys_left(), c.keys_left) << c.entry.script;
  }
}

TEST(ReplaceEntry, ShowsPromptAndValueThenClears) {
  const struct {
    bool real;
    double value;
    const char* script;
    const char* line;
    double result;
  } cases[] = {
      {true, 8.25, "\\r", "eh      8.250", 8.25},  // six blanks before the digits
      {true, 1e20, "3\\r", "eh 1000000000", 3},    // the value part cut at 11 characters
      {false, -1, "1\\r", "eh      -1", 1},
      {false, INT_MIN, "\\r", "eh -214748364", INT_MIN},
  };
  for (const auto& c : cases) {
    ScreenAtFirstKey host(c.script);
    support::ScopedHost scope(host);
    fresh_screen();
    double real = c.value;
    int integer = static_cast<int>(c.value);
    if (c.real)
      input::swapd("eh", 200, field_y, &real);
    else
      input::swapi("eh", 200, field_y, &integer);
    EXPECT_DOUBLE_EQ(c.real ? real : integer, c.result) << c.line;
    platform::Framebuffer after = platform::graphics_screen();
    expect_screen_shows(after, 0, 0, "", std::string("after ") + c.line);
    ASSERT_TRUE(host.first.has_value());
    expect_screen_shows(*host.first, 0, field_y, c.line, c.line);
  }
}

TEST(Choose, TakesEitherCaseAndMatchesSpecialKeysByTheirCode) {
  const struct {
    const char* allowed;
    const char* script;
    int result;
  } cases[] = {
      {"YN", "xy", 'Y'}, {"YN", "\\x00\\x0d n", 'N'},  // a lone 0, Enter and a blank match nothing
      {"LD", "D", 'D'},  {"YN", "\\k4E", 'N'},         // keypad + brings the code of N
      {"12", "a2", '2'},
  };
  for (const auto& c : cases) {
    platform::HeadlessHost host(c.script);
    support::ScopedHost scope(host);
    EXPECT_EQ(input::choose(c.allowed), c.result) << c.script;
    EXPECT_FALSE(host.keys_left()) << c.script;
  }
}

TEST(NumberText, ReadsAsFarAsTheTextFormsANumber) {
  EXPECT_DOUBLE_EQ(input::leading_double("12.5x"), 12.5);
  EXPECT_DOUBLE_EQ(input::leading_double(""), 0);
  EXPECT_DOUBLE_EQ(input::leading_double("5."), 5);
  EXPECT_EQ(input::leading_int("12-3"), 12);
  EXPECT_EQ(input::leading_int("-"), 0);
}

}  // namespace
