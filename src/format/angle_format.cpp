#include "format/angle_format.h"

#include <cmath>
#include <cstdint>

#include "format/astronomical_constants.h"
#include "format/number_fields.h"

namespace astrotab {

namespace {

constexpr double kSecondsOfTimePerRadian = 13750.987083139758;  // 86400 / 2pi
constexpr double kArcsecondsPerTurn = 1296000.0;
constexpr double kArcminutesPerTurn = 21600.0;

// Lifts a value just above the rounded decimal it stands for, so that the
// truncations that split it into fields do not fall one unit short.
constexpr double kRoundingNudge = 1.000000000000001;

// The texts of FormatNavigationAngle and the location texts built on it.
constexpr int kNavigationWidth = 8;
constexpr int kLocationWidth = 10;
constexpr int kMaxLength = 40;

// Whether truncating x toward zero gives a 32-bit integer (false for NaN).
bool TruncFitsInt32(double x) { return x > -2147483649.0 && x < 2147483648.0; }

// Truncation toward zero to a 32-bit integer; callers check TruncFitsInt32.
int32_t Trunc(double x) { return static_cast<int32_t>(x); }

// a - trunc(a/b)·b in doubles; callers check that a/b truncates into 32 bits.
double Fmod(double a, double b) { return a - Trunc(a / b) * b; }

void FillAsterisks(int length, std::string& text) { text.assign(length > 0 ? static_cast<size_t>(length) : 0, '*'); }

// Two digits, zero-filled ([05]); "**" outside 0 to 99.
std::string TwoDigits(int32_t value) {
  if (value < 0 || value > 99) return "**";
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// `body` right-aligned in `length` characters; the caller has checked that it fits.
void RightAlign(const std::string& body, int length, std::string& text) {
  text.assign(static_cast<size_t>(length) - body.size(), ' ');
  text += body;
}

// Seconds of time (units 1 and 3) or of arc (others) in a value of `unit`.
double ToSeconds(double value, int16_t unit) {
  if (unit == 1) return value * kSecondsOfTimePerRadian;
  if (unit == 2) return value * kArcsecondsPerRadian;
  return value * 3600.0;
}

double SecondsPerTurn(int16_t unit) { return (unit == 1 || unit == 3) ? kSecondsPerDay : kArcsecondsPerTurn; }

// Characters of the sexagesimal text before right-alignment.
int SexagesimalWidth(int16_t signMode, int16_t leadDigits, int16_t decimals) {
  int width = leadDigits + 3;
  if (signMode != 0) width += 1;
  if (decimals >= 0) width += 3;
  if (decimals > 0) width += decimals + 1;
  return width;
}

char SexagesimalSign(int16_t signMode, double x) {
  if (signMode != 0 && x < 0.0) return '-';
  if (signMode >= 2 && x > 0.0) return '+';
  return ' ';
}

// The navigation text of an angle in arcminutes, rounded to 0.1' already and
// non-negative; false when its degrees do not fit 32 bits.
bool NavigationBody(double m, int16_t mode, char letter, std::string& body) {
  if (!TruncFitsInt32(m / 60.0)) return false;
  const int32_t d = Trunc(m / 60.0);
  const double r = m - 60.0 * d;
  const int32_t i = Trunc(r);
  const double h = r - i;
  body = mode == 1 ? FormatInteger(d, 3) : letter + FormatInteger(d, 2);
  body += ' ' + TwoDigits(i) + FormatFixed(h, 2, 1);
  return true;
}

// Hemisphere letter and blank, then the mode-1 angle of |value|; blanks for
// the letter when the angle shows as zero.
void LocationText(double value, char positive, char negative, std::string& text) {
  std::string angle;
  FormatNavigationAngle(std::fabs(value), 1, kNavigationWidth, angle);
  if (angle == std::string(kNavigationWidth, '*')) {
    FillAsterisks(kLocationWidth, text);
  } else if (angle == "  0 00.0") {
    text = "  " + angle;
  } else {
    text = std::string{value >= 0.0 ? positive : negative, ' '} + angle;
  }
}

}  // namespace

void FormatSexagesimal(double value, int16_t unit, int16_t signMode, int16_t leadDigits, int16_t decimals,
                       int16_t length, std::string& text) {
  if (leadDigits < 1 || length < 4 || length > kMaxLength || leadDigits + decimals + 4 > length) {
    FillAsterisks(length, text);
    return;
  }
  double x = ToSeconds(value, unit);
  if (signMode == 0) {
    const double turn = SecondsPerTurn(unit);
    if (!TruncFitsInt32(x / turn)) {  // also NaN and infinities
      FillAsterisks(length, text);
      return;
    }
    x = Fmod(x, turn);
    if (x < 0.0) x += turn;
  }
  // Round to the last shown unit: 10^-decimals seconds, or whole minutes.
  const double q = decimals >= 0 ? std::pow(10.0, decimals) : 1.0 / 60.0;
  x = std::round(x * q) / q;
  // An angle of one turn that rounds up to the full turn is the turn's start.
  if (signMode == 0 && x >= SecondsPerTurn(unit)) x -= SecondsPerTurn(unit);
  x = x * kRoundingNudge;

  const char sign = SexagesimalSign(signMode, x);
  x = std::fabs(x);
  if (!TruncFitsInt32(x / 3600.0) || length < SexagesimalWidth(signMode, leadDigits, decimals)) {
    FillAsterisks(length, text);
    return;
  }
  const int32_t a = Trunc(x / 3600.0);
  const int32_t b = Trunc((x - 3600.0 * a) / 60.0);
  const double s = x - 3600.0 * a - 60.0 * b;
  const int32_t c = Trunc(s);
  const double g = s - c;

  std::string body;
  if (signMode != 0) body += sign;
  body += FormatInteger(a, leadDigits) + ' ' + TwoDigits(b);
  if (decimals >= 0) body += ' ' + TwoDigits(c);
  if (decimals > 0) body += FormatFixed(g, decimals + 1, decimals);
  RightAlign(body, length, text);
}

void FormatNavigationAngle(double value, int16_t mode, int16_t length, std::string& text) {
  if (length < kNavigationWidth || length > kMaxLength || mode < 1 || mode > 3) {
    FillAsterisks(length, text);
    return;
  }
  double m = value * 60.0;
  if (mode == 1) {
    if (!TruncFitsInt32(m / kArcminutesPerTurn)) {  // also NaN and infinities
      FillAsterisks(length, text);
      return;
    }
    m = Fmod(m, kArcminutesPerTurn);
    if (m < 0.0) m += kArcminutesPerTurn;
  }
  m = std::round(m * 10.0) / 10.0;
  if (mode == 1 && m >= kArcminutesPerTurn) m -= kArcminutesPerTurn;  // 359 59.96 is 0 00.0
  m *= kRoundingNudge;

  char letter = ' ';
  if (mode == 2 && m != 0.0) letter = m > 0.0 ? 'n' : 's';
  if (mode == 3 && m != 0.0) letter = m > 0.0 ? '+' : '-';
  std::string body;
  if (!NavigationBody(std::fabs(m), mode, letter, body)) {  // also NaN and infinities
    FillAsterisks(length, text);
    return;
  }
  RightAlign(body, length, text);
}

void FormatLocation(double& longitude, double latitude, std::string& longitudeText, std::string& latitudeText) {
  if (longitude > 180.0) longitude -= 360.0;
  if (longitude < -180.0) longitude += 360.0;
  LocationText(longitude, 'E', 'W', longitudeText);
  LocationText(latitude, 'N', 'S', latitudeText);
}

std::string FormatSexagesimal(double value, const SexagesimalLayout& layout) {
  std::string text;
  FormatSexagesimal(value, layout.unit, layout.signMode, layout.leadDigits, layout.decimals, layout.length, text);
  return text;
}

}  // namespace astrotab
