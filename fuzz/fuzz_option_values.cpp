// The command line's readers of option values on any text, and its cells
// and instants as CSV and JSON write them.
// Properties: a reader gives a value or a reason, never both; a value lies
// within its range (latitudes 90, longitudes 360, zones 14 hours in whole
// quarters, intervals 365250 days, counts 1 to 100000) and is finite; a JSON
// string holds no control byte and no unescaped quote; an ISO instant is
// empty or of the form YYYY-MM-DDThh:mm:ss+hh:mm.

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/option_values.h"
#include "cli/table_output.h"
#include "format/iso_instant.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

template <class T>
void RequireValueOrReason(const OptionValue<T>& read) {
  fuzz::Require(read.value.has_value() != !read.error.empty(), "a value or a reason, never both");
}

void RequireWithin(const OptionValue<double>& read, double largest) {
  RequireValueOrReason(read);
  if (read.value) fuzz::Require(std::isfinite(*read.value) && std::fabs(*read.value) <= largest, "within range");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void RequireIsoShape(const std::string& text) {
  if (text.empty()) return;
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  fuzz::Require(text.size() == kShape.size(), "an instant has 25 characters");
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool ok = kShape[i] == 'd' ? IsDigit(text[i]) : (kShape[i] == '+' ? text[i] == '+' || text[i] == '-'
                                                                             : text[i] == kShape[i]);
    fuzz::Require(ok, "an instant has the shape of ISO 8601");
  }
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RequireWithin(ReadLatitude(text), 90.0);
  RequireWithin(ReadLongitude(text), 360.0);
  RequireWithin(ReadStepDays(text), 365250.0);
  const OptionValue<double> zone = ReadZoneHours(text);
  RequireWithin(zone, 14.0);
  if (zone.value) fuzz::Require(std::floor(*zone.value * 4.0) == *zone.value * 4.0, "zones in whole quarters");
  const OptionValue<int> count = ReadCount(text);
  RequireValueOrReason(count);
  if (count.value) fuzz::Require(*count.value >= 1 && *count.value <= kLargestCount, "counts 1 to 100000");
  RequireWithin(ReadDecimalWithin(text, -90.0, 60.0, "the temperature"), 90.0);
  RequireValueOrReason(ReadYear(text));

  const std::string json = JsonValue(TableCell{text});
  fuzz::Require(json.size() >= 2 && json.front() == '"' && json.back() == '"', "a JSON string is quoted");
  for (size_t i = 1; i + 1 < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    fuzz::Require(byte >= 0x20 && byte != 0x7f, "no control byte in a JSON string");
    if (json[i] == '\\') {
      ++i;  // the escaped character
    } else {
      fuzz::Require(json[i] != '"', "no unescaped quote in a JSON string");
    }
  }
  const std::string csv = CsvField(TableCell{text});
  if (text.find_first_of(",\"\r\n") != std::string::npos) fuzz::Require(csv.front() == '"', "a CSV cell is quoted");

  fuzz::Bytes bytes(data, size);
  const double jd = bytes.Take<double>();
  const double zoneHours = bytes.Take<double>();
  RequireIsoShape(IsoInstantText(jd, zoneHours));
  const std::string number = JsonValue(TableCell{jd});
  fuzz::Require(number == "null" || std::isfinite(std::strtod(number.c_str(), nullptr)), "JSON numbers are finite");
  return 0;
}
