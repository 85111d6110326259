#pragma once
// Long output at a terminal, a screenful at a time. While a command runs,
// a screen record that would push the first line written since the user
// last answered off the screen waits for a key: "-- more --" stands on the
// last row until Enter or Space (the next page) or Q (the rest without
// stopping, until the next question). The column headings of the table
// being written stand again at the top of each page. A console that does
// not stop at a screenful (a script, TERM=dumb) is never paged, and the
// output file never is.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace astrotab {

class Console;

// Writes a record on the screen (carriage control first) without paging it.
using ScreenWriter = void (*)(Console& console, std::string_view record);

class ScreenPager {
 public:
  // The text on the last row while the pager waits.
  static constexpr std::string_view kMoreText =
      "-- more --  (Enter or Space: next page, Q: the rest without stopping)";

  // Rows a record takes on a screen `columns` wide: its line advance and
  // the rows its text wraps onto.
  static int RowsOf(std::string_view record, int columns);

  // Paging is on between Start and Stop (they nest).
  void Start();
  void Stop();

  // Before a screen record: waits when the record does not fit on the page,
  // then writes the headings with `write`. A question record (a prompt, the
  // pause) may take the last row, since the user answers it right there.
  void Before(Console& console, std::string_view record, bool question, ScreenWriter write);
  // After a screen record: kept, in case it turns out to be a heading.
  void After(std::string_view record);
  // The last `records` screen records are the column headings of the table
  // that follows, until the next question.
  void MarkHeadings(int records);

 private:
  // What was written before the user last answered has been seen.
  void CatchUpWithInput();
  void WaitForNextPage(Console& console);

  static constexpr size_t kMostHeadingRecords = 12;

  int depth_ = 0;
  unsigned long inputsSeen_ = 0;
  int rows_ = 0;         // rows written since the last question or page
  bool nonStop_ = false;  // Q: the rest without stopping
  // The last screen records, oldest first from recentNext_ once the ring is
  // full; their strings are reused, so a record costs no allocation.
  std::array<std::string, kMostHeadingRecords> recent_;
  size_t recentCount_ = 0;
  size_t recentNext_ = 0;
  std::vector<std::string> headings_;
};

}  // namespace astrotab
