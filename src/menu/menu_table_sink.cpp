#include "menu/menu_table_sink.h"

#include "console/records.h"
#include "menu/catalog_messages.h"
#include "menu/engine_messages.h"
#include "menu/object_question.h"

namespace astrotab {

void MenuTableSink::Write(const Record& record) {
  switch (copy_) {
    case Copy::kToOutputFile: WriteTableRecord(file_, record); break;
    case Copy::kScreenOnly: WriteScreenRecord(record); break;
    case Copy::kFileOnly: WriteFileRecord(file_, record.View()); break;
  }
}

// The screen's pager repeats them; the file has no pages.
void MenuTableSink::ColumnHeadings(int records) {
  if (copy_ != Copy::kFileOnly) RepeatAsColumnHeadings(records);
}

void MenuTableSink::Notice(const TableNotice& notice) {
  switch (notice.kind) {
    case TableNotice::Kind::kOutsideWindow: WriteWindowMessage(notice.status); break;
    case TableNotice::Kind::kNoPlace: WriteNoPlaceMessage(notice.object); break;
    case TableNotice::Kind::kCatalogReadErrors: ReportCatalogReadErrors(notice.errors); break;
  }
}

}  // namespace astrotab
