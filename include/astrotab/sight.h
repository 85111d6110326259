#pragma once
// The navigator's sight: a sextant altitude Hs of a body at a watch time,
// corrected to the observed altitude Ho, compared with the computed altitude
// Hc at an assumed position to give the intercept; and the fix from several
// such lines of position, with a running fix when the ship moved between
// them. The engine gives the bodies' places; nothing here writes anything.
//
// From Hs to Ho (every step kept with the sign in which it is added):
//
//   Hs  sextant reading, against the visible sea horizon
//   + index correction (the sextant's zero error)   -> Hs corrected
//   + dip (the sea horizon lies below the horizontal) -> Ha, apparent altitude
//   + refraction (the air lifts what it shows), times the temperature and
//     pressure factor
//   + semidiameter (limb to centre)
//   + parallax in altitude (observer to the Earth's centre)  -> Ho
//
// Sign conventions:
// - The index error IE is what the sextant reads when it should read zero:
//   positive "on the arc" (it reads too high), negative "off the arc". The
//   index correction is -IE: on the arc subtracts, off the arc adds.
// - Dip and refraction are never positive; the semidiameter is added for
//   the lower limb, subtracted for the upper limb and 0 for the centre; the
//   parallax in altitude is never negative above the horizon.
// - Angles of the corrections are arcminutes; altitudes are degrees;
//   distances on the Earth are nautical miles (a minute of a great circle).
// - Positions are geodetic latitude and longitude in degrees, north and
//   east positive.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "astrotab/engine.h"
#include "astrotab/refraction.h"
#include "astrotab/types.h"

namespace astrotab {

// ----------------------------------------------------------------- the reading

enum class Limb { kLower, kCenter, kUpper };

// What decides the semidiameter and the parallax rules: stars are points at
// no distance that counts; planets are sighted at their centre (a sextant
// shows them as points); the Sun and the Moon by a limb or the centre.
enum class SightBodyKind { kStar, kPlanet, kSun, kMoon };

// "lower", "center", "upper".
std::string_view LimbName(Limb limb);
// The limb of a name as LimbName gives it, or "centre"; nothing for any
// other text.
std::optional<Limb> LimbOfName(std::string_view name);
// The limb a sight of a body of this kind is reduced for: the Sun's and the
// Moon's as read, the centre of the points (stars and planets).
Limb SightedLimb(SightBodyKind kind, Limb limb);
// "star", "planet", "sun", "moon".
std::string_view SightBodyKindName(SightBodyKind kind);

// What the navigator read and the conditions of the sight.
struct SextantReading {
  double sextantAltitudeDeg = 0.0;  // Hs, degrees, [0, 90]
  double indexErrorArcmin = 0.0;    // IE: + on the arc, - off the arc
  double heightOfEyeM = 0.0;        // above the sea surface, metres, >= 0
  double temperatureC = kStandardTemperatureC;
  double pressureHpa = kStandardPressureHpa;
  Limb limb = Limb::kLower;  // used for the Sun and the Moon only
};

// The body at the sight's instant: its geocentric apparent place as a
// Greenwich hour angle and declination, and its size and nearness (both 0
// for a star).
struct BodyAtSight {
  SightBodyKind kind = SightBodyKind::kStar;
  double ghaDeg = 0.0;                    // Greenwich hour angle, degrees (westward)
  double decDeg = 0.0;                    // declination, degrees
  double semidiameterArcsec = 0.0;        // geocentric semidiameter
  double horizontalParallaxArcsec = 0.0;  // equatorial horizontal parallax
};

enum class SightStatus : int16_t {
  kOk,
  kSextantAltitudeOutOfRange,  // Hs not a number in [0, 90]
  kIndexErrorInvalid,          // IE not finite or beyond kLargestIndexErrorArcmin
  kHeightOfEyeInvalid,         // negative, not finite or beyond kHighestEyeM
  kTemperatureOutOfRange,      // outside kTemperatureRangeC
  kPressureOutOfRange,         // outside kPressureRangeHpa
  kBodyDataInvalid,            // semidiameter, parallax, GHA or Dec unusable
  kObserverInvalid,            // latitude or azimuth unusable
  kPositionInvalid,            // the assumed position unusable
  kBelowHorizon,               // Ha below 0: outside the refraction formula
  kAboveZenith,                // Ho above 90: the centre lies beyond the zenith
};

// Plausible values at the sea surface: the records of the weather
// (-89.2 C at Vostok, 56.7 C in Death Valley; 870 hPa in typhoon Tip,
// 1084 hPa in Siberia) with a little room.
inline constexpr double kTemperatureRangeC[2] = {-90.0, 60.0};
inline constexpr double kPressureRangeHpa[2] = {850.0, 1090.0};
// A sextant whose zero error is a degree needs adjusting, not correcting.
inline constexpr double kLargestIndexErrorArcmin = 60.0;
// The almanac's dip assumes a sea horizon seen through the lowest air:
// a ship's bridge or a cliff, not an aircraft.
inline constexpr double kHighestEyeM = 1000.0;

// One line of text for a sight's status ("the sextant altitude must lie
// between 0 and 90 degrees").
std::string_view SightStatusText(SightStatus status);

// The reduction Hs -> Ho, each step as it is added.
struct AltitudeCorrections {
  double hsDeg = 0.0;                  // Hs as read
  double indexCorrection = 0.0;        // -IE, arcminutes
  double dip = 0.0;                    // -Dip, arcminutes
  double haDeg = 0.0;                  // apparent altitude Hs + IC + dip, degrees
  double standardRefraction = 0.0;     // -R0, Bennett's refraction at 1010 hPa, 10 C, arcminutes
  double atmosphereFactor = 1.0;       // the temperature and pressure factor f
  double refraction = 0.0;             // -R0 f, arcminutes
  double semidiameter = 0.0;           // +-SD of the limb seen from the observer (0 centre), arcminutes
  double parallax = 0.0;               // parallax in altitude with the oblateness term, arcminutes
  double oblateness = 0.0;             // the oblateness part of parallax, arcminutes
  double hoDeg = 0.0;                  // observed altitude, degrees
};

// ----------------------------------------------------------------- the intercept

struct GeoPosition {
  double latitudeDeg = 0.0;   // north positive, [-90, 90]
  double longitudeDeg = 0.0;  // east positive
};

enum class InterceptSense { kToward, kAway };

// "toward" or "away".
std::string_view InterceptSenseName(InterceptSense sense);

struct Intercept {
  double hoDeg = 0.0;        // observed altitude
  double hcDeg = 0.0;        // computed altitude at the assumed position
  double znDeg = 0.0;        // azimuth at the assumed position, from north through east, [0, 360)
  double interceptNm = 0.0;  // Ho - Hc in minutes of arc: + towards the body
  InterceptSense sense = InterceptSense::kToward;  // towards when Ho >= Hc
};

// ----------------------------------------------------------------- the fix

// The ship's motion over the ground between the sights.
struct CourseAndSpeed {
  double courseDeg = 0.0;   // true course, from north through east
  double speedKnots = 0.0;  // nautical miles an hour, >= 0
};

enum class FixStatus {
  kOk,
  kTooFewSights,         // fewer than two
  kInvalidInput,         // a sight, the start, the instant or the run not usable
  kRunTooLong,           // a run longer than kLongestRunNm between a sight and the fix
  kLinesNearlyParallel,  // crossing angle below kSmallestCrossingAngleDeg
  kTooNearPole,          // the fix or a sight's position within kClosestToPoleDeg of a pole
  kNotConverged,         // no step below kConvergedStepNm within kMostIterations
  kSightNotReduced,      // a sight could not be reduced (FixFromSights: see that sight's statuses)
};

// One line of text for a fix's status.
std::string_view FixStatusText(FixStatus status);

// The lines must cross at 15 degrees or more. The effective crossing angle
// of any number of lines is 2 atan(sqrt(lmin / lmax)), lmin and lmax the
// eigenvalues of the normal matrix of the lines' unit gradients
// (cos Zn, sin Zn); for two lines it is their acute crossing angle (azimuths
// 2 or 178 degrees apart both give 2), and it does not change with the number
// of lines. Along the lines the fix is uncertain by 1 / sqrt(1 - cos angle)
// times the error of one sight for two lines: 5.4 times at 15 degrees, a
// weak fix whose ellipse says so, and 40 times at 2 degrees, where a 1'
// error moves the fix 40' and the straight lines of the computation have
// left the circles of position they stand for.
inline constexpr double kSmallestCrossingAngleDeg = 15.0;
// Iteration stops when the position moves less than this (0.01').
inline constexpr double kConvergedStepNm = 0.01;
inline constexpr int kMostIterations = 30;
// A step longer than this (10 degrees) is shortened to it: the lines are
// straight only near the position they were drawn for.
inline constexpr double kLongestStepNm = 600.0;
// A running fix needs a dead-reckoning run that is still a good guess.
inline constexpr double kLongestRunNm = 1000.0;
// The least squares in latitude and longitude break down at the poles.
inline constexpr double kClosestToPoleDeg = 1.0;

// The error ellipse of a fix: the one-standard-deviation curve of its
// position in the local plane (north, east), nautical miles.
struct ErrorEllipse {
  double semiMajorNm = 0.0;
  double semiMinorNm = 0.0;
  double majorAxisDeg = 0.0;  // direction of the major axis, from north through east, [0, 180)
};

struct SightResidual {
  double residualArcmin = 0.0;  // Ho - Hc at the fix (advanced by the run): + towards the body
  double azimuthDeg = 0.0;      // Zn at the fix
  GeoPosition positionAtSight;  // where the run puts the ship at the sight's instant
};

struct Fix {
  FixStatus status = FixStatus::kOk;
  GeoPosition position;         // at fixJd; the last position tried when not kOk
  double fixJd = 0.0;           // the instant of the fix
  int iterations = 0;
  double lastStepNm = 0.0;
  // The effective crossing angle of the lines (see kSmallestCrossingAngleDeg).
  double crossingAngleDeg = 0.0;
  std::vector<SightResidual> residuals;  // in the order of the sights
  int degreesOfFreedom = 0;              // sights less two
  // The ellipse for a 1' standard error of every sight: the geometry alone.
  ErrorEllipse unitEllipse;
  // With more than two sights: the standard error of one sight from the
  // residuals, sqrt(sum r^2 / (n - 2)), and the unit ellipse scaled by it.
  // Two lines always cross exactly (no degree of freedom is left): their
  // residuals are 0 and say nothing of the sights' errors, so there is no
  // ellipse from residuals, only the unit ellipse.
  std::optional<double> sigmaArcmin;
  std::optional<ErrorEllipse> ellipse;
};

// ----------------------------------------------------------------- with the engine

// A sight as the navigator took it.
struct Sight {
  Target target = Body::kSun;  // a body (not the Earth) or a star's catalog values
  double jdUt = 0.0;           // the watch time, Julian date, UT
  SextantReading reading;
};

// A sight reduced with the engine.
struct ReducedSight {
  Status placeStatus = Status::kOk;       // the engine's answer for the body's place
  SightStatus status = SightStatus::kOk;  // the reduction's, once the place was found
  double jdUt = 0.0;                      // the sight's instant, UT
  double deltaTSeconds = 0.0;             // the engine's Delta T at jdUt
  double jdTdt = 0.0;                     // the instant of the place, jdUt + Delta T
  double gstHours = 0.0;                  // Greenwich apparent sidereal time at jdUt
  Place place;                            // the apparent place at jdTdt
  BodyAtSight body;                       // its GHA, Dec, kind, SD and HP
  GeoPosition assumed;                    // the position Hc was computed for
  AltitudeCorrections corrections;        // Hs -> Ho, as far as the reduction got
  Intercept intercept;                    // when Ok()

  bool Ok() const { return placeStatus == Status::kOk && status == SightStatus::kOk; }
};

// One sight reduced at an assumed position.
//   Given:    engine   its editions, accuracy (the command line and Python
//                      use full accuracy) and Delta T
//             sight    the body, the UT instant and the sextant reading
//             assumed  the assumed (or dead-reckoning) position
//   Returned: every step; placeStatus a window status when the instant lies
//             outside the editions, kNoPlace for the Earth and for star
//             values that give no place, kUnknownTarget for a number that is
//             no body; status the reduction's refusal (Hs outside [0, 90],
//             an unusable condition or position, a sight below the horizon)
// Notes:
// - The place is the apparent place at UT + Delta T (the engine's Delta T of
//   the date); the GHA is 15 (GAST - RA) with the apparent sidereal time at
//   UT, as the navigation table forms it; the semidiameter and horizontal
//   parallax are the place's (the Sun's limb 1.55" more, as the almanacs).
// - Hs -> Ho: IE; dip 1.76' sqrt(h), h the height of eye in metres (the
//   Nautical Almanac's dip table); Bennett's refraction
//   R0 = cot(Ha + 7.31 / (Ha + 4.4)) times the factor
//   (P / 1010) (283 / (273 + T)) (G. G. Bennett, Journal of Navigation 35
//   (1982) 255; J. Meeus, Astronomical Algorithms, ch. 16); the limb's
//   semidiameter, the Moon's augmented by 1 + sin h / (d / a); the parallax
//   in altitude HP cos h with the oblateness term of the Nautical Almanac's
//   Moon correction, f HP (-sin^2 lat cos h + sin 2lat cos Zn sin h), at the
//   assumed latitude and Zn.
// - The intercept is Ho - Hc at the assumed position, Hc and Zn from the
//   spherical triangle of the geocentric place.
ReducedSight ReduceTargetSight(Engine& engine, const Sight& sight, const GeoPosition& assumed);

// What a fix starts from.
struct SightFixRequest {
  GeoPosition start;                  // assumed or dead-reckoning position at the fix's instant
  std::optional<double> fixJdUt;      // the fix's instant (UT); none: the latest sight's
  std::optional<CourseAndSpeed> run;  // none: the ship lay still (or the sights were simultaneous)
};

struct SightFix {
  // Every sight reduced at the dead-reckoning position of its own instant
  // (the start carried back along the run), in the order given; the
  // reduction stops at the first sight that fails.
  std::vector<ReducedSight> sights;
  std::optional<std::size_t> failedSight;  // its index, with fix.status kSightNotReduced
  Fix fix;
};

// The fix from two or more sights.
//   Given:    engine   as for ReduceTargetSight
//             sights   the sights, any number of bodies and instants
//             request  the start, the fix's instant and the run
//   Returned: the reduced sights and the fix; fix.status kSightNotReduced
//             (with failedSight) when a sight could not be reduced, the
//             statuses of the least squares otherwise (kLinesNearlyParallel
//             with the crossing angle when the lines cross at less than
//             kSmallestCrossingAngleDeg)
// Notes:
// - The unknown is the position P at the fix's instant. A sight taken dt
//   hours before that instant was taken at the rhumb-line position
//   speed * dt miles back along the course from P (its line, advanced by the
//   run, passes through P); its residual is Ho - Hc there.
// - Gauss-Newton on the sphere from the start: the residuals' gradients are
//   (cos Zn, sin Zn) per mile north and east (carried through the run), the
//   normal equations give a step, P moves by it, until the step is shorter
//   than kConvergedStepNm. Every sight has the same weight.
// - The covariance of the fix is sigma^2 (A^T A)^-1 in miles north and east;
//   its eigenvectors give the ellipse.
// - Ho depends on the position only through the Moon's oblateness term, by
//   less than 0.02' for a start 2 degrees from the fix; it is taken at the
//   dead-reckoning positions.
SightFix FixFromSights(Engine& engine, std::span<const Sight> sights, const SightFixRequest& request);

}  // namespace astrotab
