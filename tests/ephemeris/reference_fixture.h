#pragma once
// Reader of the ERFA reference tables in tests/ephemeris/data (written by
// tools/erfa_reference.py): comment lines start with '#', then one line of
// column names, then rows of numbers separated by commas.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace astrotab {

struct ReferenceTable {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;

  std::size_t Column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
};

inline ReferenceTable ReadReferenceTable(const std::string& fileName) {
  ReferenceTable table;
  std::ifstream in(std::string(ASTRO_TEST_DATA_DIR) + "/" + fileName);
  EXPECT_TRUE(in.good()) << "cannot open " << fileName;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    std::string field;
    if (table.columns.empty()) {
      while (std::getline(fields, field, ',')) table.columns.push_back(field);
      continue;
    }
    std::vector<double> row;
    while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
    EXPECT_EQ(row.size(), table.columns.size()) << line;
    table.rows.push_back(row);
  }
  EXPECT_FALSE(table.rows.empty()) << fileName;
  return table;
}

}  // namespace astrotab
