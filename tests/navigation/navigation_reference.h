#pragma once
// Reader of tests/navigation/data/navigation_reference.csv, written by
// tools/navigation_reference.py (ERFA on the raw DE200): for a few instants
// and assumed positions, the navigation quantities of every entry of the
// navigation list, and the GHA of Aries as entry 0.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"

namespace astrotab {

namespace navigation_reference {

struct Row {
  std::string session;
  double jdUt = 0, latitude = 0, longitude = 0;
  int entry = 0;                             // 1 .. 63 in the navigation list; 0 the Aries row
  std::string name;                          // as the table prints it, without trailing blanks
  double gha = 0, dec = 0, hc = 0, zn = 0;   // degrees (Aries: gha only)
  bool corrected = false;                    // hc > -0.5: the four below exist
  double refr = 0, sd = 0, pa = 0, sum = 0;  // arcminutes
};

inline double Number(const std::string& field) { return field.empty() ? NAN : std::stod(field); }

inline std::vector<Row> Read(const std::string& path) {
  std::vector<Row> rows;
  for (std::vector<std::string> f : ReadCsvTable(path).rows) {
    f.resize(14);  // the corrections are empty below the horizon
    Row row;
    row.session = f[0];
    row.jdUt = Number(f[1]);
    row.latitude = Number(f[2]);
    row.longitude = Number(f[3]);
    row.entry = std::stoi(f[4]);
    row.name = f[5];
    row.gha = Number(f[6]);
    row.dec = Number(f[7]);
    row.hc = Number(f[8]);
    row.zn = Number(f[9]);
    row.corrected = !f[10].empty();
    row.refr = Number(f[10]);
    row.sd = Number(f[11]);
    row.pa = Number(f[12]);
    row.sum = Number(f[13]);
    rows.push_back(row);
  }
  return rows;
}

// The rows of one session, in list order (the Aries row first).
inline std::vector<Row> Session(const std::vector<Row>& rows, const std::string& session) {
  std::vector<Row> out;
  for (const Row& row : rows)
    if (row.session == session) out.push_back(row);
  EXPECT_FALSE(out.empty()) << "no session " << session;
  return out;
}

// The difference of two angles in degrees, brought into [-180, 180).
inline double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d < -180.0) d += 360.0;
  if (d >= 180.0) d -= 360.0;
  return d;
}

}  // namespace navigation_reference

}  // namespace astrotab
