#include "menu/menu_table_sink.h"

#include "console/records.h"
#include "menu/catalog_messages.h"
#include "menu/engine_messages.h"
#include "menu/object_question.h"

namespace astrotab {

void MenuTableSink::Write(const Record& record) {
  if (copy_ == Copy::kToOutputFile) {
    WriteTableRecord(file_, record);
  } else {
    WriteScreenRecord(record);
  }
}

void MenuTableSink::ColumnHeadings(int records) { RepeatAsColumnHeadings(records); }

void MenuTableSink::Notice(const TableNotice& notice) {
  switch (notice.kind) {
    case TableNotice::Kind::kOutsideWindow: WriteWindowMessage(notice.status); break;
    case TableNotice::Kind::kNoPlace: WriteNoPlaceMessage(notice.object); break;
    case TableNotice::Kind::kCatalogReadErrors: ReportCatalogReadErrors(notice.errors); break;
  }
}

}  // namespace astrotab
