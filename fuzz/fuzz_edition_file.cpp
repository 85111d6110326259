// ParseEditionFile on any bytes; an input of the size of an edition file gets
// its hash made anew first, as a careful forger would, so that the checks
// behind the hash are reached.
// Properties: an edition read is of its own year (and refused as any other
// year's), its window is the year's, its Delta T is bounded, and every series
// of every table, full and reduced, stays finite and within 150 AU of its
// origin across its span: no forged coefficient runs away.

#include <array>
#include <cmath>
#include <vector>

#include "astrotab/edition.h"
#include "ephemeris/edition_file.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

// Farther than any body of any edition by a factor of three.
constexpr double kFarthest = 150.0;

double ChebyshevValue(const double* c, int count, double t) {
  double b = c[count - 1], b1 = 0.0, b2 = 0.0;
  for (int j = count - 2; j >= 0; --j) {
    b2 = b1;
    b1 = b;
    b = c[j] + 2.0 * t * b1 - b2;
  }
  return (b - b2) / 2.0;
}

void RequireTablesStayNear(const Edition& edition) {
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    const EditionTableShape& shape = kEditionTableShapes[i];
    const EditionTable& table = edition.tables[i];
    const int block = shape.subIntervals * shape.fullCount;
    for (int k = 0; k < shape.subIntervals; ++k) {
      for (const int count : {static_cast<int>(table.fullCount), static_cast<int>(table.reducedCount)}) {
        for (int step = 0; step <= 40; ++step) {
          const double t = -1.0 + step / 20.0;
          double squares = 0.0;
          for (int axis = 0; axis < 3; ++axis) {
            const double v = ChebyshevValue(table.coefficients + axis * block + k * shape.fullCount, count, t);
            squares += v * v;
          }
          fuzz::Require(std::isfinite(squares) && std::sqrt(squares) < kFarthest, "every series stays near");
        }
      }
    }
  }
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  if (bytes.size() == kEditionFileSize) {
    const uint64_t hash = EditionChecksum(std::span<const unsigned char>(bytes.data(), bytes.size() - 8));
    for (std::size_t i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<unsigned char>(hash >> (8 * i));
  }
  static std::array<double, kEditionCoefficientCount> storage;
  Edition edition;
  const EditionFileStatus status = ParseEditionFile(bytes, kAnyEditionYear, edition, storage);
  if (status != EditionFileStatus::kDone) return 0;
  fuzz::Require(edition.year >= kFirstEditionYear && edition.year <= kLastEditionYear, "the year is an edition's");
  const EphemerisWindow window = EditionWindow(edition.year);
  fuzz::Require(edition.window.first == window.first && edition.window.last == window.last,
                "the window is the year's");
  fuzz::Require(edition.deltaT >= 0.0 && edition.deltaT <= 200.0, "Delta T is bounded");
  RequireTablesStayNear(edition);
  const auto other = static_cast<int16_t>(edition.year == kLastEditionYear ? kFirstEditionYear : edition.year + 1);
  Edition again;
  fuzz::Require(ParseEditionFile(bytes, other, again, storage) == EditionFileStatus::kWrongYear,
                "another year's edition is refused");
  return 0;
}
