#pragma once
// Catalog files read by record number, and the catalog in memory: a page and
// the catalog file it came from, which stays open (the lookup pages through
// it).

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "catalog/catalog_record.h"
#include "catalog/object_descriptor.h"
#include "catalog/star_catalog.h"

namespace astrotab {

struct CatalogFileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using CatalogFileHandle = std::unique_ptr<std::FILE, CatalogFileCloser>;

// Opens path (its bytes as typed) for reading by record number, without
// waiting. Empty when the file cannot be opened or is not a regular file (a
// FIFO, a device, a directory).
CatalogFileHandle OpenCatalogFile(const std::string& path);

// Reads record recordNumber (1 is the header) of file into bytes.
// Returns 0 done; 1 when there is no file, the number is below 1 or the file
// ends before the end of the record (bytes then unspecified).
int16_t ReadCatalogRecord(std::FILE* file, int32_t recordNumber, CatalogRecordBytes& bytes);

// The catalog in memory: at first the built-in catalog 1 (no file); Change
// Catalog replaces the page and the file together.
struct CatalogInMemory {
  StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
  CatalogFileHandle file;
  NavigationListMemo navigationList;
};

// The header record of a catalog file: the number of data records it
// announces (the first 8 bytes, read as a catalog number is read) and the
// identification.
struct CatalogHeader {
  bool usable = false;  // read, a count of 1 or more, an identification not all blanks
  int16_t count = 0;
  CatalogIdentification identification{};
};
CatalogHeader ReadCatalogHeader(std::FILE* file);

// What reading the first page of a catalog file gave.
struct CatalogPageLoad {
  int read = 0;               // records read into the page
  int32_t failedRecord = 0;   // the record number that could not be read, 0 when none
};

// Makes the file the catalog in memory: catalog number catalogNumber (1 ..
// 10 as chosen, 99 for a file named), `count` data records, the first page
// (up to 200 of them) read; a record that cannot be read ends the page (when
// not even the first one can be, the page is empty: no slot then claims a
// star of the new catalog).
CatalogPageLoad LoadFirstCatalogPage(CatalogInMemory& catalog, CatalogFileHandle file, int16_t catalogNumber,
                                     int16_t count);

// The records of the open catalog file that could not be read while pages
// were loaded, oldest first, for the command that asked to report.
struct CatalogReadErrors {
  static constexpr int16_t kCapacity = 2;
  std::array<int32_t, kCapacity> records{};
  int16_t count = 0;

  // A record is noted once: paging that starts again at the beginning of a
  // short file fails at the same record a second time.
  void Note(int32_t record) {
    for (int16_t k = 0; k < count; ++k)
      if (records[static_cast<size_t>(k)] == record) return;
    if (count < kCapacity) records[static_cast<size_t>(count++)] = record;
  }
};

// Replaces the page by the next up to 200 records of the catalog's file, starting again at its beginning after its last record; does
// nothing when the whole catalog fits one page. A record that cannot be read
// ends the page and is noted in errors (a page of which not even the first
// record can be read is read again from the beginning of the catalog, so
// that paging never sticks at the unreadable end of a file).
// Returns 0 when every record asked for was read, 1 when one was not.
int16_t LoadNextCatalogPage(CatalogInMemory& catalog, CatalogReadErrors& errors);

}  // namespace astrotab
