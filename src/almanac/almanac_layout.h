#pragma once
// The daily pages as lines of text in fixed columns: the left page (Aries,
// the planets and the stars) and the right page (the Sun, the Moon and the
// events) of three days. The text form prints the lines as they are; the PDF
// form sets them in a monospaced font and draws the rules they name.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "astrotab/almanac.h"

namespace astrotab {

// Characters [first, end) of a line (counted in code points).
struct ColumnSpan {
  int first = 0;
  int end = 0;
};

struct PageLine {
  std::string text;  // UTF-8; at most the page's width in characters
  std::vector<ColumnSpan> bold;  // the parts set in bold
  bool ruleBelow = false;        // a thin rule under the line (between blocks of hours)
};

// A vertical rule at the left edge of a character column, from one line to another.
struct ColumnRule {
  int column = 0;
  int firstLine = 0;
  int lastLine = 0;
};

struct TextPage {
  int width = 0;      // characters
  int ruleWidth = 0;  // the rules under lines run from column 0 to this column
  std::vector<PageLine> lines;
  std::vector<ColumnRule> rules;
};

// The widest a line of each page may be, in characters.
inline constexpr int kLeftPageWidth = 130;
inline constexpr int kRightPageWidth = 108;
// The lines of every page.
inline constexpr int kPageLineCount = 86;

// The two pages of three days.
std::array<TextPage, 2> ComposeAlmanacPages(const AlmanacPage& page, const AlmanacEvents& events);

// Characters (code points) of a UTF-8 text: its width in a monospaced font.
int DisplayWidth(std::string_view text);

// Texts of the pages' fields, each of fixed width.
std::string GhaText(double degrees);          // [ddd mm.m], 8
std::string DeclinationText(double degrees);  // [N dd mm.m] as "N21 45.6" or "S 5 12.3", 8
std::string TimeText(double hours);           // [hh:mm], 5; a time that rounds to 24:00 shows so
std::string EventText(const AlmanacEvent& event);  // 5

}  // namespace astrotab
