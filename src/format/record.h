#pragma once
// One record (one line) of the screen or the output file. Its first character
// is the carriage control: " " new line, "0" one empty line first, "1" new
// page, "+" back to the start of the current line. Texts are placed at record
// columns, column 1 being the control character; columns count characters
// (one per screen cell), so the box-drawing characters held here as UTF-8
// take one column each.

#include <string>
#include <string_view>

namespace astrotab {

class Record {
 public:
  explicit Record(char control = ' ');

  // Places `text` with its first character at record column `column` (2 or
  // more), overwriting what stands there and filling any gap with blanks.
  Record& At(int column, std::string_view text);
  // Places `text` right after the last character of the record.
  Record& Append(std::string_view text);
  // Back to a record of the control character alone, keeping the room
  // already taken (a line made again and again costs no allocation).
  void Clear(char control = ' ');

  // The whole record, control character first, as UTF-8.
  std::string Text() const { return bytes_; }
  std::string_view View() const { return bytes_; }
  operator std::string() const { return Text(); }
  operator std::string_view() const { return View(); }

  // Characters in the record, the control character included.
  int Length() const { return length_; }

 private:
  void AtSlowly(size_t start, std::string_view text);
  size_t ByteOffset(size_t from, size_t characters) const;

  std::string bytes_;     // UTF-8
  size_t plainBytes_ = 1;  // the bytes at the front below 0x80: one column each
  int length_ = 1;
};

// UTF-8 helpers shared by the console and the output file.
std::u32string DecodeUtf8(std::string_view text);  // invalid bytes decode as U+FFFD
std::string EncodeUtf8(std::u32string_view text);
int Utf8Length(std::string_view text);  // characters (screen cells)

// A typed value shown in a one-line message: its control characters as "?",
// so that a value cannot move the cursor or end the line of the message.
std::string ShownInMessage(std::string_view value);
// The bytes of the character that starts at byte `at` of text, as
// DecodeUtf8 counts them (a byte that is not UTF-8 is a character of its
// own); 0 at or past the end.
size_t CharacterBytes(std::string_view text, size_t at);
// The first `characters` characters of text, byte for byte as they stand (a
// byte that is not UTF-8 counts as one character, as DecodeUtf8 counts it).
std::string FirstCharacters(std::string_view text, size_t characters);

// Code page 437, the character set of the output file: the box-drawing
// characters, the degree sign and "±" have their IBM PC codes there.
// Characters CP437 lacks become "?"; ASCII passes unchanged, and the glyphs
// of the control bytes (U+263A for 0x01 ...) become those bytes again.
std::string Utf8ToCp437(std::string_view text);
void AppendUtf8ToCp437(std::string_view text, std::string& out);
// Every byte has a character: 0x00 a blank, the other control bytes and 0x7F
// their glyphs (a line feed becomes U+25D9), so convert a file line by line.
std::string Cp437ToUtf8(std::string_view bytes);
// The first `characters` characters of a typed (UTF-8) text in code page 437,
// one byte each, so that a typed name compares with the bytes of a catalog
// record: a character CP437 has becomes its byte (the glyphs of the control
// bytes included), one it lacks becomes a NUL byte (it can match no name),
// and a byte that is not UTF-8 is taken as a CP437 byte already and kept.
std::string TypedTextToCp437(std::string_view typed, size_t characters);

}  // namespace astrotab
