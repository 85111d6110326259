#include "tables/sight_table.h"

#include <cmath>
#include <cstdio>

#include "format/angle_format.h"
#include "format/iso_instant.h"
#include "format/number_fields.h"
#include "format/record.h"

namespace astrotab {

namespace {

// FormatNavigationAngle modes: [ddd mm.m], a hemisphere letter, a sign.
constexpr int16_t kHourAngleMode = 1;
constexpr int16_t kDeclinationMode = 2;
constexpr int16_t kAltitudeMode = 3;
constexpr int16_t kAngleLength = 9;

// The lines of the sight: a label, a note, the value.
constexpr int kLabelColumn = 3;
constexpr int kNoteColumn = 25;
constexpr int kValueColumn = 53;
constexpr int kCorrectionWidth = 7;  // "  -12.3" then the minute sign
constexpr char kMinute[] = "'";
constexpr char kDegree[] = "°";

std::string Angle(double degrees, int16_t mode) {
  std::string text;
  FormatNavigationAngle(degrees, mode, kAngleLength, text);
  return text;
}

// A correction in arcminutes with its sign, to 0.1'.
std::string Correction(double arcmin) { return FormatFixed(arcmin, kCorrectionWidth, 1, true) + kMinute; }

// "2027-03-15 23:40:00 UT", from the ISO instant.
std::string UtText(double jdUt) {
  std::string iso = IsoInstantText(jdUt, 0.0);
  if (iso.size() < 19) return "****-**-** **:**:** UT";
  iso.resize(19);
  iso[10] = ' ';
  return iso + " UT";
}

std::string PositionText(const GeoPosition& position) {
  double longitude = position.longitudeDeg;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, position.latitudeDeg, longitudeText, latitudeText);
  return latitudeText + "  " + longitudeText;
}

Record Step(const std::string& label, const std::string& note, const std::string& value) {
  return Record().At(kLabelColumn, label).At(kNoteColumn, note).At(kValueColumn, value);
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The values of a sight, in the order of its columns.
TableRow SightValues(const std::string& objectName, const ReducedSight& s, Limb limb) {
  const AltitudeCorrections& c = s.corrections;
  return {objectName,
          std::string(SightBodyKindName(s.body.kind)),
          s.jdUt,
          s.deltaTSeconds,
          s.jdTdt,
          s.body.ghaDeg,
          s.body.decDeg,
          s.body.semidiameterArcsec,
          s.body.horizontalParallaxArcsec,
          s.assumed.latitudeDeg,
          s.assumed.longitudeDeg,
          std::string(LimbName(SightedLimb(s.body.kind, limb))),
          c.hsDeg,
          c.indexCorrection,
          c.dip,
          c.haDeg,
          c.standardRefraction,
          c.atmosphereFactor,
          c.refraction,
          c.semidiameter,
          c.parallax,
          c.oblateness,
          c.hoDeg,
          s.intercept.hcDeg,
          s.intercept.znDeg,
          s.intercept.interceptNm,
          std::string(InterceptSenseName(s.intercept.sense))};
}

// The columns of a sight's row, in the order of SightValues.
constexpr const char* kSightColumnNames[] = {
    "object", "kind", "jd_ut", "delta_t_s", "jd_tdt", "gha_deg", "dec_deg", "semidiameter_arcsec", "parallax_arcsec",
    "lat_deg", "lon_deg", "limb", "hs_deg", "index_correction_arcmin", "dip_arcmin", "ha_deg",
    "standard_refraction_arcmin", "atmosphere_factor", "refraction_arcmin", "semidiameter_arcmin",
    "parallax_in_altitude_arcmin", "oblateness_arcmin", "ho_deg", "hc_deg", "zn_deg", "intercept_nm", "sense"};

// A direction of the ellipse as the compass writes it: "035°".
std::string Bearing(double degrees) {
  char text[16];
  std::snprintf(text, sizeof text, "%03.0f", degrees);
  return text + std::string(kDegree);
}

std::string InterceptText(const Intercept& intercept) {
  return Trimmed(FormatFixed(std::fabs(intercept.interceptNm), 7, 1)) + " nm " + std::string(InterceptSenseName(intercept.sense));
}

}  // namespace

void SightTable(const std::string& objectName, const Sight& sight, const ReducedSight& s, TableSink& sink) {
  const SextantReading& reading = sight.reading;
  const Limb limb = reading.limb;
  TableColumns columns(std::begin(kSightColumnNames), std::end(kSightColumnNames));
  sink.Columns(columns);
  const AltitudeCorrections& c = s.corrections;
  sink.Heading(Record());
  sink.Heading(Record().At(2, "Sight of " + objectName + " at " + UtText(s.jdUt)));
  sink.Heading(Record().At(2, "Assumed position " + PositionText(s.assumed)));
  sink.Heading(Record().At(2, "GHA " + Trimmed(Angle(s.body.ghaDeg, kHourAngleMode)) + "   Dec " +
                                  Trimmed(Angle(s.body.decDeg, kDeclinationMode)) + "   Delta T " +
                                  Trimmed(FormatFixed(s.deltaTSeconds, 7, 2)) + " s"));
  sink.Heading(Record());

  std::string ie = "IE " + Trimmed(FormatFixed(reading.indexErrorArcmin, 6, 1, true)) + kMinute;
  if (reading.indexErrorArcmin != 0.0) ie += reading.indexErrorArcmin > 0.0 ? " on the arc" : " off the arc";
  sink.Line(Step("Hs", "", Angle(c.hsDeg, kAltitudeMode)));
  sink.Line(Step("Index correction", ie, Correction(c.indexCorrection)));
  sink.Line(Step("Dip", "eye " + Trimmed(FormatFixed(reading.heightOfEyeM, 7, 1)) + " m", Correction(c.dip)));
  sink.Line(Step("Ha", "", Angle(c.haDeg, kAltitudeMode)));
  sink.Line(Step("Refraction", "Bennett, 10 C 1010 hPa", Correction(c.standardRefraction)));
  sink.Line(Step("Temperature, pressure",
                 Trimmed(FormatFixed(reading.temperatureC, 7, 1)) + " C " +
                     Trimmed(FormatFixed(reading.pressureHpa, 7, 1)) + " hPa, f " +
                     Trimmed(FormatFixed(c.atmosphereFactor, 7, 3)),
                 Correction(c.refraction - c.standardRefraction)));
  const bool hasLimb = s.body.kind == SightBodyKind::kSun || s.body.kind == SightBodyKind::kMoon;
  sink.Line(Step("Semidiameter", hasLimb ? std::string(LimbName(SightedLimb(s.body.kind, limb))) + " limb" : "a point",
                 Correction(c.semidiameter)));
  std::string parallaxNote = "HP " + Trimmed(FormatFixed(s.body.horizontalParallaxArcsec / 60.0, 7, 1)) + kMinute;
  if (s.body.kind == SightBodyKind::kMoon) parallaxNote += ", OB " + Trimmed(FormatFixed(c.oblateness, 7, 1, true)) + kMinute;
  sink.Line(Step("Parallax in altitude", parallaxNote, Correction(c.parallax)));
  sink.Line(Step("Ho", "", Angle(c.hoDeg, kAltitudeMode)));
  sink.Line(Step("Hc", "", Angle(s.intercept.hcDeg, kAltitudeMode)));
  sink.Line(Step("Zn", "", FormatFixed(s.intercept.znDeg, 7, 1) + kDegree));
  sink.Row(Step("Intercept", "", InterceptText(s.intercept)), SightValues(objectName, s, limb));
}

void FixTable(const std::vector<std::string>& objectNames, std::span<const Sight> sights,
              const SightFixRequest& request, const SightFix& result, TableSink& sink) {
  const Fix& fix = result.fix;
  TableColumns columns = {"index"};
  columns.insert(columns.end(), std::begin(kSightColumnNames), std::end(kSightColumnNames));
  for (const char* name :
       {"residual_arcmin", "zn_at_fix_deg", "lat_at_sight_deg", "lon_at_sight_deg", "fix_lat_deg", "fix_lon_deg",
        "fix_jd_ut", "iterations", "last_step_nm", "crossing_angle_deg", "sigma_arcmin", "semi_major_nm",
        "semi_minor_nm", "major_axis_deg", "unit_semi_major_nm", "unit_semi_minor_nm", "unit_major_axis_deg"}) {
    columns.push_back(name);
  }
  sink.Columns(columns);

  sink.Heading(Record());
  sink.Heading(Record().At(2, "Fix from " + std::to_string(result.sights.size()) + " sights at " +
                                  UtText(fix.fixJd)));
  std::string start = "Dead reckoning " + PositionText(request.start);
  if (request.run) {
    start += "   run " + Trimmed(FormatFixed(request.run->courseDeg, 7, 1)) + kDegree + " at " +
             Trimmed(FormatFixed(request.run->speedKnots, 7, 1)) + " kn";
  }
  sink.Heading(Record().At(2, start));
  sink.Heading(Record());
  sink.Heading(Record()
                   .At(2, " #  Object    Time (UT)")
                   .At(34, "     Hs")
                   .At(44, "     Ho")
                   .At(54, "     Hc")
                   .At(64, "   Zn")
                   .At(71, "Intercept")
                   .At(87, "Residual"));
  sink.ColumnHeadings(1);

  for (std::size_t k = 0; k < result.sights.size() && k < fix.residuals.size() && k < sights.size(); ++k) {
    const ReducedSight& s = result.sights[k];
    const SightResidual& residual = fix.residuals[k];
    Record line;
    line.At(2, FormatInteger(static_cast<int64_t>(k + 1), 2))
        .At(6, objectNames[k].substr(0, 8))
        .At(15, UtText(s.jdUt).substr(0, 19))
        .At(34, Angle(s.corrections.hsDeg, kAltitudeMode))
        .At(44, Angle(s.corrections.hoDeg, kAltitudeMode))
        .At(54, Angle(s.intercept.hcDeg, kAltitudeMode))
        .At(64, FormatFixed(s.intercept.znDeg, 5, 1))
        .At(71, FormatFixed(std::fabs(s.intercept.interceptNm), 5, 1) + " nm " + std::string(InterceptSenseName(s.intercept.sense)))
        .At(87, Correction(residual.residualArcmin));
    TableRow row = {static_cast<double>(k + 1)};
    const TableRow values = SightValues(objectNames[k], s, sights[k].reading.limb);
    row.insert(row.end(), values.begin(), values.end());
    for (const double value : {residual.residualArcmin, residual.azimuthDeg, residual.positionAtSight.latitudeDeg,
                               residual.positionAtSight.longitudeDeg, fix.position.latitudeDeg,
                               fix.position.longitudeDeg, fix.fixJd, static_cast<double>(fix.iterations),
                               fix.lastStepNm, fix.crossingAngleDeg}) {
      row.emplace_back(value);
    }
    if (fix.sigmaArcmin && fix.ellipse) {
      for (const double value :
           {*fix.sigmaArcmin, fix.ellipse->semiMajorNm, fix.ellipse->semiMinorNm, fix.ellipse->majorAxisDeg}) {
        row.emplace_back(value);
      }
    } else {
      for (int empty = 0; empty < 4; ++empty) row.emplace_back(std::monostate{});
    }
    for (const double value : {fix.unitEllipse.semiMajorNm, fix.unitEllipse.semiMinorNm, fix.unitEllipse.majorAxisDeg}) {
      row.emplace_back(value);
    }
    sink.Row(line, row);
  }

  sink.Line(Record());
  sink.Line(Record().At(2, "Fix  " + PositionText(fix.position) + "   at " + UtText(fix.fixJd)));
  sink.Line(Record().At(2, "     " + std::to_string(fix.iterations) + " iterations, the last step " +
                               Trimmed(FormatFixed(fix.lastStepNm, 7, 3)) + kMinute));
  sink.Line(Record().At(2, "Crossing angle of the lines " + Trimmed(FormatFixed(fix.crossingAngleDeg, 7, 1)) +
                               kDegree));
  if (fix.sigmaArcmin && fix.ellipse) {
    sink.Line(Record().At(2, "Standard error of a sight " + Trimmed(FormatFixed(*fix.sigmaArcmin, 7, 2)) + kMinute +
                                 ", error ellipse " + Trimmed(FormatFixed(fix.ellipse->semiMajorNm, 7, 2)) + " by " +
                                 Trimmed(FormatFixed(fix.ellipse->semiMinorNm, 7, 2)) + " nm, major axis " + Bearing(fix.ellipse->majorAxisDeg)));
  } else {
    sink.Line(Record().At(2, "Two lines cross exactly: no error from residuals"));
  }
  sink.Line(Record().At(2, "For 1' in every sight: " + Trimmed(FormatFixed(fix.unitEllipse.semiMajorNm, 7, 2)) +
                               " by " + Trimmed(FormatFixed(fix.unitEllipse.semiMinorNm, 7, 2)) +
                               " nm, major axis " + Bearing(fix.unitEllipse.majorAxisDeg)));
}

}  // namespace astrotab
