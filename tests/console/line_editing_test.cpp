// The line editor's keys and history, and its echo on a terminal: an edit
// is replayed on a small model of a terminal screen (cursor movement,
// erasing, the wrap at the right margin), which must then show the line
// with the cursor where the editor has it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/typed_echo.h"
#include "format/record.h"
#include "console/string_source.h"

namespace astrotab {

namespace {

using test::StringSource;

// The keys as a terminal in its normal cursor mode sends them.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kDeleteKey = "\x1b[3~";
const std::string kF1 = "\x1bOP";

struct Edited {
  LineEnd end;
  std::string line;
  KeyStroke key;
};

Edited Edit(const std::string& bytes, LineHistory* history = nullptr, bool menuKeyEnds = false) {
  StringSource source(bytes);
  KeyDecoder decoder;
  LineEditing editing;
  editing.history = history;
  editing.menuKeyEnds = menuKeyEnds;
  Edited result{LineEnd::kReturn, {}, {}};
  result.end = EditLine(source, decoder, result.line, editing, &result.key);
  return result;
}

TEST(LineEditing, CursorAndEditingKeys) {
  struct Case {
    std::string bytes;
    std::string line;
  };
  const Case cases[] = {
      {"MRS" + kLeft + kLeft + "A\n", "MARS"},                 // typed in the middle
      {"ARS" + kHome + "M\n", "MARS"},                          // Home
      {"ARS\x01M\n", "MARS"},                                   // Ctrl+A
      {"MA" + kHome + kEnd + "RS\n", "MARS"},                   // End
      {"MAR" + kHome + "\x05S\n", "MARS"},                      // Ctrl+E
      {"MARS" + kLeft + kLeft + kLeft + kRight + "\x7f" "A\n", "MARS"},  // Backspace before the cursor
      {"MAXRS" + kLeft + kLeft + kLeft + kDeleteKey + "\n", "MARS"},     // Delete under it
      {"MAXRS" + kHome + kRight + kRight + "\x04\n", "MARS"},           // Ctrl+D under it
      {"MARSXYZ" + kLeft + kLeft + kLeft + "\x0b\n", "MARS"},           // Ctrl+K to the end
      {"XYZMARS" + kLeft + kLeft + kLeft + kLeft + "\x15" + kEnd + "\n", "MARS"},  // Ctrl+U to the start
      {"echo one two\x17\x17" "MARS\n", "echo MARS"},           // Ctrl+W a word, and the blank before it
      {"MARS  \x17\n", ""},                                     // the word and the blanks after it
      {"MA\x02\x02\x06\x06RS\n", "MARS"},                       // Ctrl+B, Ctrl+F
      {kLeft + kHome + "\x7f" + kDeleteKey + "MARS" + kRight + kRight + "\n", "MARS"},  // nothing to move or erase
      // a character of several bytes moves and goes as one
      {"\xc3\x89TOILE" + kHome + kRight + kDeleteKey + "\n", "\xc3\x89OILE"},
      {"A\xe2\x82\xac" "B" + kLeft + "\x7f" "C\n", "ACB"},
      {"MA" + kF1 + "RS\n", "MARS"},                            // a function key is dropped here
      {"MA" + kUp + kDown + "RS\n", "MARS"},                    // no history: Up does nothing
  };
  for (const Case& c : cases) {
    const Edited e = Edit(c.bytes);
    EXPECT_EQ(e.end, LineEnd::kReturn) << c.bytes;
    EXPECT_EQ(e.line, c.line) << c.bytes;
  }
}

TEST(LineEditing, UpAndDownBringBackEarlierLines) {
  LineHistory history;
  EXPECT_EQ(Edit("MARS\n", &history).line, "MARS");
  EXPECT_EQ(Edit("VENUS\n", &history).line, "VENUS");
  EXPECT_EQ(Edit("   \n", &history).line, "   ");     // a blank answer is not kept
  EXPECT_EQ(Edit("VENUS\n", &history).line, "VENUS");  // nor a repeat of the newest
  ASSERT_EQ(history.Size(), 2u);

  struct Case {
    std::string keys;
    std::string line;
  };
  const Case cases[] = {
      {kUp + "\n", "VENUS"},
      {kUp + kUp + "\n", "MARS"},
      {kUp + kUp + kUp + kUp + "\n", "MARS"},  // the oldest stays
      {kUp + kUp + kDown + "\n", "VENUS"},
      // Down past the newest gives back the line being typed.
      {"JUP" + kUp + kUp + kDown + kDown + "ITER\n", "JUPITER"},
      // A line brought back is edited like a typed one.
      {kUp + kUp + "\x7f\x7f" "RS\n", "MARS"},
  };
  for (const Case& c : cases) {
    LineHistory copy = history;
    EXPECT_EQ(Edit(c.keys, &copy).line, c.line) << c.keys.substr(1);
  }
  // What was answered becomes the newest line.
  EXPECT_EQ(Edit(kUp + kUp + "\n", &history).line, "MARS");
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.At(2), "MARS");
  EXPECT_EQ(Edit(kUp + kUp + "\n", &history).line, "VENUS");

  LineHistory full;
  for (size_t k = 0; k < LineHistory::kMostLines + 5; ++k) full.Add("line " + std::to_string(k));
  EXPECT_EQ(full.Size(), LineHistory::kMostLines);
  EXPECT_EQ(full.At(0), "line 5");
}

TEST(LineEditing, AMenuKeyEndsTheLineOnlyWhereAsked) {
  Edited e = Edit("900619.0" + kF1 + "\n", nullptr, true);
  EXPECT_EQ(e.end, LineEnd::kMenuKey);
  EXPECT_EQ(e.line, "");  // nothing typed before the key is kept
  EXPECT_EQ(e.key.scanCode, 59);
  e = Edit("echo \x1b[21~", nullptr, true);
  EXPECT_EQ(e.end, LineEnd::kMenuKey);
  EXPECT_EQ(e.key.scanCode, 68);
  e = Edit("ls\x1b[1;3P", nullptr, true);  // Alt+F1 redraws the menu
  EXPECT_EQ(e.key.scanCode, 104);
  // Shift, Ctrl and the cursor keys do nothing at the menu: they end nothing.
  e = Edit("ls\x1b[1;2P\x1b[1;5P" + kLeft + "\n", nullptr, true);
  EXPECT_EQ(e.end, LineEnd::kReturn);
  EXPECT_EQ(e.line, "ls");
  // Elsewhere a menu key is no part of the line.
  e = Edit("ls" + kF1 + "\n", nullptr, false);
  EXPECT_EQ(e.end, LineEnd::kReturn);
  EXPECT_EQ(e.line, "ls");
}

// A screen as a terminal keeps it: rows of cells, the cursor, and the wrap
// that waits after a character in the last column. It understands what the
// echo writes: characters, CR, LF, BS, and ESC [ n A, B, G and K. Moving the
// cursor down to a row that was never written is a fault: at the bottom of
// the screen it would not be there.
class ScreenModel {
 public:
  ScreenModel(int width, bool wraps) : width_(width), wraps_(wraps) { rows_.emplace_back(width, U' '); }

  void Type(std::string_view text) {
    for (const char32_t c : DecodeUtf8(text)) Put(c);
  }

  void Feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const char c = bytes[i];
      if (c == '\x1b') {
        size_t j = i + 2;  // past "ESC ["
        int n = 0;
        bool any = false;
        while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') {
          n = n * 10 + (bytes[j] - '0');
          any = true;
          ++j;
        }
        Control(bytes[j], any ? n : -1);
        i = j + 1;
        continue;
      }
      const size_t length = CharacterBytes(bytes, i);
      const std::u32string decoded = DecodeUtf8(bytes.substr(i, length));
      i += length;
      if (c == '\r') {
        column_ = 0;
        pending_ = false;
      } else if (c == '\n') {
        Down(true);
        pending_ = false;
      } else if (c == '\b') {
        if (column_ > 0 && !pending_) --column_;
        pending_ = false;
      } else {
        Put(decoded[0]);
      }
    }
  }

  // The text from the cell of `start` on, for `count` characters.
  std::u32string Text(int start, int count) const {
    std::u32string text;
    for (int p = start; p < start + count; ++p) text += Cell(p);
    return text;
  }
  char32_t Cell(int position) const {
    const size_t row = static_cast<size_t>(position / width_);
    return row < rows_.size() ? rows_[row][static_cast<size_t>(position % width_)] : U' ';
  }
  int CellsInRows() const { return static_cast<int>(rows_.size()) * width_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  bool Pending() const { return pending_; }
  bool Faulty() const { return faulty_; }

 private:
  void Down(bool scrolls) {
    ++row_;
    if (static_cast<size_t>(row_) >= rows_.size()) {
      if (!scrolls) faulty_ = true;
      rows_.emplace_back(width_, U' ');
    }
  }
  void Put(char32_t c) {
    if (pending_) {
      if (wraps_) {
        Down(true);
        column_ = 0;
      }
      pending_ = false;
    }
    rows_[static_cast<size_t>(row_)][static_cast<size_t>(column_)] = c;
    if (column_ + 1 < width_) {
      ++column_;
    } else {
      pending_ = wraps_;
    }
  }
  void Control(char final, int n) {
    const int count = n < 1 ? 1 : n;
    pending_ = false;
    switch (final) {
      case 'A': row_ = row_ - count < 0 ? 0 : row_ - count; break;
      case 'B':
        for (int k = 0; k < count; ++k) Down(false);
        break;
      case 'G': column_ = (count > width_ ? width_ : count) - 1; break;
      case 'K':
        for (int col = column_; col < width_; ++col) rows_[static_cast<size_t>(row_)][static_cast<size_t>(col)] = U' ';
        break;
      default: faulty_ = true; break;
    }
  }

  const int width_;
  const bool wraps_;
  std::vector<std::u32string> rows_;
  int row_ = 0;
  int column_ = 0;
  bool pending_ = false;
  bool faulty_ = false;
};

// After every step of the editor: the screen shows the prompt and the line,
// nothing of a longer line before it, and the cursor stands where the next
// character goes (or waits at the margin after a full row).
class CheckedEcho final : public LineEcho {
 public:
  CheckedEcho(ScreenModel& screen, const EchoLayout& layout)
      : screen_(screen), layout_(layout), echo_(layout, [&screen](std::string_view bytes) { screen.Feed(bytes); }) {}

  void Show(const std::string& line, size_t cursor) override {
    echo_.Show(line, cursor);
    ++steps_;
    const std::u32string expected = DecodeUtf8(line);
    const int length = static_cast<int>(expected.size());
    ASSERT_EQ(screen_.Text(layout_.startColumn, length), expected) << "step " << steps_;
    for (int p = layout_.startColumn + length; p < screen_.CellsInRows(); ++p) {
      ASSERT_EQ(screen_.Cell(p), U' ') << "left standing at " << p << ", step " << steps_;
    }
    const int position = layout_.startColumn + static_cast<int>(DecodeUtf8(line.substr(0, cursor)).size());
    const int w = layout_.width;
    // After a full row the cursor may wait on its last cell (the wrap of
    // the terminal pending, or a terminal that does not wrap).
    const bool atMargin = position > 0 && position % w == 0 && screen_.Row() == position / w - 1 &&
                          screen_.Column() == w - 1;
    if (layout_.placesCursor && !atMargin) {
      EXPECT_FALSE(screen_.Pending()) << "step " << steps_;
      EXPECT_EQ(screen_.Row(), position / w) << "step " << steps_;
      EXPECT_EQ(screen_.Column(), position % w) << "step " << steps_;
    } else if (!layout_.placesCursor) {
      EXPECT_EQ(screen_.Column(), position % w) << "step " << steps_;
    }
    EXPECT_FALSE(screen_.Faulty()) << "step " << steps_;
  }

 private:
  ScreenModel& screen_;
  EchoLayout layout_;
  TypedEcho echo_;
  int steps_ = 0;
};

void EditOnScreen(const std::string& keys, const EchoLayout& layout, LineHistory* history) {
  ScreenModel screen(layout.width, layout.wrapsAtMargin || !layout.placesCursor);
  screen.Type(std::string(static_cast<size_t>(layout.startColumn), '>'));
  CheckedEcho echo(screen, layout);
  StringSource source(keys);
  KeyDecoder decoder;
  LineEditing editing;
  editing.echo = &echo;
  editing.history = history;
  std::string line;
  EditLine(source, decoder, line, editing);
}

// Random edits of lines several rows long, on screens with and without the
// terminal's own wrap, and with prompts that end anywhere, at the margin too.
TEST(TypedEcho, EveryEditLeavesTheScreenAsTheLine) {
  const std::vector<std::string> keys = {"a", "b", "\xc3\xa9", "\xe2\x82\xac", " ", kLeft, kRight, kHome, kEnd,
                                         "\x7f", kDeleteKey, "\x0b", "\x15", "\x17", kUp, kDown};
  std::mt19937 random(20261221);
  for (const bool wraps : {true, false}) {
    for (const int start : {0, 7, 19, 20, 39, 40}) {
      // Without the terminal's wrap a prompt cannot go past its first row.
      if (!wraps && start > 20) continue;
      LineHistory history;
      history.Add(std::string(45, 'h'));  // Up brings back a line of three rows
      history.Add("short");
      for (int run = 0; run < 40; ++run) {
        std::string typed;
        for (int k = 0; k < 120; ++k) {
          // Mostly typing, so that the lines grow past the margin.
          const size_t pick = random() % 3 == 0 ? random() % keys.size() : random() % 4;
          typed += keys[pick];
        }
        EditOnScreen(typed + "\n", EchoLayout{true, wraps, start, 20}, &history);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// A line that fills its row exactly ends on a row that is not there yet;
// coming back to its end and typing on must go on at the next row.
TEST(TypedEcho, TheEndOfAFullRow) {
  const std::string full(13, 'a');  // after a prompt of 7: 20 characters, the whole first row
  const std::string cases[] = {
      full + kLeft + kEnd + "b\n",
      full + kLeft + kRight + "bc\n",
      full + kHome + kEnd + "\x7f" "xy\n",
      full + "b" + kLeft + kLeft + "\x0b" "cd\n",  // shorter again, then at the margin
      full + std::string(20, 'z') + kHome + "\x0b" + full + "q\n",
  };
  for (const bool wraps : {true, false}) {
    for (const std::string& keys : cases) {
      EditOnScreen(keys, EchoLayout{true, wraps, 7, 20}, nullptr);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(TypedEcho, WithoutCursorAddressingOnlyBackspacesMove) {
  const std::string typed = "MRS" + kLeft + kLeft + "A" + kHome + "x" + kLeft + kDeleteKey + kEnd + "\x7f" "S\n";
  std::string written;
  TypedEcho echo(EchoLayout{false, false, 19, 80}, [&written](std::string_view bytes) { written += bytes; });
  StringSource source(typed);
  KeyDecoder decoder;
  std::string line;
  EditLine(source, decoder, line, &echo);
  EXPECT_EQ(line, "MARS");
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
  ScreenModel screen(80, true);
  screen.Type(std::string(19, '>'));
  screen.Feed(written);
  EXPECT_EQ(screen.Text(19, 6), U"MARS  ");
  EXPECT_EQ(screen.Column(), 23);
  // Short lines on a screen that is not addressed: each step as well.
  EditOnScreen(typed, EchoLayout{false, false, 19, 80}, nullptr);
}

// Bytes typed apart that make one character together ("\xe4", then Left,
// then "\xa4\xa4" before it... or the fuzzer's find): the cursor can fall
// inside a character. It then stands after that character, on both kinds of
// screen, and nothing is written past the line.
TEST(TypedEcho, ACursorInsideACharacterStandsAfterIt) {
  for (const bool placed : {false, true}) {
    std::string written;
    TypedEcho echo(EchoLayout{placed, placed, 19, 80}, [&written](std::string_view bytes) { written += bytes; });
    echo.Show("A\xe4\xa4\xa4", 1);
    echo.Show("A\xe4\xa4\xa4", 3);  // inside the three bytes of U+4924
    echo.Show("A\xe4\xa4\xa4" "B", 5);
    ScreenModel screen(80, placed);
    screen.Type(std::string(19, '>'));
    screen.Feed(written);
    EXPECT_EQ(screen.Text(19, 3), U"A\u4924B") << placed;
    EXPECT_EQ(screen.Column(), 22) << placed;
  }
}

}  // namespace

}  // namespace astrotab
