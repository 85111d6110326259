#include "format/angle_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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
void FillAsterisks(int length, char* out) {
  if (length > 0) std::memset(out, '*', static_cast<size_t>(length));
}

// Two digits, zero-filled ([05]); "**" outside 0 to 99.
char* TwoDigits(int32_t value, char* out) {
  if (value < 0 || value > 99) {
    out[0] = out[1] = '*';
  } else {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
  }
  return out + 2;
}

// Blanks before a body of `width` characters that ends a text of `length`;
// where the body starts. The caller has checked that it fits.
char* BlanksBefore(int width, int length, char* out) {
  std::memset(out, ' ', static_cast<size_t>(length - width));
  return out + (length - width);
}

// A text of `length` characters made by `write` into `out`.
template <typename Writer>
void AssignText(int length, std::string& text, Writer write) {
  text.assign(length > 0 ? static_cast<size_t>(length) : 0, ' ');
  write(text.data());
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
// non-negative, right-aligned in `length`; false when its degrees do not fit
// 32 bits.
bool NavigationBody(double m, int16_t mode, char letter, int length, char* out) {
  if (!TruncFitsInt32(m / 60.0)) return false;
  const int32_t d = Trunc(m / 60.0);
  const double r = m - 60.0 * d;
  const int32_t i = Trunc(r);
  const double h = r - i;
  char* p = BlanksBefore(kNavigationWidth, length, out);
  if (mode == 1) {
    WriteInteger(d, 3, false, p);
  } else {
    p[0] = letter;
    WriteInteger(d, 2, false, p + 1);
  }
  p[3] = ' ';
  p = TwoDigits(i, p + 4);
  WriteFixed(h, 2, 1, false, p);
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

void WriteSexagesimal(double value, int16_t unit, int16_t signMode, int16_t leadDigits, int16_t decimals,
                      int16_t length, char* out) {
  if (leadDigits < 1 || length < 4 || length > kMaxLength || leadDigits + decimals + 4 > length) {
    FillAsterisks(length, out);
    return;
  }
  double x = ToSeconds(value, unit);
  if (signMode == 0) {
    const double turn = SecondsPerTurn(unit);
    if (!TruncFitsInt32(x / turn)) {  // also NaN and infinities
      FillAsterisks(length, out);
      return;
    }
    x = Fmod(x, turn);
    if (x < 0.0) x += turn;
  }
  // Round to the last shown unit: 10^-decimals seconds, or whole minutes.
  const double q = decimals >= 0 ? PowerOfTen(decimals) : 1.0 / 60.0;
  x = std::round(x * q) / q;
  // An angle of one turn that rounds up to the full turn is the turn's start.
  if (signMode == 0 && x >= SecondsPerTurn(unit)) x -= SecondsPerTurn(unit);
  x = x * kRoundingNudge;

  const char sign = SexagesimalSign(signMode, x);
  x = std::fabs(x);
  const int width = SexagesimalWidth(signMode, leadDigits, decimals);
  if (!TruncFitsInt32(x / 3600.0) || length < width) {
    FillAsterisks(length, out);
    return;
  }
  const int32_t a = Trunc(x / 3600.0);
  const int32_t b = Trunc((x - 3600.0 * a) / 60.0);
  const double s = x - 3600.0 * a - 60.0 * b;
  const int32_t c = Trunc(s);
  const double g = s - c;

  char* p = BlanksBefore(width, length, out);
  if (signMode != 0) *p++ = sign;
  WriteInteger(a, leadDigits, false, p);
  p += leadDigits;
  *p++ = ' ';
  p = TwoDigits(b, p);
  if (decimals >= 0) {
    *p++ = ' ';
    p = TwoDigits(c, p);
  }
  if (decimals > 0) WriteFixed(g, decimals + 1, decimals, false, p);
}

void FormatSexagesimal(double value, int16_t unit, int16_t signMode, int16_t leadDigits, int16_t decimals,
                       int16_t length, std::string& text) {
  AssignText(length, text,
             [&](char* out) { WriteSexagesimal(value, unit, signMode, leadDigits, decimals, length, out); });
}

void WriteNavigationAngle(double value, int16_t mode, int16_t length, char* out) {
  if (length < kNavigationWidth || length > kMaxLength || mode < 1 || mode > 3) {
    FillAsterisks(length, out);
    return;
  }
  double m = value * 60.0;
  if (mode == 1) {
    if (!TruncFitsInt32(m / kArcminutesPerTurn)) {  // also NaN and infinities
      FillAsterisks(length, out);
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
  if (!NavigationBody(std::fabs(m), mode, letter, length, out)) {  // also NaN and infinities
    FillAsterisks(length, out);
  }
}

void FormatNavigationAngle(double value, int16_t mode, int16_t length, std::string& text) {
  AssignText(length, text, [&](char* out) { WriteNavigationAngle(value, mode, length, out); });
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

FieldText SexagesimalField(double value, const SexagesimalLayout& layout) {
  FieldText field;
  char* out = field.Resize(layout.length);
  const auto length = static_cast<int16_t>(field.View().size());
  WriteSexagesimal(value, layout.unit, layout.signMode, layout.leadDigits, layout.decimals, length, out);
  return field;
}

FieldText NavigationAngleField(double value, int16_t mode, int16_t length) {
  FieldText field;
  char* out = field.Resize(length);
  WriteNavigationAngle(value, mode, static_cast<int16_t>(field.View().size()), out);
  return field;
}

}  // namespace astrotab
