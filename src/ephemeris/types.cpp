#include "astrotab/types.h"

#include <array>

namespace astrotab {

std::string_view BodyName(Body body) {
  static constexpr std::array<std::string_view, kBodyCount> kNames = {
      "Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};
  const int number = BodyNumber(body);
  return IsBodyNumber(number) ? kNames[static_cast<std::size_t>(number)] : std::string_view();
}

std::string_view StatusText(Status status) {
  switch (status) {
    case Status::kOk: return "done";
    case Status::kBeforeWindow: return "the date lies before the first date of the tables";
    case Status::kAfterWindow: return "the date lies after the last date of the tables";
    case Status::kNoPlace: return "the target has no place";
    case Status::kUnknownTarget: return "the target is not known";
    case Status::kNotConverged: return "the iteration did not settle";
  }
  return "unknown status";
}

}  // namespace astrotab
