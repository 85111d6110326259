#pragma once
// The daily configuration table: the Sun, the Moon and the planets Mercury to
// Neptune at one instant (TDT) as seen from the centre of the Earth, ordered
// by signed elongation from the Sun, so that the table reads as the order of
// the bodies across the sky from west to east. Below the table, the pieces it
// is made of, each testable alone.

#include <array>
#include <cstdint>
#include <string_view>

#include "astrotab/engine.h"
#include "catalog/catalog_file.h"
#include "catalog/star_catalog.h"
#include "format/record.h"
#include "tables/table_sink.h"

namespace astrotab {

inline constexpr Accuracy kDailyConfigurationAccuracy = Accuracy::kReduced;

// The title, three heading records and nine lines. An instant outside the
// window of the tables gives the title and headings and no line.
//   Given:    catalog  the catalog in memory (the bodies are looked up in it)
//             t        the instant, TDT
//   Returns:  kOk, or the window status of the place that failed.
// Columns: jd_tdt, object, ra_hours, dec_deg, distance_au,
//   hour_angle_difference_hours, elongation_deg (negative east of the Sun),
//   direction (W, E, N or S), magnitude, diameter_arcsec,
//   illuminated_fraction (empty for the Sun; the Moon has no magnitude),
//   moon_phase (the Moon only).
Status DailyConfigurationTable(Engine& engine, CatalogInMemory& catalog, double t, TableSink& sink);

// Bodies in the table.
inline constexpr int kConfigurationSize = 9;

// One body of the table.
struct ConfigurationEntry {
  Name8 name = kBlankName8;             // as the object table spells it, "SUN     "
  int16_t body = 0;                     // body number
  double rightAscension = 0.0;          // apparent, radians
  double declination = 0.0;             // apparent, radians
  double distance = 0.0;                // geometric distance from the Earth, AU
  double elongation = 0.0;              // from the Sun, degrees, negative east of it
  double hourAngleDifference = 0.0;     // hour angle minus that of the Sun, hours
  std::array<char, 2> direction{' ', ' '};  // "W ", "E ", "N ", "S " or blanks
  double moonLongitudeDifference = 0.0;  // Moon only: Sun minus Moon, degrees
  double magnitude = 0.0;               // visual; 0 for the Sun
  double diameter = 0.0;                // apparent equatorial, arcseconds
  double fraction = 0.0;                // illuminated fraction of the disk, 0 to 1
};

// The sky position of a body relative to the Sun.
//   Given:    sun    the Sun's entry (rightAscension, declination filled)
//             entry  rightAscension, declination of the body (radians,
//                    apparent, true equator and equinox of date)
//             moon   true for the Moon: its longitude difference is formed
//   Returned: entry  elongation (degrees, negative when the body is east of
//                    the Sun in right ascension), hourAngleDifference (hours,
//                    -12 to 12), direction, moonLongitudeDifference (0 unless
//                    moon)
// Notes:
// - The direction is "W " or "E " by the side of the Sun in right ascension;
//   within 10 degrees of the Sun, when the difference of declination exceeds
//   that of right ascension on the sky, "N " or "S " for a body north or south
//   of the Sun.
// - The Moon's longitude difference treats the Sun as lying on the ecliptic
//   (cos E = cos beta cos dLambda) and takes the Moon's latitude with the mean
//   obliquity of J2000.0; it is good to a few arcminutes, enough for the phase
//   label. Its sign is that of the right-ascension difference.
void RelativeToSun(const ConfigurationEntry& sun, bool moon, ConfigurationEntry& entry);

// The phase label of the Moon, 11 characters, from its longitude difference
// (degrees): "   (NEW)   " up to 3, " (CRESCENT)" below 90, the quarters within 3
// of 90 ("(FIRST QTR)" east of the Sun, " (LAST QTR)" west), " (GIBBOUS) "
// below 177, "   (FULL)  " from 177.
std::string_view MoonPhaseLabel(double longitudeDifference);

// The list positions (0 .. 8) in order of descending signed elongation: the
// body farthest west of the Sun first. Equal elongations keep list order; an
// elongation that is not a number stays where it stands.
void SortByElongation(const std::array<ConfigurationEntry, kConfigurationSize>& entries,
                      std::array<int16_t, kConfigurationSize>& order);

// The table line of one entry: the Sun's ends after the distance; the Moon's
// carries its phase label where the planets show magnitude and diameter.
Record ConfigurationLine(const ConfigurationEntry& entry);

}  // namespace astrotab
