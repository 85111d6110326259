#include "menu/catalog_messages.h"

#include <string>

#include "console/records.h"
#include "format/number_fields.h"
#include "format/record.h"

namespace astrotab {

namespace {

constexpr const char* kPageReadErrorText = "Error at record ";
constexpr const char* kPageReadErrorFileText = " in catalog file";
constexpr int kMessageColumn = 6;
constexpr int kAsteriskCount = 60;

}  // namespace

void WriteAsteriskLine() { WriteScreenRecord(Record(' ').At(kMessageColumn, std::string(kAsteriskCount, '*'))); }

void ReportCatalogReadErrors(const CatalogReadErrors& errors) {
  for (int16_t k = 0; k < errors.count; ++k) {
    WriteAsteriskLine();
    WriteScreenRecord(Record(' ')
                          .At(kMessageColumn, kPageReadErrorText)
                          .Append(FormatInteger(errors.records[static_cast<size_t>(k)], 5))
                          .Append(kPageReadErrorFileText));
    WriteAsteriskLine();
  }
}

}  // namespace astrotab
