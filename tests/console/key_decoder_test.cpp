#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "console/line_editor.h"
#include "console/string_source.h"

namespace astrotab {

namespace {

using test::StringSource;

std::vector<KeyStroke> DecodeAll(const std::string& bytes, const KeyDecoder& decoder = {}) {
  StringSource source(bytes);
  std::vector<KeyStroke> keys;
  KeyStroke key;
  while (decoder.Decode(source, key)) keys.push_back(key);
  return keys;
}

int16_t OnlyScanCode(const std::string& bytes) {
  const auto keys = DecodeAll(bytes);
  EXPECT_EQ(keys.size(), 1u) << bytes.substr(1);
  return keys.empty() ? int16_t{-1} : keys[0].scanCode;
}

TEST(KeyDecoder, FunctionKeysOfTheCommonTerminals) {
  struct Case {
    const char* bytes;
    int16_t scan;
  };
  const Case cases[] = {
      // xterm, screen, tmux
      {"\x1bOP", 59}, {"\x1bOQ", 60}, {"\x1bOR", 61}, {"\x1bOS", 62}, {"\x1b[15~", 63}, {"\x1b[17~", 64},
      {"\x1b[18~", 65}, {"\x1b[19~", 66}, {"\x1b[20~", 67}, {"\x1b[21~", 68},
      // xterm modifiers: Shift, Ctrl, Alt
      {"\x1b[1;2P", 84}, {"\x1b[21;2~", 93}, {"\x1b[1;5P", 94}, {"\x1b[15;5~", 98}, {"\x1b[1;3P", 104},
      {"\x1b[1;3Q", 105}, {"\x1b[21;3~", 113},
      // VT220 and rxvt
      {"\x1b[11~", 59}, {"\x1b[12~", 60}, {"\x1b[13~", 61}, {"\x1b[14~", 62}, {"\x1b[23~", 84},
      {"\x1b[34~", 93}, {"\x1b[11^", 94}, {"\x1b[11$", 84},
      // Linux console
      {"\x1b[[A", 59}, {"\x1b[[E", 63},
      // Alt as an Escape before the key
      {"\x1b\x1bOP", 104}, {"\x1b\x1b[15~", 108},
      // keys without a PC code of their own
      {"\x1b[1;6P", 0}, {"\x1b[99~", 0}, {"\x1b[E", 0}, {"\x1bOE", 0}};
  for (const Case& c : cases) EXPECT_EQ(OnlyScanCode(c.bytes), c.scan) << (c.bytes + 1);
}

// The PC scan codes of the grey keys: Home 71, Up 72, Page Up 73, Left 75,
// Right 77, End 79, Down 80, Page Down 81, Insert 82, Delete 83.
TEST(KeyDecoder, CursorAndEditingKeys) {
  struct Case {
    const char* bytes;
    int16_t scan;
  };
  const Case cases[] = {
      // normal and application cursor mode (xterm, screen, tmux)
      {"\x1b[A", 72}, {"\x1b[B", 80}, {"\x1b[C", 77}, {"\x1b[D", 75}, {"\x1bOA", 72}, {"\x1bOD", 75},
      {"\x1b[H", 71}, {"\x1b[F", 79}, {"\x1bOH", 71}, {"\x1bOF", 79},
      // with a modifier they do the same
      {"\x1b[1;5C", 77}, {"\x1b[1;2H", 71},
      // VT220, screen, tmux and the Linux console; rxvt's 7 and 8
      {"\x1b[1~", 71}, {"\x1b[4~", 79}, {"\x1b[7~", 71}, {"\x1b[8~", 79}, {"\x1b[3~", 83}, {"\x1b[2~", 82},
      {"\x1b[5~", 73}, {"\x1b[6~", 81}, {"\x1b[3;5~", 83}, {"\x1b[3^", 83}};
  for (const Case& c : cases) {
    const auto keys = DecodeAll(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << (c.bytes + 1);
    EXPECT_EQ(keys[0].scanCode, c.scan) << (c.bytes + 1);
    EXPECT_EQ(keys[0].charCode, 0) << (c.bytes + 1);
    EXPECT_FALSE(IsMenuKey(keys[0])) << (c.bytes + 1);
  }
}

TEST(KeyDecoder, OrdinaryCharactersNeverLookLikeFunctionKeys) {
  // ";" to "D" are the character codes 59 to 68: their scan code must not be.
  const auto keys = DecodeAll(";<=>?@ABCDx");
  ASSERT_EQ(keys.size(), 11u);
  for (const KeyStroke& k : keys) EXPECT_EQ(k.scanCode, 0);
  EXPECT_EQ(keys[0].charCode, ';');
  EXPECT_EQ(keys[10].charCode, 'x');
}

TEST(KeyDecoder, LoneEscapeAndSequencesCutShort) {
  auto keys = DecodeAll("\x1bx");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].charCode, 27);
  EXPECT_EQ(keys[1].charCode, 'x');
  keys = DecodeAll("\x1b[1");  // the input ends inside a sequence
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].scanCode, 0);
  keys = DecodeAll(std::string("\x1b[") + std::string(200, '1') + "~" + "\x1bOP");  // overlong parameters
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back().scanCode, 59);
}

TEST(KeyDecoder, AnnouncedSequencesComeFirst) {
  KeyDecoder decoder;
  decoder.AddSequence("\x1b[25~", 60);  // a terminal that sends this for F2
  const auto keys = DecodeAll("\x1b[25~\x1bOP", decoder);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].scanCode, 60);
  EXPECT_EQ(keys[1].scanCode, 59);  // not announced: the built-in forms still apply
}

}  // namespace

namespace {

struct Edited {
  LineEnd end;
  std::string line;
};

Edited Edit(const std::string& bytes) {
  StringSource source(bytes);
  KeyDecoder decoder;
  Edited result{LineEnd::kReturn, {}};
  result.end = EditLine(source, decoder, result.line, nullptr);
  return result;
}

TEST(LineEditor, EditingKeysAndDroppedSequences) {
  struct Case {
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"MARS\n", "MARS"},
      {"MAX\x7fRS\r", "MARS"},              // Delete erases one character
      {"MAX\bRS\n", "MARS"},                // so does Backspace
      {"junk\x15MARS\n", "MARS"},           // Ctrl+U the whole line
      {"\x7f\x7fMARS\n", "MARS"},           // nothing to erase
      {"MA\x1b[15~RS\x1bOP\n", "MARS"},     // function keys are not part of the line
      {"M\tA\x07RS\x1c\n", "MARS"},         // nor are control characters without a meaning
      {"\xc3\x85X\x7f\x7f" "B\n", "B"},     // an erased character takes all its bytes
      {"tail", "tail"},                     // the input ends inside the line
  };
  for (const Case& c : cases) {
    const Edited e = Edit(c.bytes);
    EXPECT_EQ(e.end, LineEnd::kReturn);
    EXPECT_EQ(e.line, c.line);
  }
  // "\r\n" ends one line, not two; a lone "\r" (Return on a terminal) ends one.
  StringSource source("A\r\nB\rC\n");
  KeyDecoder decoder;
  std::string line;
  for (const char* expected : {"A", "B", "C"}) {
    EXPECT_EQ(EditLine(source, decoder, line, nullptr), LineEnd::kReturn);
    EXPECT_EQ(line, expected);
  }
  EXPECT_EQ(EditLine(source, decoder, line, nullptr), LineEnd::kEndOfInput);
  EXPECT_EQ(Edit("").end, LineEnd::kEndOfInput);
  EXPECT_EQ(Edit("\x04").end, LineEnd::kEndOfInput);
  EXPECT_EQ(Edit(std::string(5000, 'x') + "\n").line.size(), 1024u);
}

}  // namespace

}  // namespace astrotab
