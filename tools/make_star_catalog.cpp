// Writes the catalog file "STAR1.CAT" of catalog 1 from the built-in stars:
// a header record (count 200 and the identification) and the 200 data
// records in slot order, 68 bytes each, little-endian.
//   Usage: make_star_catalog OUTPUT-PATH

#include <cstdio>

#include "catalog/catalog_record.h"
#include "catalog/star_catalog.h"

namespace astrotab {

namespace {

constexpr const char* kCountText = "     200";
constexpr const char* kIdentification = "Astrotabulator catalog 1: 200 bright stars, FK5 J2000.0";

bool WriteRecord(std::FILE* file, const CatalogRecordBytes& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_star_catalog OUTPUT-PATH\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bool written = WriteRecord(file, EncodeCatalogHeader(kCountText, kIdentification));
  for (const StarRecord& star : kBuiltInStars) written = written && WriteRecord(file, EncodeStarRecord(star));
  written = (std::fclose(file) == 0) && written;
  if (!written) {
    std::fprintf(stderr, "make_star_catalog: cannot write %s\n", argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
