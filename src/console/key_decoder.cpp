#include "console/key_decoder.h"

#include <string_view>

namespace astrotab {

namespace {

constexpr int kEscape = 0x1B;

// The PC scan code bases of the four banks of function keys.
constexpr int16_t kPlainBase = kScanF1;
constexpr int16_t kShiftBase = kScanShiftF1;
constexpr int16_t kCtrlBase = kScanCtrlF1;
constexpr int16_t kAltBase = kScanAltF1;

// VT220 numbering of the function keys in "ESC [ n ~" (F1..F10), and the
// rxvt numbers of the shifted keys, which reuse F11..F20's codes.
int FunctionKeyFromVtNumber(int number, bool& shifted) {
  shifted = false;
  switch (number) {
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 17: return 6;
    case 18: return 7;
    case 19: return 8;
    case 20: return 9;
    case 21: return 10;
    case 23: shifted = true; return 1;
    case 24: shifted = true; return 2;
    case 25: shifted = true; return 3;
    case 26: shifted = true; return 4;
    case 28: shifted = true; return 5;
    case 29: shifted = true; return 6;
    case 31: shifted = true; return 7;
    case 32: shifted = true; return 8;
    case 33: shifted = true; return 9;
    case 34: shifted = true; return 10;
    default: return 0;
  }
}

// The editing keys of "ESC [ n ~" (VT220, rxvt, screen and tmux, the Linux
// console); 0 for a number that is none of them.
int16_t EditingKeyFromVtNumber(int number) {
  switch (number) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    default: return 0;
  }
}

// The cursor keys by the final byte of "ESC [ x" or "ESC O x" (normal and
// application cursor mode, with or without a modifier); 0 for another byte.
int16_t CursorKeyFromFinal(int final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: return 0;
  }
}

KeyStroke FunctionKey(int16_t scanCode) { return KeyStroke{0, scanCode}; }
KeyStroke IgnoredKey() { return KeyStroke{0, 0}; }

// Parameters of a control sequence: "15;5" gives {15, 5}; at most two are kept.
struct Parameters {
  int first = -1;
  int second = -1;
};

Parameters ParseParameters(std::string_view text) {
  Parameters p;
  int* target = &p.first;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (*target < 0) *target = 0;
      if (*target < 10000) *target = *target * 10 + (c - '0');
    } else if (c == ';') {
      if (target == &p.second) break;
      target = &p.second;
    }
  }
  return p;
}

// Decodes what follows "ESC [" or "ESC O".
KeyStroke DecodeControlSequence(ByteSource& source, bool ss3) {
  std::string parameters;
  int final = ByteSource::kNoByte;
  for (int guard = 0; guard < 32; ++guard) {
    const int b = source.Next(true);
    if (b < 0) return IgnoredKey();
    // rxvt ends a shifted key with "$", which is otherwise an intermediate byte.
    if (b == '$' && !ss3 && !parameters.empty()) {
      final = b;
      break;
    }
    if (b >= 0x20 && b <= 0x3F) {
      parameters += static_cast<char>(b);
      continue;
    }
    final = b;
    break;
  }
  if (final < 0) return IgnoredKey();

  const Parameters p = ParseParameters(parameters);
  const int modifier = p.second > 0 ? p.second : 1;

  // Linux console: ESC [ [ A .. ESC [ [ E are F1 .. F5.
  if (!ss3 && final == '[' && parameters.empty()) {
    const int b = source.Next(true);
    if (b >= 'A' && b <= 'E') return FunctionKey(static_cast<int16_t>(kPlainBase + (b - 'A')));
    return IgnoredKey();
  }
  // xterm, screen and tmux: F1..F4 as ESC O P..S, or ESC [ 1 ; m P..S with a modifier.
  if (final >= 'P' && final <= 'S') {
    // Some terminals send the modifier in SS3 form: ESC O 5 P.
    const int ss3Modifier = (ss3 && p.first > 0) ? p.first : modifier;
    return FunctionKey(FunctionKeyScanCode(final - 'P' + 1, ss3 ? ss3Modifier : modifier));
  }
  // The arrows, Home and End; a modifier does not change what they do.
  if (const int16_t cursorKey = CursorKeyFromFinal(final); cursorKey != 0) return FunctionKey(cursorKey);
  // VT220 and rxvt: ESC [ n ~, with ";m" for a modifier (xterm) or the
  // final "^" (Ctrl), "$" (Shift), "@" (Ctrl+Shift) of rxvt.
  if (!ss3 && (final == '~' || final == '^' || final == '$' || final == '@')) {
    if (const int16_t editingKey = EditingKeyFromVtNumber(p.first); editingKey != 0) return FunctionKey(editingKey);
    bool shifted = false;
    const int n = FunctionKeyFromVtNumber(p.first, shifted);
    if (n == 0) return IgnoredKey();
    int m = modifier;
    if (final == '^') m = 5;
    if (final == '$') m = 2;
    if (final == '@') m = 6;
    if (shifted) m = (m == 1) ? 2 : 0;
    return FunctionKey(FunctionKeyScanCode(n, m));
  }
  return IgnoredKey();
}

// Decodes a sequence that begins with ESC (already read). Alt is sent by some
// terminals as ESC before the key's own sequence.
KeyStroke DecodeEscape(ByteSource& source, bool altPrefixAllowed) {
  const int b = source.Next(true);
  if (b == '[' || b == 'O') return DecodeControlSequence(source, b == 'O');
  if (b == kEscape && altPrefixAllowed) {
    const int c = source.Next(true);
    if (c == '[' || c == 'O') {
      KeyStroke key = DecodeControlSequence(source, c == 'O');
      if (key.scanCode >= kPlainBase && key.scanCode < kPlainBase + 10) {
        key.scanCode = static_cast<int16_t>(key.scanCode - kPlainBase + kAltBase);
      } else {
        key = IgnoredKey();
      }
      return key;
    }
    if (c >= 0) source.PutBack(c);
    source.PutBack(kEscape);
    return KeyStroke{kEscape, 0};
  }
  if (b >= 0) source.PutBack(b);
  return KeyStroke{kEscape, 0};  // a lone Escape key
}

}  // namespace

int16_t FunctionKeyScanCode(int n, int modifier) {
  if (n < 1 || n > 10) return 0;
  const auto offset = static_cast<int16_t>(n - 1);
  switch (modifier) {
    case 1: return static_cast<int16_t>(kPlainBase + offset);
    case 2: return static_cast<int16_t>(kShiftBase + offset);
    case 3: return static_cast<int16_t>(kAltBase + offset);
    case 5: return static_cast<int16_t>(kCtrlBase + offset);
    default: return 0;  // combinations the PC keyboard has no code for
  }
}

void KeyDecoder::AddSequence(const std::string& bytes, int16_t scanCode) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != kEscape) return;
  announced_.emplace_back(bytes, scanCode);
}

bool KeyDecoder::Decode(ByteSource& source, KeyStroke& key) const {
  const int first = source.Next(false);
  if (first == ByteSource::kEndOfInput || first == ByteSource::kNoByte) return false;
  if (first != kEscape) {
    key = KeyStroke{static_cast<int16_t>(first), 0};
    return true;
  }
  if (!announced_.empty()) {
    // Read the bytes that can still complete an announced sequence.
    std::string pending(1, static_cast<char>(kEscape));
    for (;;) {
      bool prefix = false;
      for (const auto& [bytes, scan] : announced_) {
        if (bytes == pending) {
          key = FunctionKey(scan);
          return true;
        }
        if (bytes.size() > pending.size() && bytes.compare(0, pending.size(), pending) == 0) prefix = true;
      }
      if (!prefix || pending.size() > 16) break;
      const int b = source.Next(true);
      if (b < 0) break;
      pending += static_cast<char>(b);
    }
    // Not announced: hand the bytes back to the built-in decoding.
    for (size_t i = pending.size(); i-- > 1;) source.PutBack(static_cast<unsigned char>(pending[i]));
  }
  key = DecodeEscape(source, true);
  return true;
}

}  // namespace astrotab
