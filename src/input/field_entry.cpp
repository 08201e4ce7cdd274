#include <cstdio>
#include <string>

#include "input/input.h"
#include "input/number_text.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace input {

namespace {

constexpr int enter = 13;
constexpr int backspace = 8;
constexpr int number_limit = 10;

enum class FieldKind { title, real, integer };

bool digit(int key) { return key >= '0' && key <= '9'; }

// The keys a field takes while empty (first) and once it holds something (later).
bool accepted(FieldKind kind, bool first, int key) {
  if (key == enter) return true;
  if (!first && key == backspace) return true;
  switch (kind) {
    case FieldKind::title:
      return key >= '0' && key <= 'z';
    case FieldKind::real:
      return digit(key) || (first ? key == '-' : key == '.');
    case FieldKind::integer:
      return digit(key) || (first && key == '-');
  }
  return false;
}

// The next key the field may take; special keys (0 and a scan code) are dropped whole.
int field_key(FieldKind kind, bool first) {
  for (;;) {
    int key = platform::getch();
    if (key == 0) {
      platform::getch();
      continue;
    }
    if (accepted(kind, first, key)) return key;
  }
}

struct FieldResult {
  bool kept;  // Enter on an empty field: the target stays as it was
  std::string text;
};

// The field is drawn without a cursor; a character is erased by drawing the whole text
// again in the background colour and then the shortened text in the field's colour.
FieldResult enter_field(FieldKind kind, int limit, int xpos, int ypos) {
  int colour = platform::getcolor();
  platform::discard_waiting_keys();
  std::string field;
  bool first_enter = false;
  int i = 0;
  for (;;) {
    int key = field_key(kind, i == 0);
    if (i == 0) {
      if (key == enter) {
        first_enter = true;
        break;
      }
      field.push_back(static_cast<char>(key));
      platform::outtextxy(xpos, ypos, field.c_str());
      i = 1;
    } else if (key == backspace) {
      platform::setcolor(platform::getbkcolor());
      platform::outtextxy(xpos, ypos, field.c_str());
      platform::setcolor(colour);
      field.pop_back();
      --i;
      platform::outtextxy(xpos, ypos, field.c_str());
      continue;
    } else if (key == enter) {
      break;
    } else {
      field.push_back(static_cast<char>(key));
      platform::outtextxy(xpos, ypos, field.c_str());
      ++i;
    }
    if (i >= limit) break;
  }
  return {first_enter, field};
}

std::string value_line(const char* nam, const char* format, double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return std::string(nam) + std::string(buffer).substr(0, 11);
}

std::string value_line(const char* nam, const char* format, int value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return std::string(nam) + std::string(buffer).substr(0, 11);
}

}  // namespace

void gtext(int n, int xpos, int ypos, char* text) {
  if (n < 1) return;  // no room for even one character
  FieldResult result = enter_field(FieldKind::title, n, xpos, ypos);
  if (result.kept) return;
  result.text.copy(text, result.text.size());
  text[result.text.size()] = '\0';
}

void gdouble(int xpos, int ypos, double* number) {
  FieldResult result = enter_field(FieldKind::real, number_limit, xpos, ypos);
  if (!result.kept) *number = leading_double(result.text);
}

void gint(int xpos, int ypos, int* number) {
  FieldResult result = enter_field(FieldKind::integer, number_limit, xpos, ypos);
  if (!result.kept) *number = leading_int(result.text);
}

void swapd(const char* nam, int xpos, int ypos, double* nm) {
  platform::outtextxy(0, ypos, value_line(nam, " %10.3f", *nm).c_str());
  gdouble(xpos, ypos, nm);
  platform::clearviewport();
}

void swapi(const char* nam, int xpos, int ypos, int* nm) {
  platform::outtextxy(0, ypos, value_line(nam, " %7d", *nm).c_str());
  gint(xpos, ypos, nm);
  platform::clearviewport();
}

}  // namespace input
