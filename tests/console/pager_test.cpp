// The pager of the record writer on a console that stops at every
// screenful: a small screen, keys from a list, what is written kept as text.

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/pager.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "console/scripted_console.h"

namespace astrotab {

namespace {

// A terminal of `rows` rows: lines as they are written ("withdrawn" for a
// line the pager took back), keys answered from a list.
class SmallTerminal final : public Console {
 public:
  SmallTerminal(int16_t rows, std::string keys) : rows_(rows), keys_(keys.begin(), keys.end()) {
    lines_.emplace_back();
  }

  void Write(std::string_view text) override { lines_.back() += text; }
  void NewLine() override { lines_.emplace_back(); }
  void NewPage() override { NewLine(); }
  void ReturnToLineStart() override { lines_.back().clear(); }
  void SetCursorPosition(int16_t, int16_t) override {}
  void HideCursor() override {}
  void ShowCursor() override {}
  int16_t Rows() const override { return rows_; }
  int16_t Columns() const override { return 80; }
  bool PlacesCursor() const override { return true; }
  bool StopsAtScreenful() const override { return true; }
  void WithdrawLine() override { lines_.back() = "<withdrawn>"; }
  KeyStroke ReadKey() override {
    ++keysRead;
    if (keys_.empty()) {
      ADD_FAILURE() << "a key was read after the last one given";
      return KeyStroke{'q', 0};
    }
    const char c = keys_.front();
    keys_.pop_front();
    return KeyStroke{static_cast<int16_t>(static_cast<unsigned char>(c)), 0};
  }
  TypedLine ReadLine(const LineRequest&) override {
    TypedLine typed;
    while (!keys_.empty() && keys_.front() != '\n') {
      typed.text += keys_.front();
      keys_.pop_front();
    }
    if (!keys_.empty()) keys_.pop_front();
    lines_.back() += typed.text;
    return typed;
  }
  char ReadChar() override { return ReadKey().charCode; }
  void RunCommand(const std::string&) override {}
  void Restore() override {}

  const std::vector<std::string>& Lines() const { return lines_; }
  int keysRead = 0;

 private:
  int16_t rows_;
  std::deque<char> keys_;
  std::vector<std::string> lines_;
};

const std::string kMore(ScreenPager::kMoreText);

class Paging : public ::testing::Test {
 protected:
  void Use(int16_t rows, const std::string& keys) {
    terminal_ = std::make_unique<SmallTerminal>(rows, keys);
    InstallConsole(terminal_.get());
  }
  void TearDown() override { InstallConsole(nullptr); }
  // The lines between two "-- more --" lines (the withdrawn one counts as a
  // line of the page that follows it, since the next record overwrites it).
  std::vector<std::string> Lines() const { return terminal_->Lines(); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : terminal_->Lines()) n += l == line ? 1 : 0;
    return n;
  }
  std::unique_ptr<SmallTerminal> terminal_;
};

TEST(ScreenPagerRows, RowsOfARecord) {
  struct Case {
    std::string record;
    int rows;
  };
  const Case cases[] = {
      {" ", 1},  {" text", 1}, {"0text", 2}, {"1text", 1}, {"+text", 0},
      {" " + std::string(80, 'x'), 1},  // fills its row: the next record starts the row below
      {" " + std::string(81, 'x'), 2},  {" " + std::string(161, 'x'), 3}, {"+" + std::string(100, 'x'), 1},
      {" " + std::string(80, 'x') + "\xc3\xa9", 2},  // characters, not bytes
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenPager::RowsOf(c.record, 80), c.rows) << c.record.substr(0, 12);
}

// A screen of 10 rows: 9 rows of output, then "-- more --" on the last; the
// headings marked stand again on top of the next page.
TEST_F(Paging, StopsEveryScreenfulWithTheHeadingsOnTop) {
  Use(10, "\r ");
  {
    const PagedOutput paged;
    WriteScreenRecord(" TITLE");
    WriteScreenRecord(" HEADING 1");
    WriteScreenRecord(" HEADING 2");
    RepeatAsColumnHeadings(2);
    for (int k = 1; k <= 20; ++k) WriteScreenRecord(" line " + std::to_string(k));
  }
  const auto lines = Lines();
  // lines[0] is the row the cursor was on (the question's).
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[1], "TITLE");
  EXPECT_EQ(lines[9], "line 6");
  EXPECT_EQ(lines[10], "<withdrawn>");  // "-- more --", written over by the next page
  EXPECT_EQ(lines[11], "HEADING 1");
  EXPECT_EQ(lines[12], "HEADING 2");
  EXPECT_EQ(lines[13], "line 7");
  EXPECT_EQ(lines[19], "line 13");
  EXPECT_EQ(lines[20], "<withdrawn>");
  EXPECT_EQ(lines[21], "HEADING 1");
  EXPECT_EQ(lines[23], "line 14");
  EXPECT_EQ(lines.back(), "line 20");  // 7 lines on the last page: no stop after them
  EXPECT_EQ(terminal_->keysRead, 2);
  EXPECT_EQ(Count("HEADING 1"), 3);
}

TEST_F(Paging, OnlyEnterSpaceAndQAnswerAndQStopsTheStopping) {
  Use(6, "x\x1bq");
  {
    const PagedOutput paged;
    for (int k = 1; k <= 30; ++k) WriteScreenRecord(" line " + std::to_string(k));
  }
  EXPECT_EQ(terminal_->keysRead, 3);  // x and Escape are ignored; q lets the rest run
  EXPECT_EQ(Lines().back(), "line 30");
  EXPECT_EQ(Count("<withdrawn>"), 1);
}

// What was written before a question the user has seen: the count starts
// again after it; and Q lasts only until then.
TEST_F(Paging, AQuestionStartsANewPage) {
  Use(6, "q\n\r");
  {
    const PagedOutput paged;
    for (int k = 1; k <= 8; ++k) WriteScreenRecord(" a" + std::to_string(k));  // q at the first stop
    AskLine(" Enter object name: ", kWholeLine);                                 // answered with an empty line
    for (int k = 1; k <= 8; ++k) WriteScreenRecord(" b" + std::to_string(k));  // stops again after b5
  }
  EXPECT_EQ(terminal_->keysRead, 2);
  const auto lines = Lines();
  int b5 = -1;
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == "b5") b5 = static_cast<int>(k);
  ASSERT_GE(b5, 0);
  EXPECT_EQ(lines[static_cast<size_t>(b5) + 1], "<withdrawn>");
}

// The pause (a question) may take the last row: a table of exactly one page
// has no "-- more --" before it.
TEST_F(Paging, TheQuestionMayTakeTheLastRow) {
  Use(6, "\n");
  {
    const PagedOutput paged;
    for (int k = 1; k <= 5; ++k) WriteScreenRecord(" line " + std::to_string(k));
    OutputFile file;
    Pause(file);
  }
  EXPECT_EQ(Count("<withdrawn>"), 0);
  EXPECT_EQ(terminal_->keysRead, 0);
}

TEST_F(Paging, NothingStopsOutsideACommandOrOnAScript) {
  Use(6, "");
  for (int k = 1; k <= 30; ++k) WriteScreenRecord(" line " + std::to_string(k));
  EXPECT_EQ(terminal_->keysRead, 0);

  std::istringstream in;
  std::ostringstream out;
  ScriptedConsole script(in, out, false);
  InstallConsole(&script);
  {
    const PagedOutput paged;
    for (int k = 1; k <= 30; ++k) WriteScreenRecord(" line " + std::to_string(k));
    RepeatAsColumnHeadings(1);
    for (int k = 1; k <= 30; ++k) WriteScreenRecord(" more " + std::to_string(k));
  }
  std::string expected;
  for (int k = 1; k <= 30; ++k) expected += "\nline " + std::to_string(k);
  for (int k = 1; k <= 30; ++k) expected += "\nmore " + std::to_string(k);
  EXPECT_EQ(out.str(), expected);
}

}  // namespace

}  // namespace astrotab
