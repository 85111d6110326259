// The start date as typed at the F1 prompt (SetStartDate) and converted for
// the tables (StartDateOf), on any text and any "now".
// Properties: an answer that is taken changes the values and nothing else
// of them; one that is not leaves them as they were; a date in full is kept
// as its trimmed text, reads back to the Julian date it was taken as, and is
// a finite date of the years 1 to 10000 (a zone of at most 14 hours off);
// a number is kept as the number, its text dropped; "now" is the instant
// given.

#include <cmath>
#include <string>

#include "console/initial_values.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

bool SameOtherValues(const InitialValues& a, const InitialValues& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude && a.interval == b.interval &&
         a.lineCount == b.lineCount && a.timeZone == b.timeZone;
}

// 0001-01-01 0h less 14 hours, and 10000-01-01 0h more 14 hours.
constexpr double kEarliest = 1721425.5 - 14.0 / 24.0;
constexpr double kLatest = 5373484.5 + 14.0 / 24.0;

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  double now = bytes.Take<double>();
  if (!std::isfinite(now)) now = 2461406.5;
  const std::string answer = bytes.Rest();

  InitialValues values;
  values.startDateText = "now";
  const InitialValues before = values;
  if (!SetStartDate(values, answer, now)) {
    fuzz::Require(values.startDate == before.startDate && values.startDateText == before.startDateText,
                  "an answer that is no date changes nothing");
    return 0;
  }
  fuzz::Require(SameOtherValues(values, before), "only the start date changes");
  const TypedDate start = StartDateOf(values, now);
  if (values.startDateText.empty()) {
    fuzz::Require(start.form != DateForm::kIso, "a number is read as a number");
    return 0;
  }
  fuzz::Require(start.form == DateForm::kIso, "a date in full keeps its form");
  fuzz::Require(start.jd == values.startDate, "the text reads back to the date it was taken as");
  const std::string& text = values.startDateText;
  if (text == "now" || text == "NOW" || text == "Now") {
    fuzz::Require(start.jd == now, "now is the instant given");
    return 0;
  }
  fuzz::Require(std::isfinite(start.jd) && start.jd >= kEarliest && start.jd <= kLatest,
                "a date in full lies in the years 1 to 10000");
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  fuzz::Require(!blank(text.front()) && !blank(text.back()), "the text is kept without the blanks around it");
  return 0;
}
