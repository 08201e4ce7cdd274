#include "platform/desktop/terminal_keys.h"

namespace platform {

namespace {

constexpr char esc = 0x1b;

void special(std::vector<int>& codes, int scan_code) {
  codes.push_back(0);
  codes.push_back(scan_code);
}

// The final letter of ESC [ x, ESC O x and their modifier forms (ESC [ 1 ; 5 x).
int scan_of_letter(char letter) {
  switch (letter) {
    case 'A':
      return scan::up;
    case 'B':
      return scan::down;
    case 'C':
      return scan::right;
    case 'D':
      return scan::left;
    case 'H':
      return scan::home;
    case 'F':
      return scan::end;
    case 'P':
      return scan::f1;
    case 'Q':
      return scan::f1 + 1;
    case 'R':
      return scan::f1 + 2;
    case 'S':
      return scan::f1 + 3;
    default:
      return -1;
  }
}

// The number of ESC [ n ~ (VT220 and xterm; 7 and 8 are rxvt's Home and End).
int scan_of_number(int number) {
  switch (number) {
    case 1:
    case 7:
      return scan::home;
    case 2:
      return scan::insert;
    case 3:
      return scan::del;
    case 4:
    case 8:
      return scan::end;
    case 5:
      return scan::page_up;
    case 6:
      return scan::page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return scan::f1 + number - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return scan::f1 + 5 + number - 17;
    case 23:
      return scan::f11;
    case 24:
      return scan::f12;
    default:
      return -1;
  }
}

// ESC [ params final: params are digits and ';', the final byte is 0x40..0x7e.
// Returns the bytes used, 0 when incomplete.
std::size_t decode_csi(std::string_view bytes, std::vector<int>& codes) {
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return 0;
    if (bytes[3] >= 'A' && bytes[3] <= 'E') special(codes, scan::f1 + (bytes[3] - 'A'));
    return 4;
  }
  int first = -1;  // the first parameter, the key number of ESC [ n ~
  bool in_first = true;
  for (std::size_t at = 2; at < bytes.size(); ++at) {
    char c = bytes[at];
    if (c >= '0' && c <= '9') {
      if (in_first && first < 1000) first = (first < 0 ? 0 : first * 10) + (c - '0');
      continue;
    }
    if (c == ';') {
      in_first = false;
      continue;
    }
    if (c >= 0x20 && c <= 0x3f) continue;  // other parameter and intermediate bytes
    if (c < 0x40 || c > 0x7e) {
      // Not a sequence after all: the Escape stands alone.
      codes.push_back(27);
      return 1;
    }
    int scan_code = c == '~' ? scan_of_number(first) : scan_of_letter(c);
    if (scan_code >= 0) special(codes, scan_code);
    return at + 1;
  }
  return 0;
}

std::size_t decode_escape(std::string_view bytes, bool paused, std::vector<int>& codes) {
  std::size_t used = 0;
  if (bytes.size() >= 2 && bytes[1] == '[') {
    used = decode_csi(bytes, codes);
  } else if (bytes.size() >= 2 && bytes[1] == 'O') {
    if (bytes.size() >= 3) {
      int scan_code = scan_of_letter(bytes[2]);
      if (scan_code >= 0) special(codes, scan_code);
      used = 3;
    }
  } else if (bytes.size() >= 2) {
    // Escape followed by an ordinary key (Alt+key, or Escape typed twice): two keys.
    codes.push_back(27);
    return 1;
  }
  if (used > 0) return used;
  if (!paused) return 0;
  // The input stopped inside a sequence: a key press of Escape after all.
  codes.push_back(27);
  return 1;
}

}  // namespace

int decode_utf8(std::string_view bytes, std::size_t& used) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  used = 1;
  if (lead < 0x80) return lead;
  std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                       : lead >= 0xe0 && lead <= 0xef ? 3
                       : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                      : 1;
  if (length == 1) return lead;
  int code = lead & (0x7f >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if (at >= bytes.size()) {
      used = 0;
      return 0;
    }
    unsigned char next = static_cast<unsigned char>(bytes[at]);
    if ((next & 0xc0) != 0x80) return lead;
    code = code << 6 | (next & 0x3f);
  }
  // Overlong forms and surrogates are not characters.
  static constexpr int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return lead;
  used = length;
  return code;
}

std::size_t decode_terminal_key(std::string_view bytes, bool paused, std::vector<int>& codes) {
  if (bytes.empty()) return 0;
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  switch (first) {
    case esc:
      return decode_escape(bytes, paused, codes);
    case 127:
      codes.push_back(8);
      return 1;
    case '\n':
    case '\r':
      codes.push_back(13);
      return 1;
    // Ctrl-@ is 0 then 3 on a PC: a bare 0 would read as the start of a special key.
    case 0:
      special(codes, 3);
      return 1;
    default:
      break;
  }
  if (first < 0x80) {
    codes.push_back(first);
    return 1;
  }
  std::size_t used = 0;
  int code = decode_utf8(bytes, used);
  if (used == 0) {
    if (!paused) return 0;
    code = first;
    used = 1;
  }
  codes.push_back(code);
  return used;
}

void PipedKeys::take(unsigned char byte, std::vector<int>& codes) {
  bool pair = after_cr_ && byte == '\n';
  after_cr_ = byte == '\r';
  if (pair) return;
  if (byte == '\n' || byte == '\r') {
    codes.push_back(13);
  } else if (byte == 0) {
    special(codes, 3);
  } else {
    codes.push_back(byte);
  }
}

}  // namespace platform
