#pragma once
// The one writer of records: screen first, then, for table records, the
// output file while it is open.

#include <string_view>

#include "console/output_file.h"
#include "format/record.h"

namespace astrotab {

// Prompts, messages, listings: the screen only.
void WriteScreenRecord(std::string_view record);
// A screen record right before a question reads its answer (a prompt, the
// pause): at a terminal it may take the last row of a full page.
void WriteQuestionRecord(std::string_view record);
// Titles, headings and data lines of the tables: the screen, then the output
// file while it is open.
void WriteTableRecord(OutputFile& file, std::string_view record);
// The output file only (while it is open): for a table written to the file
// in another order than on the screen. A write error is reported on the
// screen and closes the file.
void WriteFileRecord(OutputFile& file, std::string_view record);
// n empty records on the screen ("two empty records and the prompt").
void WriteEmptyRecords(int n);

// While it lives, what is written on a terminal's screen stops at every
// screenful (pager.h); the main loop holds one around each command.
class PagedOutput {
 public:
  PagedOutput();
  ~PagedOutput();
  PagedOutput(const PagedOutput&) = delete;
  PagedOutput& operator=(const PagedOutput&) = delete;
};

// The last `records` records written on the screen are the column headings
// of the table that follows: at a terminal they stand again at the top of
// each page, until the next question.
void RepeatAsColumnHeadings(int records);

inline void WriteScreenRecord(const Record& record) { WriteScreenRecord(record.View()); }
inline void WriteTableRecord(OutputFile& file, const Record& record) { WriteTableRecord(file, record.View()); }

}  // namespace astrotab
