#pragma once
// The 68-byte record of a catalog file. Record 1 is the header: bytes 1 to 8
// the number of data records as text, bytes 9 to 68 the catalog
// identification. Every further record is one star: the three 8-character
// names, then ra, dec, pmRa, pmDec as IEEE 754 doubles and parallax,
// radialVelocity, magnitude as IEEE 754 singles, all little-endian.

#include <array>
#include <string_view>

#include "catalog/star_catalog.h"

namespace astrotab {

inline constexpr int kCatalogRecordLength = 68;
inline constexpr int kCatalogIdentificationLength = 60;

using CatalogRecordBytes = std::array<unsigned char, kCatalogRecordLength>;
using CatalogIdentification = std::array<char, kCatalogIdentificationLength>;

// The star of a data record. Any bytes decode: names keep their raw bytes,
// numbers may come out NaN or infinite.
StarRecord DecodeStarRecord(const CatalogRecordBytes& bytes);
CatalogRecordBytes EncodeStarRecord(const StarRecord& star);

// The header's two fields as raw bytes.
Name8 HeaderCountText(const CatalogRecordBytes& bytes);
CatalogIdentification HeaderIdentification(const CatalogRecordBytes& bytes);
// A header record: countText and identification cut or blank-padded to 8 and
// 60 characters.
CatalogRecordBytes EncodeCatalogHeader(std::string_view countText, std::string_view identification);

}  // namespace astrotab
