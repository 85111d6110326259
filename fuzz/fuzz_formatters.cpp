// FormatSexagesimal, FormatNavigationAngle and FormatLocation on any values
// and layouts.
// Properties: every text has exactly the length asked for (none for a
// length below 1); it holds only digits, blanks, signs, points, asterisks
// and the hemisphere letters; a value in the table's range, shown in the
// declination layout (+ddd mm ss.ss), reads back to itself within half a
// unit of the last decimal; and the location texts are ten characters
// with the longitude brought once towards -180 to 180.

#include <cmath>
#include <sstream>
#include <string>

#include "format/angle_format.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

void RequireLength(const std::string& text, int length, const char* what) {
  fuzz::Require(text.size() == static_cast<size_t>(length > 0 ? length : 0), what);
}

void RequireCharacters(const std::string& text, const char* allowed) {
  fuzz::Require(text.find_first_not_of(allowed) == std::string::npos, "only the characters of angle texts");
}

// "+ 12 34 56.78" read back as degrees.
double ReadDeclination(const std::string& text) {
  std::istringstream in(text);
  std::string sign;
  double d = 0, m = 0, s = 0;
  const size_t at = text.find_first_of("+-");
  const double signValue = (at != std::string::npos && text[at] == '-') ? -1.0 : 1.0;
  std::string digits = text;
  if (at != std::string::npos) digits[at] = ' ';
  std::istringstream numbers(digits);
  numbers >> d >> m >> s;
  return signValue * (d + m / 60.0 + s / 3600.0);
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const double value = bytes.Take<double>();
  const auto unit = bytes.Take<int16_t>();
  const auto signMode = bytes.Take<int16_t>();
  const auto leadDigits = bytes.Take<int16_t>();
  const auto decimals = bytes.Take<int16_t>();
  const auto length = bytes.Take<int16_t>();
  const auto mode = bytes.Take<int16_t>();
  double longitude = bytes.Take<double>();
  const double latitude = bytes.Take<double>();

  std::string text;
  FormatSexagesimal(value, unit, signMode, leadDigits, decimals, length, text);
  RequireLength(text, length, "a sexagesimal text has its length");
  RequireCharacters(text, "0123456789 +-.*");

  FormatNavigationAngle(value, mode, length, text);
  RequireLength(text, length, "a navigation text has its length");
  RequireCharacters(text, "0123456789 +-.*ns");

  if (std::isfinite(value) && std::fabs(value) < 1000.0) {
    const std::string declination = FormatSexagesimal(value, kDeclinationField);
    RequireLength(declination, 14, "the declination field has 14 characters");
    fuzz::Require(std::fabs(ReadDeclination(declination) - value) <= 0.005 / 3600.0 + 1e-12,
                  "a declination reads back to within half its last unit");
  }

  const double typedLongitude = longitude;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, latitude, longitudeText, latitudeText);
  RequireLength(longitudeText, 10, "a longitude text has ten characters");
  RequireLength(latitudeText, 10, "a latitude text has ten characters");
  RequireCharacters(longitudeText, "0123456789 .*EW");
  RequireCharacters(latitudeText, "0123456789 .*NS");
  double expected = typedLongitude;
  if (expected > 180.0) expected -= 360.0;
  if (expected < -180.0) expected += 360.0;
  fuzz::Require(longitude == expected || (std::isnan(longitude) && std::isnan(expected)),
                "the longitude is brought once towards -180 to 180");
  return 0;
}
