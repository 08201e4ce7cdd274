/*
 * Checks how typed input becomes key codes, from raw terminal bytes, piped bytes, and SDL keys and
 * text. The codes are plain ints: a key that types no character gives 0 and then its scan code, a
 * character gives its code point. The terminal decoder works on the front of a buffer and returns
 * how many bytes it used; 0 means the sequence may still go on, so the caller keeps the buffer and
 * tries again with more bytes or with the input paused.
 */
#include "platform/desktop/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/window_keys.h"

namespace {

// Decodes a whole buffer as the terminal reader does, with the input paused at its end.
std::vector<int> decode_all(std::string bytes) {
  std::vector<int> codes;
  while (!bytes.empty()) {
    std::size_t used = platform::decode_terminal_key(bytes, true, codes);
    // Nothing used leaves the buffer as it was, so going on would loop forever.
    if (used == 0) break;
    bytes.erase(0, used);
  }
  return codes;
}

// The input is a std::string, not a char pointer, so that a case can hold a zero byte: ctrl-@
// gives its length explicitly.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

TEST(TerminalKeys, SequencesOfCommonTerminalsGiveScanCodes) {
  // Modifiers are dropped: "\x1b[1;5A" gives the same 0, 72 as "\x1b[A". For UTF-8, c3 a9 is 3 *
  // 64 + 41 = 0xe9, while c0 af would come to '/' in more bytes than it needs, so its two bytes
  // stay separate.
  const std::vector<KeyCase> cases = {
      {"xterm cursor", "\x1b[A\x1b[B\x1b[D\x1b[C", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"application cursor", "\x1bOA\x1bOB\x1bOD\x1bOC", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"xterm home end", "\x1b[H\x1b[F\x1bOH\x1bOF", {0, 71, 0, 79, 0, 71, 0, 79}},
      {"vt editing block",
       "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
       {0, 71, 0, 82, 0, 83, 0, 79, 0, 73, 0, 81}},
      {"rxvt home end", "\x1b[7~\x1b[8~", {0, 71, 0, 79}},
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
      {"vt F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
      {"F6-F12",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {0, 64, 0, 65, 0, 66, 0, 67, 0, 68, 0, 133, 0, 134}},
      {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[E", {0, 59, 0, 60, 0, 63}},
      {"modifier forms",
       "\x1b[1;5A\x1b[1;2H\x1b[3;5~\x1b[1;2P\x1b[15;3~",
       {0, 72, 0, 71, 0, 83, 0, 59, 0, 63}},
      {"unknown sequence gives nothing", "\x1b[99~\x1b[200~x\x1bOz", {'x'}},
      {"enter, backspace, tab", "\r\n\x7f\x08\t", {13, 13, 8, 8, 9}},
      {"ctrl-@ is not a bare 0", std::string(1, '\0'), {0, 3}},
      {"lone escape then a key", "\x1b", {27}},
      {"alt+key is escape then the key", "\x1bx", {27, 'x'}},
      {"escape twice", "\x1b\x1b", {27, 27}},
      {"utf-8 characters above 127", "\xc3\xa9\xe2\x82\xac", {0xe9, 0x20ac}},
      {"invalid utf-8 bytes stand alone", "\xff\xc3(", {0xff, 0xc3, '('}},
      {"overlong form is not a character", "\xc0\xaf", {0xc0, 0xaf}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.codes) << c.name;
}

TEST(TerminalKeys, WaitsForTheRestOfASequenceUntilTheInputPauses) {
  for (std::string prefix :
       {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\x1b[[", "\xe2\x82"}) {
    std::vector<int> codes;
    // The first byte is left out of the failure text, being an unprintable escape in most
    // prefixes.
    EXPECT_EQ(platform::decode_terminal_key(prefix, false, codes), 0u) << prefix.substr(1);
    EXPECT_TRUE(codes.empty());
  }
  // Paused inside a sequence: Escape was a key of its own, the rest follows as typed.
  EXPECT_EQ(decode_all("\x1b["), (std::vector<int>{27, '['}));
  // Bytes cut short in the middle of a sequence complete it when they arrive.
  std::vector<int> codes;
  // The first call uses none of the three bytes, so they must stay in the buffer; with "5~" added,
  // all five are read as F5.
  std::string bytes = "\x1b[1";
  EXPECT_EQ(platform::decode_terminal_key(bytes, false, codes), 0u);
  bytes += "5~";
  EXPECT_EQ(platform::decode_terminal_key(bytes, false, codes), 5u);
  EXPECT_EQ(codes, (std::vector<int>{0, 63}));
}

TEST(TerminalKeys, PipedInputGivesOneEnterPerLine) {
  // One object takes the whole stream because the meaning of a line feed depends on the byte
  // before it: "\r\n" gives one 13, but "\r\r" and "\n\n" give two each. Bytes 27 and 127 pass
  // unchanged, where the terminal decoder turns 127 into 8.
  platform::PipedKeys piped;
  std::vector<int> codes;
  for (char byte : std::string("a\r\nb\nc\r\rd\n\n\x1b\x7f"))
    piped.take(static_cast<unsigned char>(byte), codes);
  EXPECT_EQ(codes, (std::vector<int>{'a', 13, 'b', 13, 'c', 13, 13, 'd', 13, 13, 27, 127}));
}

TEST(WindowKeys, KeysThatTypeNoCharacter) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::vector<int> codes;
  };
  // Keypad 8 is cursor up without Num Lock and gives nothing with it. Ctrl+C gives 3, but Ctrl
  // with right Alt gives nothing.
  const std::vector<Case> cases = {
      {SDLK_RETURN, 0, {13}},
      {SDLK_KP_ENTER, KMOD_NUM, {13}},
      {SDLK_BACKSPACE, 0, {8}},
      {SDLK_ESCAPE, 0, {27}},
      {SDLK_TAB, 0, {9}},
      {SDLK_UP, 0, {0, 72}},
      {SDLK_PAGEDOWN, 0, {0, 81}},
      {SDLK_DELETE, 0, {0, 83}},
      {SDLK_F1, 0, {0, 59}},
      {SDLK_F10, 0, {0, 68}},
      {SDLK_F11, 0, {0, 133}},
      {SDLK_F12, 0, {0, 134}},
      {SDLK_KP_8, 0, {0, 72}},
      {SDLK_KP_8, KMOD_NUM, {}},
      {SDLK_c, KMOD_LCTRL, {3}},
      // Letters and digits come through text input only, so they never arrive twice.
      {SDLK_a, 0, {}},
      {SDLK_9, KMOD_SHIFT, {}},
      {SDLK_a, KMOD_RALT | KMOD_LCTRL, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> codes;
    platform::window_key_codes(c.key, c.modifiers, codes);
    EXPECT_EQ(codes, c.codes) << "key " << c.key << " modifiers " << c.modifiers;
  }
}

TEST(WindowKeys, TextInputAsCodePoints) {
  std::vector<int> codes;
  // c3 bc is 3 * 64 + 60 = 0xfc, and e2 82 ac is 2 * 4096 + 2 * 64 + 44 = 0x20ac.
  platform::window_text_codes("9\xc3\xbc\xe2\x82\xac", codes);
  EXPECT_EQ(codes, (std::vector<int>{'9', 0xfc, 0x20ac}));
}

}  // namespace
