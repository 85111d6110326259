#pragma once
// Sexagesimal, navigation-style and location texts of fixed length: the text
// is right-aligned and blank-filled on the left; a text that cannot be made in
// its length is all asterisks.

#include <cstdint>
#include <string>

#include "format/number_fields.h"

namespace astrotab {

// Hours or degrees, minutes, seconds and decimals of seconds (or whole minutes).
//   Given:    value      the quantity, in the unit below.
//             unit       1: radians shown as time; 2: radians shown as arc;
//                        3: hours; any other: degrees.
//             signMode   0: no sign column, the value is first brought into one
//                        turn (0 to 24 h or 0 to 360 deg); 1: a sign column
//                        with "-" for negative values; 2: "+" or "-" (blank
//                        for zero).
//             leadDigits width of the hours or degrees field (at least 1).
//             decimals   decimals of the seconds (0: whole seconds); negative:
//                        rounded to whole minutes, no seconds shown.
//             length     L, 4 to 40.
//   Returned: text       exactly L characters (empty for L <= 0).
// Notes: with signMode 0 a value that rounds up to the full turn shows as the
//   turn's start (23 59 59.6 as 0 00 00 with whole seconds, 359 59 59.96 as
//   0 00 00.0); signed values carry into their hours or degrees and do not
//   wrap (+ 90 00 00.00, +24 00). Hours or degrees wider than leadDigits show as
//   leadDigits asterisks. The whole text is asterisks for a value that is not
//   finite, or whose count of turns (signMode 0) or whole hours or degrees
//   does not fit a 32-bit integer.
void FormatSexagesimal(double value, int16_t unit, int16_t signMode, int16_t leadDigits, int16_t decimals,
                       int16_t length, std::string& text);

// The arguments of FormatSexagesimal after the value, as one named layout.
struct SexagesimalLayout {
  int16_t unit;
  int16_t signMode;
  int16_t leadDigits;
  int16_t decimals;
  int16_t length;
};

// The layouts of the tables' columns.
// Hours unsigned, hh mm ss.sss: right ascension.
inline constexpr SexagesimalLayout kRightAscensionField{3, 0, 2, 3, 14};
// Degrees signed, +ddd mm ss.ss: declination.
inline constexpr SexagesimalLayout kDeclinationField{4, 2, 3, 2, 14};
// Radians as arc, unsigned, ddd mm ss.s: ecliptic longitude.
inline constexpr SexagesimalLayout kEclipticLongitudeField{2, 0, 3, 1, 14};
// Radians as arc, signed, +ddd mm ss.s: ecliptic latitude.
inline constexpr SexagesimalLayout kEclipticLatitudeField{2, 2, 3, 1, 14};
// Hours unsigned, hh mm ss, nine characters: the time of day of a date.
inline constexpr SexagesimalLayout kTimeOfDayField{3, 0, 2, 0, 9};
// Hours unsigned, hh mm ss.ssss: sidereal time (length set by the column).
inline constexpr SexagesimalLayout kSiderealTimeField{3, 0, 2, 4, 14};
// The catalog listing: hh mm ss.ssss and +dd mm ss.sss, sixteen characters.
inline constexpr SexagesimalLayout kCatalogRightAscensionField{3, 0, 2, 4, 16};
inline constexpr SexagesimalLayout kCatalogDeclinationField{4, 2, 2, 3, 16};

// FormatSexagesimal of value in a named layout.
std::string FormatSexagesimal(double value, const SexagesimalLayout& layout);
FieldText SexagesimalField(double value, const SexagesimalLayout& layout);
// The same layout in another length.
inline constexpr SexagesimalLayout WithLength(SexagesimalLayout layout, int16_t length) {
  layout.length = length;
  return layout;
}

// Degrees and decimal minutes in the style of navigation tables: eight
// characters right-aligned in L.
//   Given:    value  degrees.
//             mode   1: [ddd mm.m], the value first brought into 0 to 360
//                    (one that rounds up to 360 shows as [  0 00.0]);
//                    2: "n" or "s", then [dd mm.m]; 3: "+" or "-", then [dd mm.m]
//                    (a blank instead of the letter when the value rounds to 0).
//             length L, 8 to 40.
//   Returned: text   exactly L characters (empty for L <= 0).
// Notes: any other mode, a value that is not finite, or one whose degrees or
//   count of turns do not fit a 32-bit integer gives asterisks; degrees
//   wider than their field show as asterisks in that field.
void FormatNavigationAngle(double value, int16_t mode, int16_t length, std::string& text);
FieldText NavigationAngleField(double value, int16_t mode, int16_t length);

// The texts above written at `out`, exactly max(length, 0) characters.
void WriteSexagesimal(double value, int16_t unit, int16_t signMode, int16_t leadDigits, int16_t decimals,
                      int16_t length, char* out);
void WriteNavigationAngle(double value, int16_t mode, int16_t length, char* out);

// The observer's longitude and latitude with hemisphere letters, ten
// characters each: "E ", "W ", "N " or "S ", then FormatNavigationAngle of the
// magnitude in mode 1 ([W  90 00.0]).
//   Given:    longitude  degrees, east positive; latitude degrees, north positive.
//   Returned: longitude  brought once towards -180 to 180 (360 subtracted
//                        above 180, added below -180).
//             longitudeText, latitudeText  ten characters each.
// Notes: a value that shows as [  0 00.0] loses its letter (ten characters
//   [    0 00.0]); a value whose angle text is asterisks gives ten asterisks.
void FormatLocation(double& longitude, double latitude, std::string& longitudeText, std::string& latitudeText);

}  // namespace astrotab
