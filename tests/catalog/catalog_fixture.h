#pragma once
// Writes catalog files for the tests, byte by byte: 68-byte records, the
// header (count text, identification) and star records whose numbers are
// little-endian IEEE 754 values. Written separately from the program's own
// record code so that a byte-order or offset fault there shows.

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace astrotab {

namespace fixture {

struct Star {
  std::string designation;  // cut or padded to 8 bytes
  std::string properName;
  std::string dmNumber;
  double ra = 0;
  double dec = 0;
  double pmRa = 0;
  double pmDec = 0;
  float parallax = 0;
  float radialVelocity = 0;
  float magnitude = 0;
};

inline std::string Field(std::string_view text, size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

inline std::string LittleEndian(uint64_t bits, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((bits >> (8 * k)) & 0xFF);
  return out;
}

inline std::string HeaderRecord(std::string_view countText, std::string_view identification) {
  return Field(countText, 8) + Field(identification, 60);
}

inline std::string StarRecordBytes(const Star& star) {
  return Field(star.designation, 8) + Field(star.properName, 8) + Field(star.dmNumber, 8) +
         LittleEndian(std::bit_cast<uint64_t>(star.ra), 8) + LittleEndian(std::bit_cast<uint64_t>(star.dec), 8) +
         LittleEndian(std::bit_cast<uint64_t>(star.pmRa), 8) + LittleEndian(std::bit_cast<uint64_t>(star.pmDec), 8) +
         LittleEndian(std::bit_cast<uint32_t>(star.parallax), 4) +
         LittleEndian(std::bit_cast<uint32_t>(star.radialVelocity), 4) +
         LittleEndian(std::bit_cast<uint32_t>(star.magnitude), 4);
}

// Star n of the numbered fixture catalogs: names "S0450", "N0450" and a DM
// "+01 0450", ra n/100 hours, dec n/10 - 30 degrees.
inline Star NumberedStar(int n) {
  const std::string digits = std::to_string(10000 + n).substr(1);
  return {"S" + digits, "N" + digits, "+01 " + digits, n / 100.0, n / 10.0 - 30.0, 0.5, -1.5, 0.01f, 5.0f, 4.5f};
}

// A header with countText and `records` numbered stars.
inline std::string NumberedCatalog(std::string_view countText, int records) {
  std::string bytes = HeaderRecord(countText, "TEST CATALOG OF NUMBERED STARS");
  for (int n = 1; n <= records; ++n) bytes += StarRecordBytes(NumberedStar(n));
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fixture

}  // namespace astrotab
