// Refraction at any true altitude (every double bit pattern).
// Properties: the result is always finite; it is 0 for NaN and from 87
// degrees up; above -2 degrees it lies between 0 and one degree and agrees
// with Bennett's formula solved exactly for the apparent altitude (by
// iteration, in double precision) to half a minute of arc.

#include <cmath>

#include "fuzz_support.h"
#include "astrotab/refraction.h"

namespace astrotab {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Bennett's refraction (degrees) at apparent altitude h (degrees).
double Bennett(double h) { return 1.0 / std::tan((h + 7.31 / (h + 4.4)) * kRadiansPerDegree) / 60.0; }

// The refraction R with apparent = true + R, solved by fixed-point iteration
// (the lift changes by far less than the altitude does, so it converges).
double SolvedRefraction(double trueAltitude) {
  double apparent = trueAltitude;
  for (int k = 0; k < 60; ++k) apparent = trueAltitude + Bennett(apparent);
  return apparent - trueAltitude;
}

}  // namespace

namespace {

void Check(double altitude) {
  const double refraction = Refraction(altitude);
  fuzz::Require(std::isfinite(refraction), "every altitude gives a finite refraction");
  if (std::isnan(altitude) || altitude >= 87.0) {
    fuzz::Require(refraction == 0.0, "no refraction for NaN and from 87 degrees up");
    return;
  }
  if (altitude >= -2.0) {
    fuzz::Require(refraction >= 0.0 && refraction < 1.0, "the air lifts a body by less than a degree");
    fuzz::Require(std::fabs(refraction - SolvedRefraction(altitude)) <= 0.5 / 60.0,
                  "Bennett's formula to half a minute of arc");
  }
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

// Any double, and an altitude spread over -2 to 87 degrees, where the
// refraction is shown.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  Check(bytes.Take<double>());
  Check(-2.0 + 89.0 * (bytes.Take<uint32_t>() / 4294967296.0));
  return 0;
}
