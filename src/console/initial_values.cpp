#include "console/initial_values.h"

#include <optional>

#include "console/number_reader.h"
#include "format/date_text.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// Without the blanks and line ends around it, as ParseDateText reads it.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kAround = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kAround);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kAround) - first + 1);
}

// A date in full or "now", the zone taken off; nothing for any other text.
std::optional<double> FullDate(std::string_view text, double nowJd) {
  const std::optional<DateText> date = ParseDateText(text, nowJd);
  if (!date || date->form != DateForm::kIso) return std::nullopt;
  return date->jd - date->zoneHours.value_or(0.0) / kHoursPerDay;
}

}  // namespace

TypedDate StartDateOf(const InitialValues& values, double nowJd) {
  if (!values.startDateText.empty()) {
    if (const std::optional<double> jd = FullDate(values.startDateText, nowJd)) return {*jd, DateForm::kIso};
    // Only texts that read are stored; "now" without a clock keeps the
    // instant it was typed at.
    return {values.startDate, DateForm::kIso};
  }
  return ToJulianDate(values.startDate);
}

bool SetStartDate(InitialValues& values, std::string_view answer, double nowJd) {
  if (const std::optional<double> number = ReadFreeFormReal(answer)) {
    values.startDate = *number;
    values.startDateText.clear();
    return true;
  }
  const std::optional<double> jd = FullDate(answer, nowJd);
  if (!jd) return false;
  values.startDate = *jd;
  values.startDateText = Trimmed(answer);
  return true;
}

}  // namespace astrotab
