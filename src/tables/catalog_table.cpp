#include "tables/catalog_table.h"

#include "format/angle_format.h"
#include "format/number_fields.h"
#include "format/record.h"

namespace astrotab {

namespace {

constexpr const char* kListingTitle = "Catalog File ";

TableColumns ListingColumns() {
  return {"number", "name1", "name2", "name3", "ra_hours", "dec_deg", "pm_ra_s_per_century",
          "pm_dec_arcsec_per_century", "parallax_arcsec", "radial_velocity_km_s", "magnitude"};
}

void WriteHeadings(const std::string& shownName, TableSink& sink) {
  sink.Columns(ListingColumns());
  sink.Heading(Record(' ').At(24, kListingTitle).Append(shownName));
  sink.Heading(Record());
  sink.Heading(Record(' ')
                   .At(2, "Number")
                   .At(11, "Name 1")
                   .At(22, "Name 2")
                   .At(33, "Name 3")
                   .At(45, "RA (J2000.0)")
                   .At(60, "DEC (J2000.0)"));
  sink.Heading(Record());
  sink.ColumnHeadings(2);
}

// One line of the listing: catalog number, the three names, ra and dec. A
// damaged record may hold NaN, infinities or absurd values: the angle texts
// show those as asterisks.
void WriteStarLine(int32_t number, const StarRecord& star, TableSink& sink) {
  constexpr const char* kGap = "   ";
  const std::string line = FormatInteger(number, 6) + kGap + NameText(star.designation) + kGap +
                           NameText(star.properName) + kGap + NameText(star.dmNumber) +
                           FormatSexagesimal(star.ra, kCatalogRightAscensionField) +
                           FormatSexagesimal(star.dec, kCatalogDeclinationField);
  // The number's first column is the record's control character.
  sink.Row(Record(line.front()).Append(line.substr(1)),
           {static_cast<double>(number), TrimmedNameText(star.designation), TrimmedNameText(star.properName),
            TrimmedNameText(star.dmNumber), star.ra, star.dec, star.pmRa, star.pmDec,
            static_cast<double>(star.parallax), static_cast<double>(star.radialVelocity),
            static_cast<double>(star.magnitude)});
}

}  // namespace

void CatalogListing(const CatalogInMemory& catalog, const std::string& shownName, TableSink& sink) {
  WriteHeadings(shownName, sink);
  std::FILE* file = catalog.file.get();
  const int32_t records = int32_t{catalog.page.lastNumber} - int32_t{catalog.page.firstNumber} + 1;
  for (int32_t k = 1; k <= records; ++k) {
    if (file == nullptr) {
      if (k > catalog.page.FilledSlots()) break;
      WriteStarLine(k, catalog.page.Get(k), sink);
      continue;
    }
    CatalogRecordBytes bytes{};
    if (ReadCatalogRecord(file, k + 1, bytes) != 0) {
      TableNotice notice;
      notice.kind = TableNotice::Kind::kCatalogReadErrors;
      notice.errors.Note(k + 1);
      sink.Notice(notice);
      break;
    }
    WriteStarLine(k, DecodeStarRecord(bytes), sink);
  }
}

void CatalogStarListing(const std::string& shownName, int32_t number, const StarRecord& star, TableSink& sink) {
  WriteHeadings(shownName, sink);
  WriteStarLine(number, star, sink);
}

}  // namespace astrotab
