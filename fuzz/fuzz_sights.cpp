// Sights on any bytes: the sextant altitude and limb readers and the sights
// file of the command line on any text, and the sight's reduction and the
// fix of the library on any numbers.
// Properties: a reader gives a value or a reason, never both, and an
// altitude lies in [0, 90]; a sights file gives at most kMostSights sights,
// each on a line after its header; a reduction that
// says done has finite corrections, Ho in [-1, 90] and an intercept that is
// Ho - Hc; a fix that says done lies on the Earth and its residuals and
// ellipse are finite.

#include <cmath>
#include <string>
#include <vector>

#include "cli/sight_values.h"
#include "fuzz_support.h"
#include "navigation/celestial_fix.h"
#include "navigation/sight_geometry.h"

namespace astrotab {

namespace {

template <class T>
void RequireValueOrReason(const OptionValue<T>& read) {
  fuzz::Require(read.value.has_value() != !read.error.empty(), "a value or a reason, never both");
}

void CheckReaders(const std::string& text) {
  const OptionValue<double> hs = ReadSextantAltitude(text);
  RequireValueOrReason(hs);
  if (hs.value) fuzz::Require(*hs.value >= 0.0 && *hs.value <= 90.0, "an altitude in [0, 90]");
  RequireValueOrReason(ReadLimb(text));
  const SightsFileText file = ParseSightsText(text);
  fuzz::Require(file.sights.size() <= kMostSights, "at most kMostSights sights");
  if (file.error.empty()) {
    for (const SightCells& sight : file.sights) fuzz::Require(sight.line >= 2, "a sight follows the header");
  }
}

void CheckReduction(fuzz::Bytes& bytes) {
  SextantReading reading;
  reading.sextantAltitudeDeg = bytes.Take<double>();
  reading.indexErrorArcmin = bytes.Take<double>();
  reading.heightOfEyeM = bytes.Take<double>();
  reading.temperatureC = bytes.Take<double>();
  reading.pressureHpa = bytes.Take<double>();
  reading.limb = static_cast<Limb>(bytes.Take<uint8_t>() % 3);
  BodyAtSight body;
  body.kind = static_cast<SightBodyKind>(bytes.Take<uint8_t>() % 4);
  body.ghaDeg = bytes.Take<double>();
  body.decDeg = bytes.Take<double>();
  body.semidiameterArcsec = bytes.Take<double>();
  body.horizontalParallaxArcsec = bytes.Take<double>();
  const GeoPosition assumed{bytes.Take<double>(), bytes.Take<double>()};
  const SightReduction r = ReduceSextantSight(reading, body, assumed);
  if (r.status != SightStatus::kOk) return;
  const AltitudeCorrections& c = r.corrections;
  for (const double value : {c.indexCorrection, c.dip, c.haDeg, c.refraction, c.semidiameter, c.parallax, c.hoDeg,
                             r.intercept.hcDeg, r.intercept.znDeg, r.intercept.interceptNm}) {
    fuzz::Require(std::isfinite(value), "a reduced sight is finite");
  }
  fuzz::Require(c.hoDeg >= -1.0 && c.hoDeg <= 90.0, "Ho in [-1, 90]");
  fuzz::Require(std::fabs(r.intercept.interceptNm - (c.hoDeg - r.intercept.hcDeg) * 60.0) < 1e-6,
                "the intercept is Ho - Hc");
}

void CheckFix(fuzz::Bytes& bytes) {
  const int count = 2 + bytes.Take<uint8_t>() % 3;
  std::vector<SightObservation> sights;
  for (int k = 0; k < count; ++k) {
    SightObservation sight;
    sight.jd = 2461480.0 + std::fmod(std::fabs(bytes.Take<float>()), 1.0f);
    sight.hoDeg = bytes.Take<double>();
    sight.body = {bytes.Take<double>(), bytes.Take<double>()};
    sights.push_back(sight);
  }
  FixRequest request;
  request.start = {bytes.Take<double>(), bytes.Take<double>()};
  if (bytes.Take<uint8_t>() % 2 == 1) request.run = CourseAndSpeed{bytes.Take<double>(), bytes.Take<double>()};
  const Fix fix = ComputeFix(sights, request);
  if (fix.status != FixStatus::kOk) return;
  fuzz::Require(std::fabs(fix.position.latitudeDeg) <= 90.0 && std::fabs(fix.position.longitudeDeg) <= 180.0,
                "a fix lies on the Earth");
  fuzz::Require(fix.residuals.size() == sights.size(), "a residual a sight");
  for (const SightResidual& residual : fix.residuals) {
    fuzz::Require(std::isfinite(residual.residualArcmin), "finite residuals");
  }
  fuzz::Require(std::isfinite(fix.unitEllipse.semiMajorNm) && std::isfinite(fix.unitEllipse.semiMinorNm),
                "a finite ellipse");
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckReaders(std::string(reinterpret_cast<const char*>(data), size));
  fuzz::Bytes bytes(data, size);
  CheckReduction(bytes);
  CheckFix(bytes);
  return 0;
}
