#pragma once
// The command line's output: the lines of one table written whole to
// standard output, or gathered and put in place as a file at the end; and
// the sinks that turn a table into those lines as text, CSV or JSON.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tables/table_sink.h"

namespace astrotab {

enum class TableFormat { kText, kCsv, kJson };

// Lines to standard output, each written whole or (on a full disk) not at
// all; or to a file named by the user, which is replaced when the table is
// done (a temporary file renamed over it), so that it is never found half
// written.
class LineOutput {
 public:
  // Standard output when path is empty.
  explicit LineOutput(std::optional<std::string> path = std::nullopt) : path_(std::move(path)) {}
  // Writes one line, its end included; false once a write has failed
  // (nothing is written after it).
  bool Write(std::string_view line);
  // The file put in place (nothing for standard output). Returns 0, or the
  // error number of the first failure.
  int Finish();
  int Error() const { return error_; }
  const std::optional<std::string>& Path() const { return path_; }

 private:
  std::optional<std::string> path_;
  std::string gathered_;
  int error_ = 0;
};

// The sink of the command line: text (the records as the output file holds
// them, in UTF-8, an empty line between tables), CSV (a header row of the
// column names, then one row of full-precision values per data line) or
// JSON (one object per data line). Notices go to the function given.
class CommandLineSink : public TableSink {
 public:
  CommandLineSink(TableFormat format, LineOutput& output, std::function<void(const TableNotice&)> tell)
      : format_(format), output_(output), tell_(std::move(tell)) {}

  void Columns(const TableColumns& columns) override;
  void Heading(const Record& record) override { WriteRecord(record); }
  void ColumnHeadings(int) override {}
  void Line(const Record& record) override { WriteRecord(record); }
  void Row(const Record& record, const TableRow& values) override;
  void Notice(const TableNotice& notice) override { tell_(notice); }
  void EndTable() override { tableEnded_ = true; }

  // Data lines written.
  int Rows() const { return rows_; }

 private:
  void WriteRecord(const Record& record);
  TableFormat format_;
  LineOutput& output_;
  std::function<void(const TableNotice&)> tell_;
  TableColumns columns_;
  bool headerWritten_ = false;
  bool holdsLines_ = false;
  bool tableEnded_ = true;
  int rows_ = 0;
};

// The value of a cell as CSV writes it ("" for none) and as JSON does (null).
std::string CsvField(const TableCell& cell);
std::string JsonValue(const TableCell& cell);
// Numbers with 17 significant digits: every double reads back to itself.
std::string FullPrecision(double value);

}  // namespace astrotab
