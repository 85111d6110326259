#include "console/pager.h"

#include "console/console.h"
#include "format/record.h"

namespace astrotab {

int ScreenPager::RowsOf(std::string_view record, int columns) {
  const char control = record.empty() ? ' ' : record.front();
  const int advance = control == '+' ? 0 : (control == '0' ? 2 : 1);
  const int characters = record.size() > 1 ? Utf8Length(record.substr(1)) : 0;
  const int width = columns > 0 ? columns : 1;
  // A line that fills its last row exactly takes no row more.
  const int wrapped = characters > 0 ? (characters - 1) / width : 0;
  return advance + wrapped;
}

void ScreenPager::Start() {
  if (depth_++ > 0) return;
  inputsSeen_ = InputsTaken();
  rows_ = 0;
  nonStop_ = false;
  headings_.clear();
}

void ScreenPager::Stop() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0) headings_.clear();
}

void ScreenPager::CatchUpWithInput() {
  if (InputsTaken() == inputsSeen_) return;
  inputsSeen_ = InputsTaken();
  rows_ = 0;
  nonStop_ = false;
  headings_.clear();
}

void ScreenPager::WaitForNextPage(Console& console) {
  console.NewLine();
  console.Write(kMoreText);
  console.ShowCursor();
  console.Flush();
  // Read from the console itself: the wait is no question of the command.
  for (;;) {
    const KeyStroke key = console.ReadKey();
    if (key.scanCode != 0) continue;
    if (key.charCode == 'q' || key.charCode == 'Q') {
      nonStop_ = true;
      break;
    }
    if (key.charCode == '\r' || key.charCode == '\n' || key.charCode == ' ') break;
  }
  console.HideCursor();
  console.WithdrawLine();
  rows_ = 0;
}

void ScreenPager::Before(Console& console, std::string_view record, bool question, ScreenWriter write) {
  if (depth_ == 0 || !console.StopsAtScreenful()) return;
  CatchUpWithInput();
  const int columns = console.Columns();
  // One row stays for "-- more --" (or for a question).
  const int pageRows = console.Rows() - 1;
  const int needed = RowsOf(record, columns);
  const int room = question ? pageRows + 1 : pageRows;
  if (!nonStop_ && rows_ > 0 && rows_ + needed > room) {
    WaitForNextPage(console);
    int headingRows = 0;
    for (const std::string& heading : headings_) headingRows += RowsOf(heading, columns);
    // On a screen too small for them and a line the headings are left out.
    if (headingRows + needed < pageRows) {
      for (const std::string& heading : headings_) write(console, heading);
      rows_ = headingRows;
    }
  }
  rows_ += needed;
}

void ScreenPager::After(std::string_view record) {
  if (depth_ == 0) return;
  recent_[recentNext_].assign(record);
  recentNext_ = (recentNext_ + 1) % kMostHeadingRecords;
  if (recentCount_ < kMostHeadingRecords) ++recentCount_;
}

void ScreenPager::MarkHeadings(int records) {
  headings_.clear();
  if (depth_ == 0 || records <= 0) return;
  CatchUpWithInput();
  const size_t count = static_cast<size_t>(records) < recentCount_ ? static_cast<size_t>(records) : recentCount_;
  for (size_t k = count; k > 0; --k) {
    headings_.push_back(recent_[(recentNext_ + kMostHeadingRecords - k) % kMostHeadingRecords]);
  }
}

}  // namespace astrotab
