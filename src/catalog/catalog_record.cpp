#include "catalog/catalog_record.h"

#include <bit>
#include <cstdint>

namespace astrotab {

namespace {

// Byte offsets of the fields within a record.
constexpr size_t kDesignationAt = 0;
constexpr size_t kProperNameAt = 8;
constexpr size_t kDmNumberAt = 16;
constexpr size_t kRaAt = 24;
constexpr size_t kDecAt = 32;
constexpr size_t kPmRaAt = 40;
constexpr size_t kPmDecAt = 48;
constexpr size_t kParallaxAt = 56;
constexpr size_t kRadialVelocityAt = 60;
constexpr size_t kMagnitudeAt = 64;
constexpr size_t kIdentificationAt = 8;

// Unsigned little-endian integer of `width` bytes at `at` (least significant first).
uint64_t ReadLittleEndian(const CatalogRecordBytes& bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t k = width; k > 0; --k) value = (value << 8) | bytes[at + k - 1];
  return value;
}

void WriteLittleEndian(CatalogRecordBytes& bytes, size_t at, size_t width, uint64_t value) {
  for (size_t k = 0; k < width; ++k) {
    bytes[at + k] = static_cast<unsigned char>(value & 0xFFu);
    value >>= 8;
  }
}

double ReadDouble(const CatalogRecordBytes& bytes, size_t at) { return std::bit_cast<double>(ReadLittleEndian(bytes, at, 8)); }

float ReadSingle(const CatalogRecordBytes& bytes, size_t at) {
  return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(bytes, at, 4)));
}

Name8 ReadName(const CatalogRecordBytes& bytes, size_t at) {
  Name8 name{};
  for (size_t k = 0; k < name.size(); ++k) name[k] = static_cast<char>(bytes[at + k]);
  return name;
}

void WriteText(CatalogRecordBytes& bytes, size_t at, size_t width, std::string_view text) {
  for (size_t k = 0; k < width; ++k) bytes[at + k] = static_cast<unsigned char>(k < text.size() ? text[k] : ' ');
}

}  // namespace

StarRecord DecodeStarRecord(const CatalogRecordBytes& bytes) {
  return {ReadName(bytes, kDesignationAt),   ReadName(bytes, kProperNameAt),
          ReadName(bytes, kDmNumberAt),      ReadDouble(bytes, kRaAt),
          ReadDouble(bytes, kDecAt),         ReadDouble(bytes, kPmRaAt),
          ReadDouble(bytes, kPmDecAt),       ReadSingle(bytes, kParallaxAt),
          ReadSingle(bytes, kRadialVelocityAt), ReadSingle(bytes, kMagnitudeAt)};
}

CatalogRecordBytes EncodeStarRecord(const StarRecord& star) {
  CatalogRecordBytes bytes{};
  WriteText(bytes, kDesignationAt, 8, std::string_view(star.designation.data(), star.designation.size()));
  WriteText(bytes, kProperNameAt, 8, std::string_view(star.properName.data(), star.properName.size()));
  WriteText(bytes, kDmNumberAt, 8, std::string_view(star.dmNumber.data(), star.dmNumber.size()));
  WriteLittleEndian(bytes, kRaAt, 8, std::bit_cast<uint64_t>(star.ra));
  WriteLittleEndian(bytes, kDecAt, 8, std::bit_cast<uint64_t>(star.dec));
  WriteLittleEndian(bytes, kPmRaAt, 8, std::bit_cast<uint64_t>(star.pmRa));
  WriteLittleEndian(bytes, kPmDecAt, 8, std::bit_cast<uint64_t>(star.pmDec));
  WriteLittleEndian(bytes, kParallaxAt, 4, std::bit_cast<uint32_t>(star.parallax));
  WriteLittleEndian(bytes, kRadialVelocityAt, 4, std::bit_cast<uint32_t>(star.radialVelocity));
  WriteLittleEndian(bytes, kMagnitudeAt, 4, std::bit_cast<uint32_t>(star.magnitude));
  return bytes;
}

Name8 HeaderCountText(const CatalogRecordBytes& bytes) { return ReadName(bytes, 0); }

CatalogIdentification HeaderIdentification(const CatalogRecordBytes& bytes) {
  CatalogIdentification identification{};
  for (size_t k = 0; k < identification.size(); ++k)
    identification[k] = static_cast<char>(bytes[kIdentificationAt + k]);
  return identification;
}

CatalogRecordBytes EncodeCatalogHeader(std::string_view countText, std::string_view identification) {
  CatalogRecordBytes bytes{};
  WriteText(bytes, 0, 8, countText);
  WriteText(bytes, kIdentificationAt, kCatalogIdentificationLength, identification);
  return bytes;
}

}  // namespace astrotab
