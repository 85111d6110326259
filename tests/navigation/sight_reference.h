#pragma once
// Readers of the sight fixtures written by tools/sight_reference.py (ERFA
// and numpy): sights made backwards from known positions, the least-squares
// fixes of each scenario, and ERFA's refraction at other temperatures and
// pressures.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "csv_table.h"
#include "navigation/altitude_corrections.h"
#include "navigation/celestial_fix.h"

namespace astrotab {

namespace sight_reference {

inline std::string Path(const std::string& name) { return std::string(ASTRO_NAVIGATION_DATA_DIR) + "/" + name; }

inline double Number(const std::string& field) { return field.empty() ? NAN : std::stod(field); }

struct Sight {
  std::string scenario;
  int index = 0;
  BodyAtSight body;
  SextantReading reading;
  double jd = 0;
  double ho = 0, zn = 0;       // reference, degrees, at the true position of the sight's instant
  GeoPosition truePosition;    // at the sight's instant
  double hoError = 0;          // arcminutes added to the sight
  double residual = 0;         // arcminutes at the reference least-squares fix
};

inline SightBodyKind Kind(const std::string& kind) {
  if (kind == "sun") return SightBodyKind::kSun;
  if (kind == "moon") return SightBodyKind::kMoon;
  if (kind == "planet") return SightBodyKind::kPlanet;
  EXPECT_EQ(kind, "star");
  return SightBodyKind::kStar;
}

inline Limb LimbOf(const std::string& limb) {
  if (limb == "upper") return Limb::kUpper;
  if (limb == "center") return Limb::kCenter;
  EXPECT_EQ(limb, "lower");
  return Limb::kLower;
}

inline std::vector<Sight> ReadSights() {
  const CsvTable table = ReadCsvTable(Path("sight_reference.csv"));
  std::vector<Sight> sights;
  for (const std::vector<std::string>& f : table.rows) {
    auto at = [&](const char* name) { return f.at(table.Column(name)); };
    Sight s;
    s.scenario = at("scenario");
    s.index = std::stoi(at("index"));
    s.body.kind = Kind(at("kind"));
    s.body.ghaDeg = Number(at("gha"));
    s.body.decDeg = Number(at("dec"));
    s.body.horizontalParallaxArcsec = Number(at("hp_arcsec"));
    s.body.semidiameterArcsec = Number(at("sd_arcsec"));
    s.reading.sextantAltitudeDeg = Number(at("hs"));
    s.reading.indexErrorArcmin = Number(at("ie_arcmin"));
    s.reading.heightOfEyeM = Number(at("height_of_eye_m"));
    s.reading.temperatureC = Number(at("temperature_c"));
    s.reading.pressureHpa = Number(at("pressure_hpa"));
    s.reading.limb = LimbOf(at("limb"));
    s.jd = Number(at("jd"));
    s.ho = Number(at("ho"));
    s.zn = Number(at("zn"));
    s.truePosition = {Number(at("true_lat")), Number(at("true_lon"))};
    s.hoError = Number(at("ho_error_arcmin"));
    s.residual = Number(at("residual_arcmin"));
    sights.push_back(s);
  }
  return sights;
}

struct Scenario {
  std::string name;
  double fixJd = 0;
  GeoPosition start, truth, fix;
  double course = 0, speed = 0;  // speed 0: no run
  double sigma = NAN;            // arcminutes; NaN for two sights
  ErrorEllipse unitEllipse;
};

inline std::vector<Scenario> ReadScenarios() {
  const CsvTable table = ReadCsvTable(Path("fix_reference.csv"));
  std::vector<Scenario> scenarios;
  for (std::vector<std::string> f : table.rows) {
    f.resize(table.columns.size());
    auto at = [&](const char* name) { return f.at(table.Column(name)); };
    Scenario s;
    s.name = at("scenario");
    s.fixJd = Number(at("fix_jd"));
    s.start = {Number(at("start_lat")), Number(at("start_lon"))};
    s.truth = {Number(at("true_lat")), Number(at("true_lon"))};
    s.fix = {Number(at("fix_lat")), Number(at("fix_lon"))};
    s.course = Number(at("course"));
    s.speed = Number(at("speed"));
    s.sigma = Number(at("sigma_arcmin"));
    s.unitEllipse = {Number(at("unit_major_nm")), Number(at("unit_minor_nm")), Number(at("major_axis_deg"))};
    scenarios.push_back(s);
  }
  return scenarios;
}

// The distance in nautical miles between two nearby positions.
inline double MilesApart(const GeoPosition& a, const GeoPosition& b) {
  double dLon = std::fmod(a.longitudeDeg - b.longitudeDeg, 360.0);
  if (dLon > 180.0) dLon -= 360.0;
  if (dLon < -180.0) dLon += 360.0;
  const double meanLat = 0.5 * (a.latitudeDeg + b.latitudeDeg) * std::numbers::pi / 180.0;
  return 60.0 * std::hypot(a.latitudeDeg - b.latitudeDeg, dLon * std::cos(meanLat));
}

}  // namespace sight_reference

}  // namespace astrotab
