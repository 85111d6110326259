#include "format/record.h"

#include <gtest/gtest.h>

#include <string>

namespace astrotab {

namespace {

TEST(RecordTest, ControlCharacterComesFirst) {
  EXPECT_EQ(Record().Text(), " ");
  EXPECT_EQ(Record('0').Text(), "0");
  EXPECT_EQ(Record('1').At(2, "x").Text(), "1x");
  EXPECT_EQ(Record('+').Length(), 1);
}

TEST(RecordTest, TextsAtColumnsWithBlankGaps) {
  Record record;
  record.At(5, "ab");
  EXPECT_EQ(record.Text(), "    ab");
  EXPECT_EQ(record.Length(), 6);
  record.At(10, "c");
  EXPECT_EQ(record.Text(), "    ab   c");
  const std::string converted = record;
  EXPECT_EQ(converted, "    ab   c");
}

TEST(RecordTest, LaterTextsOverwrite) {
  EXPECT_EQ(Record().At(2, "abcdef").At(4, "XY").Text(), " abXYef");
  EXPECT_EQ(Record().At(2, "abc").At(3, "XYZW").Text(), " aXYZW");
  EXPECT_EQ(Record().At(4, "abc").At(2, "X").Text(), " X abc");
}

TEST(RecordTest, ColumnOneIsKeptForTheControl) {
  EXPECT_EQ(Record('0').At(1, "xy").Text(), "0xy");
  EXPECT_EQ(Record('0').At(-7, "xy").Text(), "0xy");
}

TEST(RecordTest, AppendFollowsTheLastCharacter) {
  EXPECT_EQ(Record().At(3, "a").Append("bc").Text(), "  abc");
  EXPECT_EQ(Record().Append(" Enter object name: ").Text(), "  Enter object name: ");
}

TEST(RecordTest, BoxDrawingCharactersTakeOneColumn) {
  Record record;
  record.At(20, "╔══╤═╗").At(22, "F1").At(27, "x");
  EXPECT_EQ(record.Text(), std::string(19, ' ') + "╔═F1═╗ x");
  EXPECT_EQ(record.Length(), 27);
  EXPECT_EQ(Utf8Length(record.Text()), 27);
  EXPECT_EQ(Record().At(2, "°  '  \"").At(10, "±").Length(), 10);
}

// Plain texts take one byte per column; a record that holds a glyph counts
// its columns in characters, also for the texts placed after it.
TEST(RecordTest, AsciiAndGlyphsMixInEitherOrder) {
  struct Case {
    Record record;
    std::string text;
    int length;
  };
  const Case cases[] = {
      {Record().At(2, "abc").At(3, "│"), " a│c", 4},
      {Record().At(3, "│").At(2, "abc"), " abc", 4},
      {Record().At(2, "°°°").At(3, "xy").At(7, "z"), " °xy  z", 7},
      {Record().At(2, "±").Append("ab").At(3, "Z"), " ±Zb", 4},
      {Record().Append("\xff").At(3, "q"), " \xef\xbf\xbdq", 3},
      {Record('\xb3').At(2, "x"), "\xc2\xb3x", 2},  // a control byte above 0x7F is that code's character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.record.Text(), c.text);
    EXPECT_EQ(c.record.Length(), c.length) << c.text;
    EXPECT_EQ(Utf8Length(c.record.View()), c.length) << c.text;
  }
}

TEST(RecordTest, ClearStartsAgainWithAnyControl) {
  Record record('0');
  record.At(2, "╔═╗").At(10, "x");
  record.Clear('1');
  EXPECT_EQ(record.Text(), "1");
  EXPECT_EQ(record.Length(), 1);
  record.At(4, "ab");
  EXPECT_EQ(record.Text(), "1  ab");
  EXPECT_EQ(record.Length(), 5);
}

TEST(RecordTest, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    int characters;
  };
  const Case cases[] = {
      {"\xff", 1},              // never a lead byte
      {"\x80", 1},              // a lone continuation byte
      {"\xe2\x95", 2},          // cut short at the end
      {"\xe2" "a", 2},          // cut short by an ASCII byte
      {"\xc0\x80", 2},          // overlong
      {"\xe0\x80\x80", 3},      // overlong
      {"\xed\xa0\x80", 3},      // a surrogate
      {"\xf4\x90\x80\x80", 4},  // above U+10FFFF
      {"\xf0\x9f\x98\x80", 1},  // a valid four-byte character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8Length(c.bytes), c.characters) << c.bytes.size();
    const Record record = Record().At(2, c.bytes).At(3 + c.characters, "z");
    EXPECT_EQ(record.Length(), 2 + c.characters + 1);
  }
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("\xff")), "\xef\xbf\xbd");
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("a\xf0\x9f\x98\x80╔°")), "a\xf0\x9f\x98\x80╔°");
}

TEST(Cp437Test, BoxDrawingDegreeAndPlusMinus) {
  const std::string utf8 = "╔═╗║╚╝─│┼╟╢╤╧°±";
  const std::string cp437 = "\xC9\xCD\xBB\xBA\xC8\xBC\xC4\xB3\xC5\xC7\xB6\xD1\xCF\xF8\xF1";
  EXPECT_EQ(Utf8ToCp437(utf8), cp437);
  EXPECT_EQ(Cp437ToUtf8(cp437), utf8);
  EXPECT_EQ(Utf8ToCp437(" 12°34' ±0.5 \"x\""), " 12\xF8" "34' \xF1" "0.5 \"x\"");
}

TEST(Cp437Test, EveryByteButZeroRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << b;
    EXPECT_EQ(Utf8Length(Cp437ToUtf8(byte)), 1) << b;
  }
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(Cp437ToUtf8("\n"), "◙");
}

TEST(Cp437Test, CharactersOutsideTheSetBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp437("a\xff\xe2\x95" "b"), "a???b");
  EXPECT_EQ(Utf8ToCp437(""), "");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

// Typed lines are cut at characters and keep their bytes: a byte that is not
// UTF-8 counts as one character and stays as it was.
TEST(TypedTextTest, FirstCharactersKeepTheBytes) {
  struct Case {
    std::string text;
    size_t characters;
    std::string expected;
  };
  const Case cases[] = {
      {"r\xe9s.txt", 40, "r\xe9s.txt"},       // Latin-1, not UTF-8: unchanged
      {"r\xe9s.txt", 2, "r\xe9"},
      {"résumé", 3, "rés"},                   // two-byte characters count once
      {"\x80\x80\x80\x80", 2, "\x80\x80"},    // stray continuation bytes: one each
      {"a\xe2\x95", 2, "a\xe2"},              // a sequence cut short: its lead byte alone
      {"\xf0\x9f\x98\x80x", 1, "\xf0\x9f\x98\x80"},
      {"abc", 0, ""},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstCharacters(c.text, c.characters), c.expected) << c.text;
}

// What a user types for a star name, as the bytes of a catalog record.
TEST(TypedTextTest, TypedNamesInCodePage437) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  const Case cases[] = {
      {"ÉTOILE", "\x90TOILE"},
      {"\x90TOILE", "\x90TOILE"},                 // not UTF-8: already code page 437
      {"ÉÉÉÉÉÉÉÉÉ", std::string(8, '\x90')},       // eight characters, not eight bytes
      {"a€b", std::string("a\0b", 3)},            // lacking in CP437: a byte no name holds
      {"?_ x", "?_ x"},                            // ASCII, the wild cards included
      {"☺°", "\x01\xF8"},                          // the glyphs of control bytes map back
  };
  for (const Case& c : cases) EXPECT_EQ(TypedTextToCp437(c.typed, 8), c.expected) << c.typed;
}

}  // namespace

}  // namespace astrotab
