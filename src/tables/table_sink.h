#pragma once
// Where a table goes. A table is made once, from the computed values, and
// handed record by record to a sink: the menu shows it on the screen and
// copies it to the output file; the command line writes its text, or the
// numbers of its rows as CSV or JSON. Each data line comes with the values
// it was printed from, at full precision, named by the table's columns.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "astrotab/types.h"
#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "format/record.h"

namespace astrotab {

// An instant shown as the time of a zone (an event, a time of the horizon
// table): the UT Julian date and the zone, hours east of Greenwich.
struct ZoneInstant {
  double jdUt = 0.0;
  double zoneHours = 0.0;
};

// One value of a row: nothing (an event that does not happen, a value the
// object has none of), a number, a text, or an instant.
using TableCell = std::variant<std::monostate, double, std::string, ZoneInstant>;
using TableRow = std::vector<TableCell>;

// The names of a table's columns, with their units in them (ra_hours); the
// rows hold their values in this order.
using TableColumns = std::vector<std::string_view>;

// What a table tells besides its lines, at the place it happens.
struct TableNotice {
  enum class Kind {
    kOutsideWindow,      // a place lies outside the tables (status)
    kNoPlace,            // the catalog values of a named star give none (object)
    kCatalogReadErrors,  // records of the catalog file could not be read (errors)
  };
  Kind kind = Kind::kOutsideWindow;
  Status status = Status::kOk;
  ObjectDescriptor object;
  CatalogReadErrors errors;
};

class TableSink {
 public:
  virtual ~TableSink() = default;
  // The columns of the rows to come; before the first row.
  virtual void Columns(const TableColumns& columns) = 0;
  // A title or heading record.
  virtual void Heading(const Record& record) = 0;
  // The last `records` heading records name the columns (a pager repeats them).
  virtual void ColumnHeadings(int records) = 0;
  // A line of the table that has no row of values (the first transit of a
  // table, the lines of a table that repeats another's days).
  virtual void Line(const Record& record) = 0;
  // A data line and the values it was printed from.
  virtual void Row(const Record& record, const TableRow& values) = 0;
  virtual void Notice(const TableNotice& notice) = 0;
  // The table is complete: what follows is another table.
  virtual void EndTable() {}
};

// The notice of a failed place, when it is one of the window.
inline bool IsWindowStatus(Status status) { return status == Status::kBeforeWindow || status == Status::kAfterWindow; }
inline TableNotice WindowNotice(Status status) {
  TableNotice notice;
  notice.kind = TableNotice::Kind::kOutsideWindow;
  notice.status = status;
  return notice;
}

// The instants of a table: `count` lines from `startJd`, `stepDays` apart
// (on the table's own time scale); no line when count is below 1.
struct Tabulation {
  double startJd = 0.0;
  double stepDays = 1.0;
  int count = 0;
};

// A catalog name (code page 437 bytes) as text.
std::string NameText(const Name8& name);
// The same without the blanks after it.
std::string TrimmedNameText(const Name8& name);

}  // namespace astrotab
