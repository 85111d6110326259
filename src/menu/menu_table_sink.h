#pragma once
// The menu's sink of a table: every record to the screen and, while it is
// open, to the output file; the notices as the menu's messages on the screen.

#include "console/output_file.h"
#include "tables/table_sink.h"

namespace astrotab {

class MenuTableSink : public TableSink {
 public:
  // Where the records go: the screen and, while it is open, the output
  // file; the screen only; the output file only (a table written there in
  // another order than on the screen).
  enum class Copy { kToOutputFile, kScreenOnly, kFileOnly };
  explicit MenuTableSink(OutputFile& file, Copy copy = Copy::kToOutputFile) : file_(file), copy_(copy) {}

  void Columns(const TableColumns&) override {}
  void Heading(const Record& record) override { Write(record); }
  void ColumnHeadings(int records) override;
  void Line(const Record& record) override { Write(record); }
  void Row(const Record& record, const TableRow&) override { Write(record); }
  void Notice(const TableNotice& notice) override;

 private:
  void Write(const Record& record);
  OutputFile& file_;
  Copy copy_;
};

}  // namespace astrotab
