#include "ephemeris/edition_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

namespace astrotab {

namespace {

constexpr std::array<unsigned char, 8> kMagic = {'A', 'S', 'T', 'E', 'D', 'I', 'T', 0x1A};
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

// Field offsets (the layout in edition_file.h).
constexpr std::size_t kVersionOffset = 8;
constexpr std::size_t kYearOffset = 12;
constexpr std::size_t kSourceOffset = 16;
constexpr std::size_t kSourceSize = 16;
constexpr std::size_t kWindowOffset = 32;
constexpr std::size_t kDeltaTOffset = 64;
constexpr std::size_t kUncertaintyOffset = 72;
constexpr std::size_t kKindOffset = 80;
constexpr std::size_t kTableCountOffset = 84;
constexpr std::size_t kShapesOffset = 88;
constexpr std::size_t kShapeSize = 8;
constexpr std::size_t kChecksumOffset = kEditionFileSize - 8;

// Bounds no real edition comes near: Delta T was 33 s in 1961 and is
// extrapolated to about 75 s in 2059.
constexpr double kLargestDeltaT = 200.0;             // seconds
constexpr double kLargestDeltaTUncertainty = 100.0;  // seconds

// Where neighbouring series of the Earth and the Moon must meet (AU): the fits
// differ from the ephemeris by a few 1e-10 AU.
constexpr double kBoundaryTolerance = 1e-8;

// What every table of a real edition keeps: the distance from the
// barycentre (from the Earth for the Moon) in AU and the speed in AU a day;
// for the Earth's velocity table its speed and its acceleration (AU a day
// squared). The ranges of DE405 over the editions 1961 to 2059 (the Sun
// passes within 0.0003 AU of the barycentre) with a few per cent to spare:
// wide for any real table, narrow for a table of other numbers.
struct TableBounds {
  double nearest, farthest;
  double slowest, fastest;
};
constexpr std::array<TableBounds, kEditionTableCount> kTableBounds = {{
    {0.0, 0.011, 0.0, 1.2e-5},           // Sun
    {0.29, 0.49, 0.021, 0.036},          // Mercury
    {0.70, 0.75, 0.0195, 0.0210},        // Venus
    {0.95, 1.05, 0.0165, 0.0180},        // Earth
    {0.0165, 0.0180, 2.7e-4, 3.2e-4},    // Earth's velocity
    {1.35, 1.70, 0.0122, 0.0158},        // Mars
    {4.90, 5.50, 0.0070, 0.0081},        // Jupiter
    {8.95, 10.12, 0.0051, 0.0060},       // Saturn
    {18.2, 20.2, 0.0036, 0.0042},        // Uranus
    {29.7, 30.45, 0.0030, 0.0033},       // Neptune
    {29.5, 49.5, 0.0021, 0.0037},        // Pluto
    {0.0023, 0.0028, 0.00053, 0.00067},  // Moon
}};

uint64_t ReadU64(std::span<const unsigned char> b, std::size_t at) {
  uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
  return v;
}
uint32_t ReadU32(std::span<const unsigned char> b, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}
int32_t ReadI32(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<int32_t>(ReadU32(b, at));  // two's complement (C++20)
}
int16_t ReadI16(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}
double ReadDouble(std::span<const unsigned char> b, std::size_t at) {
  const uint64_t bits = ReadU64(b, at);
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

bool SourceIsKnown(std::span<const unsigned char> b, std::array<char, 8>& source) {
  // "DE200" or "DE405", then NULs to the end of the field.
  static constexpr std::array<const char*, 2> kSources = {"DE200", "DE405"};
  for (const char* name : kSources) {
    const std::size_t length = std::strlen(name);
    bool same = std::memcmp(b.data() + kSourceOffset, name, length) == 0;
    for (std::size_t i = length; same && i < kSourceSize; ++i) same = b[kSourceOffset + i] == 0;
    if (same) {
      source.fill('\0');
      std::memcpy(source.data(), name, length);
      return true;
    }
  }
  return false;
}

bool HeaderIsConsistent(std::span<const unsigned char> b, Edition& e) {
  const int32_t year = ReadI32(b, kYearOffset);
  if (year < kFirstEditionYear || year > kLastEditionYear) return false;
  e.year = static_cast<int16_t>(year);
  if (!SourceIsKnown(b, e.source)) return false;
  const EphemerisWindow expected = EditionWindow(e.year);
  e.window = {ReadDouble(b, kWindowOffset), ReadDouble(b, kWindowOffset + 8), ReadDouble(b, kWindowOffset + 16),
              ReadDouble(b, kWindowOffset + 24)};
  if (e.window.last != expected.last || e.window.first != expected.first || e.window.middle != expected.middle ||
      e.window.half != expected.half) {
    return false;
  }
  e.deltaT = ReadDouble(b, kDeltaTOffset);
  e.deltaTUncertainty = ReadDouble(b, kUncertaintyOffset);
  if (!(e.deltaT >= 0.0 && e.deltaT <= kLargestDeltaT)) return false;
  if (!(e.deltaTUncertainty >= 0.0 && e.deltaTUncertainty <= kLargestDeltaTUncertainty)) return false;
  const int32_t kind = ReadI32(b, kKindOffset);
  if (kind != static_cast<int32_t>(DeltaTKind::kObserved) && kind != static_cast<int32_t>(DeltaTKind::kExtrapolated)) {
    return false;
  }
  e.deltaTKind = static_cast<DeltaTKind>(kind);
  if (ReadU32(b, kTableCountOffset) != static_cast<uint32_t>(kEditionTableCount)) return false;
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    const std::size_t at = kShapesOffset + i * kShapeSize;
    const EditionTableShape& shape = kEditionTableShapes[i];
    if (ReadI16(b, at) != shape.fullCount || ReadI16(b, at + 2) != shape.reducedCount ||
        ReadI16(b, at + 4) != shape.subIntervals || ReadI16(b, at + 6) != 0) {
      return false;
    }
  }
  return true;
}

// Copies the coefficients into storage and points the tables at them; false
// when a value is not finite.
bool ReadCoefficients(std::span<const unsigned char> b, Edition& e,
                      std::span<double, kEditionCoefficientCount> storage) {
  for (std::size_t i = 0; i < storage.size(); ++i) {
    storage[i] = ReadDouble(b, kEditionHeaderSize + i * sizeof(double));
    if (!std::isfinite(storage[i])) return false;
  }
  std::size_t next = 0;
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    const EditionTableShape& shape = kEditionTableShapes[i];
    e.tables[i] = {storage.data() + next, shape.fullCount, shape.reducedCount};
    next += static_cast<std::size_t>(3 * shape.subIntervals * shape.fullCount);
  }
  return true;
}

// One component's series at t = -1 or +1: c1/2 + sum of +-c(j).
double SeriesAtEnd(const double* c, int count, bool atStart) {
  double sum = c[0] / 2.0;
  for (int j = 1; j < count; ++j) sum += (atStart && j % 2 == 1) ? -c[j] : c[j];
  return sum;
}

// Position of series k of a five-sub-interval table at its start or end.
std::array<double, 3> SubIntervalEnd(const EditionTable& table, int k, bool atStart) {
  const int n = table.fullCount;
  const int block = 5 * n;
  std::array<double, 3> p{};
  for (int axis = 0; axis < 3; ++axis)
    p[static_cast<std::size_t>(axis)] = SeriesAtEnd(table.coefficients + axis * block + k * n, n, atStart);
  return p;
}

double Length(const std::array<double, 3>& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

bool SeriesMeet(const Edition& e) {
  for (const int index : {static_cast<int>(kEarthTableIndex), static_cast<int>(kMoonTableIndex)}) {
    const EditionTable& table = e.tables[static_cast<std::size_t>(index)];
    for (int k = 0; k + 1 < 5; ++k) {
      const auto end = SubIntervalEnd(table, k, false);
      const auto next = SubIntervalEnd(table, k + 1, true);
      for (std::size_t axis = 0; axis < 3; ++axis) {
        if (!(std::fabs(next[axis] - end[axis]) <= kBoundaryTolerance)) return false;
      }
    }
  }
  return true;
}

// f(t) = c1/2 + c2 T1(t) + ... + c(count) T(count-1)(t) and its slope df/dt,
// by the recurrences of T_j and U_j (T_j' = j U_(j-1)).
void SeriesValueAndSlope(const double* c, int count, double t, double& value, double& slope) {
  double tBefore = 1.0, tNow = t;        // T_(j-2), T_(j-1)
  double uBefore = 1.0, uNow = 2.0 * t;  // U_(j-2), U_(j-1)
  value = c[0] / 2.0 + c[1] * t;
  slope = c[1];
  for (int j = 2; j < count; ++j) {
    const double tNext = 2.0 * t * tNow - tBefore;
    value += c[j] * tNext;
    slope += c[j] * j * uNow;
    const double uNext = 2.0 * t * uNow - uBefore;
    tBefore = tNow;
    tNow = tNext;
    uBefore = uNow;
    uNow = uNext;
  }
}

// Whether one series, cut to `count` terms, keeps the bounds at the 2N + 1
// extrema of T_2N (N the full count): a polynomial of degree below N is
// nowhere more than sqrt(2) times its largest value there, so no value
// between the points runs away either.
bool SeriesKeepsBounds(const EditionTable& table, int block, int k, int count, double halfDays,
                       const TableBounds& bounds) {
  const int n = table.fullCount;
  const int points = 2 * n;
  for (int i = 0; i <= points; ++i) {
    const double t = std::cos(std::numbers::pi * i / points);
    std::array<double, 3> value{}, slope{};
    for (int axis = 0; axis < 3; ++axis) {
      const auto a = static_cast<std::size_t>(axis);
      SeriesValueAndSlope(table.coefficients + axis * block + k * n, count, t, value[a], slope[a]);
    }
    const double distance = Length(value);
    const double speed = Length(slope) / halfDays;
    if (!(distance >= bounds.nearest && distance <= bounds.farthest)) return false;
    if (!(speed >= bounds.slowest && speed <= bounds.fastest)) return false;
  }
  return true;
}

// Every series of every table, full and reduced, within its body's bounds.
bool TablesKeepBounds(const Edition& e) {
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    const EditionTableShape& shape = kEditionTableShapes[i];
    const EditionTable& table = e.tables[i];
    const int block = shape.subIntervals * shape.fullCount;
    const double halfDays = e.window.half / shape.subIntervals;
    for (int k = 0; k < shape.subIntervals; ++k) {
      for (const int count : {static_cast<int>(shape.fullCount), static_cast<int>(shape.reducedCount)}) {
        if (!SeriesKeepsBounds(table, block, k, count, halfDays, kTableBounds[i])) return false;
      }
    }
  }
  return true;
}

}  // namespace

std::string_view EditionFileStatusText(EditionFileStatus status) {
  switch (status) {
    case EditionFileStatus::kDone:
      return "read";
    case EditionFileStatus::kCannotOpen:
      return "cannot be opened";
    case EditionFileStatus::kNotRegular:
      return "is not a regular file";
    case EditionFileStatus::kWrongSize:
      return "has the wrong size (truncated or too long)";
    case EditionFileStatus::kNotAnEdition:
      return "is not an edition file";
    case EditionFileStatus::kUnknownVersion:
      return "has a format version this program does not read";
    case EditionFileStatus::kDamaged:
      return "is damaged: its checksum does not match";
    case EditionFileStatus::kInconsistent:
      return "is inconsistent: its year, window, ephemeris, Delta T, table counts or values are impossible";
    case EditionFileStatus::kWrongYear:
      return "holds the edition of another year";
    case EditionFileStatus::kOutOfBounds:
      return "is inconsistent: a table gives distances or speeds its body never has";
    case EditionFileStatus::kDiscontinuous:
      return "is inconsistent: its Earth or Moon series do not meet";
  }
  return "cannot be read";
}

uint64_t EditionChecksum(std::span<const unsigned char> bytes) {
  uint64_t hash = kFnvOffset;
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= kFnvPrime;  // unsigned: wraps modulo 2^64
  }
  return hash;
}

EditionFileStatus ParseEditionFile(std::span<const unsigned char> bytes, int16_t expectedYear, Edition& edition,
                                   std::span<double, kEditionCoefficientCount> storage) {
  if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    return EditionFileStatus::kNotAnEdition;
  }
  if (bytes.size() >= kVersionOffset + 4 && ReadU32(bytes, kVersionOffset) != kEditionFormatVersion) {
    return EditionFileStatus::kUnknownVersion;
  }
  if (bytes.size() != kEditionFileSize) return EditionFileStatus::kWrongSize;
  if (EditionChecksum(bytes.first(kChecksumOffset)) != ReadU64(bytes, kChecksumOffset)) {
    return EditionFileStatus::kDamaged;
  }
  Edition candidate;
  if (!HeaderIsConsistent(bytes, candidate) || !ReadCoefficients(bytes, candidate, storage)) {
    return EditionFileStatus::kInconsistent;
  }
  if (expectedYear != kAnyEditionYear && candidate.year != expectedYear) return EditionFileStatus::kWrongYear;
  if (!TablesKeepBounds(candidate)) return EditionFileStatus::kOutOfBounds;
  if (!SeriesMeet(candidate)) return EditionFileStatus::kDiscontinuous;
  edition = candidate;
  return EditionFileStatus::kDone;
}

EditionFileStatus ReadEditionFile(const char* path, int16_t expectedYear, Edition& edition,
                                  std::span<double, kEditionCoefficientCount> storage) {
  // Without blocking: a FIFO named by mistake must not hang the start.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return EditionFileStatus::kCannotOpen;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return EditionFileStatus::kNotRegular;
  }
  // One byte more than an edition holds, to tell a longer file.
  std::array<unsigned char, kEditionFileSize + 1> buffer;
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return ParseEditionFile(std::span<const unsigned char>(buffer.data(), filled), expectedYear, edition, storage);
}

LoadedEdition LoadEditionFile(const char* path, int16_t expectedYear) {
  // The edition and its coefficients in one block that the shared pointer owns.
  struct Owned {
    Edition edition;
    std::array<double, kEditionCoefficientCount> coefficients;
  };
  auto owned = std::make_shared<Owned>();
  LoadedEdition loaded;
  loaded.status = ReadEditionFile(path, expectedYear, owned->edition, owned->coefficients);
  if (loaded.status == EditionFileStatus::kDone) loaded.edition = std::shared_ptr<const Edition>(owned, &owned->edition);
  return loaded;
}

}  // namespace astrotab
