#pragma once
// Reader of the committed reference fixtures (written by the tools in
// tools/): comment lines start with '#', then one line of column names, then
// rows of fields separated by commas.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace astrotab {

struct CsvTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;  // fields as written (an empty last field is left out)

  std::size_t Column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
};

inline std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// The table in path; a file that cannot be opened or holds no row is a test
// failure.
inline CsvTable ReadCsvTable(const std::string& path) {
  CsvTable table;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (table.columns.empty()) {
      table.columns = SplitCsvLine(line);
      continue;
    }
    table.rows.push_back(SplitCsvLine(line));
  }
  EXPECT_FALSE(table.rows.empty()) << path;
  return table;
}

}  // namespace astrotab
