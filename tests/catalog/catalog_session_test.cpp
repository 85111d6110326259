// The Change Catalog command (F9) in the real program, run in scripted mode.

#include <gtest/gtest.h>

#include <string>

#include "catalog_fixture.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::FindLine;
using e2e::LineAt;
using e2e::RunSession;
using e2e::SessionOptions;

using e2e::kPauseLine;

TEST(CatalogSession, CatalogOneFromTheShippedFile) {
  SessionOptions options;
  options.withStarCatalog = true;
  const auto session = RunSession(std::string(e2e::kF9) + "1\nN" + std::string(e2e::kF10), options);
  EXPECT_EQ(session.exitStatus, 0);
  const auto lines = session.Lines();
  const int opened = FindLine(lines, "Successfully opened catalog file: STAR1.CAT       ");
  ASSERT_GE(opened, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, opened + 1).rfind("Catalog ID is: ", 0), 0u);
  EXPECT_EQ(FindLine(lines, "Number of data records to be processed is:   200", opened), opened + 2);
  EXPECT_EQ(FindLine(lines, "Data for 200 objects now in memory.", opened), opened + 3);
}

TEST(CatalogSession, MissingFileAndListingWithPause) {
  SessionOptions options;
  std::string bytes = fixture::HeaderRecord("2", "TWO STARS");
  bytes += fixture::StarRecordBytes({"ALP  CMA", "SIRIUS", "-16 1591", 6.7524641667, -16.7161083333, 0, 0, 0, 0, 0});
  bytes += fixture::StarRecordBytes({"ALP  CAR", "CANOPUS", "-52  914", 6.3991997222, -52.6956944444, 0, 0, 0, 0, 0});
  options.files.push_back({"two.cat", bytes});
  const std::string keys = std::string(e2e::kF9) + "RADIO\n" + std::string(e2e::kF9) + "two.cat\nY\n" +
                           std::string(e2e::kF10);
  const auto session = RunSession(keys, options);
  EXPECT_EQ(session.exitStatus, 0);
  const auto lines = session.Lines();
  const int error = FindLine(lines, "     Error opening catalog file: RADIO           ");
  ASSERT_GE(error, 1) << session.screen;
  EXPECT_EQ(LineAt(lines, error - 1), "    " + std::string(60, '*'));
  EXPECT_EQ(LineAt(lines, error + 1), "    " + std::string(60, '*'));
  const int first = FindLine(lines, "    1   ALP  CMA   SIRIUS     -16 1591    6 45 08.8710   -16 42 57.990", error);
  ASSERT_GT(first, error) << session.screen;
  // Canopus: 6h 23m 57.1190s, -52 41' 44.500".
  EXPECT_EQ(LineAt(lines, first + 1),
            "    2   ALP  CAR   CANOPUS    -52  914    6 23 57.1190   -52 41 44.500");
  EXPECT_EQ(LineAt(lines, first + 2), kPauseLine);
}

}  // namespace

}  // namespace astrotab
