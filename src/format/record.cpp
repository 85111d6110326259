#include "format/record.h"

#include <array>

namespace astrotab {

namespace {

// Code page 437: the glyphs of bytes 0x00 to 0x1F, 0x7F and 0x80 to 0xFF.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
constexpr char32_t kGlyph7F = U'⌂';
constexpr std::array<char32_t, 128> kHighGlyphs = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

constexpr char32_t kReplacement = U'\uFFFD';
// What a typed character that code page 437 lacks becomes: a NUL, which no
// catalog writer puts into a name, so that it matches nothing (a "?" would
// match every character).
constexpr char kNoCp437Character = '\0';

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The CP437 byte whose glyph is c (c at or above 0x80), "?" when none is.
// The glyphs of the control bytes map back to them, so that every byte but
// 0x00 (shown as a blank) survives Cp437ToUtf8 followed by Utf8ToCp437.
char Cp437Byte(char32_t c) {
  for (size_t k = 0; k < kHighGlyphs.size(); ++k) {
    if (kHighGlyphs[k] == c) return static_cast<char>(0x80 + k);
  }
  for (size_t k = 1; k < kLowGlyphs.size(); ++k) {
    if (kLowGlyphs[k] == c) return static_cast<char>(k);
  }
  return c == kGlyph7F ? '\x7F' : '?';
}

}  // namespace

namespace {

// The character that starts at byte i of text and how many bytes it takes:
// a valid UTF-8 sequence, or one byte that starts none (U+FFFD, length 1).
size_t DecodeOne(std::string_view text, size_t i, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int extra = 0;
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3;
    c = lead & 0x07;
  } else {
    c = kReplacement;
    return 1;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {  // sequence cut short
    c = kReplacement;
    return 1;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      c = kReplacement;
      return 1;
    }
    c = (c << 6) | (next & 0x3F);
  }
  const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF));
  if (overlong || (c >= 0xD800 && c <= 0xDFFF)) {
    c = kReplacement;
    return 1;
  }
  return static_cast<size_t>(extra) + 1;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    i += DecodeOne(text, i, c);
    out += c;
  }
  return out;
}

size_t CharacterBytes(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  char32_t ignored = 0;
  return DecodeOne(text, at, ignored);
}

std::string FirstCharacters(std::string_view text, size_t characters) {
  size_t end = 0;
  for (size_t n = 0; n < characters && end < text.size(); ++n) {
    char32_t ignored = 0;
    end += DecodeOne(text, end, ignored);
  }
  return std::string(text.substr(0, end));
}

std::string TypedTextToCp437(std::string_view typed, size_t characters) {
  std::string out;
  for (size_t i = 0, n = 0; i < typed.size() && n < characters; ++n) {
    char32_t c = 0;
    const size_t length = DecodeOne(typed, i, c);
    const bool notUtf8 = c == kReplacement && length == 1 && static_cast<unsigned char>(typed[i]) >= 0x80;
    if (notUtf8 || c < 0x80) {
      out += typed[i];  // ASCII, or a byte that is no UTF-8: taken as code page 437 already
    } else {
      const char byte = Cp437Byte(c);
      out += (byte == '?') ? kNoCp437Character : byte;
    }
    i += length;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

int Utf8Length(std::string_view text) {
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t ignored = 0;
    i += DecodeOne(text, i, ignored);
  }
  return characters;
}

void AppendUtf8ToCp437(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    char32_t c = 0;
    i += DecodeOne(text, i, c);
    out += Cp437Byte(c);
  }
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8ToCp437(text, out);
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x20) {
      AppendUtf8(out, kLowGlyphs[b]);
    } else if (b == 0x7F) {
      AppendUtf8(out, kGlyph7F);
    } else if (b >= 0x80) {
      AppendUtf8(out, kHighGlyphs[b - 0x80]);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The text every record holds: each byte of a valid UTF-8 character as it
// is, a byte that starts none as U+FFFD.
std::string Normalized(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)); }

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    const size_t bytes = DecodeOne(text, i, c);
    if (c == kReplacement && bytes == 1) return false;
    i += bytes;
  }
  return true;
}

}  // namespace

Record::Record(char control) { Clear(control); }

void Record::Clear(char control) {
  bytes_.clear();
  if (static_cast<unsigned char>(control) < 0x80) {
    bytes_ += control;
    plainBytes_ = 1;
  } else {
    // A control byte above 0x7F stands for the character of that code.
    bytes_ = EncodeUtf8(std::u32string(1, static_cast<char32_t>(static_cast<unsigned char>(control))));
    plainBytes_ = 0;
  }
  length_ = 1;
}

Record& Record::At(int column, std::string_view text) {
  if (column < 2) column = 2;
  const size_t start = static_cast<size_t>(column - 1);
  if (plainBytes_ == bytes_.size() && IsAscii(text)) {
    // One byte per column: the common case of the tables' numbers.
    if (bytes_.size() < start + text.size()) bytes_.resize(start + text.size(), ' ');
    bytes_.replace(start, text.size(), text);
    plainBytes_ = bytes_.size();
    length_ = static_cast<int>(bytes_.size());
    return *this;
  }
  AtSlowly(start, text);
  return *this;
}

// Byte offset of the character `characters` characters after byte `from`
// (a character's first byte) of the record's valid UTF-8, or the end: the
// plain bytes at the front count one each, then the characters are walked.
size_t Record::ByteOffset(size_t from, size_t characters) const {
  if (from + characters <= plainBytes_) return from + characters;
  size_t at = from;
  size_t n = characters;
  if (at < plainBytes_) {
    n -= plainBytes_ - at;
    at = plainBytes_;
  }
  for (; n > 0 && at < bytes_.size(); --n) {
    // Valid UTF-8: the lead byte tells the length.
    const auto lead = static_cast<unsigned char>(bytes_[at]);
    at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  }
  return at < bytes_.size() ? at : bytes_.size();
}

void Record::AtSlowly(size_t start, std::string_view text) {
  // The record keeps valid UTF-8: a text with a byte that starts no
  // character is placed as its decoding (U+FFFD for that byte).
  std::string normalized;
  if (!IsValidUtf8(text)) {
    normalized = Normalized(text);
    text = normalized;
  }
  const size_t characters = static_cast<size_t>(Utf8Length(text));
  const size_t length = static_cast<size_t>(length_);
  if (length < start) {
    bytes_.append(start - length, ' ');
    length_ = static_cast<int>(start);
  }
  const size_t first = ByteOffset(0, start);
  const size_t last = ByteOffset(first, characters);
  bytes_.replace(first, last - first, text);
  if (static_cast<size_t>(length_) < start + characters) length_ = static_cast<int>(start + characters);
  // The plain front may have grown (blanks, plain text) or shrunk (a glyph);
  // what lies before the first byte changed and before the old end of the
  // front is plain still.
  size_t plain = plainBytes_ < first ? plainBytes_ : first;
  while (plain < bytes_.size() && static_cast<unsigned char>(bytes_[plain]) < 0x80) ++plain;
  plainBytes_ = plain;
}

Record& Record::Append(std::string_view text) {
  if (IsAscii(text)) {
    if (plainBytes_ == bytes_.size()) plainBytes_ += text.size();
    bytes_ += text;
    length_ += static_cast<int>(text.size());
    return *this;
  }
  AtSlowly(static_cast<size_t>(length_), text);
  return *this;
}

std::string ShownInMessage(std::string_view value) {
  std::string text(value);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

}  // namespace astrotab
