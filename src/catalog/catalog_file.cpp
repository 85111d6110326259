#include "catalog/catalog_file.h"

#include "catalog/object_lookup.h"
#include "format/regular_file.h"

namespace astrotab {

namespace {

// Reads up to count records that follow catalog number afterNumber into
// slots 1, 2, ... of the page. Returns the number read; a record that cannot
// be read stops the reading and is noted.
int ReadPage(CatalogInMemory& catalog, int32_t afterNumber, int count, CatalogReadErrors& errors) {
  for (int k = 1; k <= count; ++k) {
    const int32_t recordNumber = afterNumber + k + 1;
    CatalogRecordBytes bytes{};
    if (ReadCatalogRecord(catalog.file.get(), recordNumber, bytes) != 0) {
      errors.Note(recordNumber);
      return k - 1;
    }
    catalog.page.Store(k, DecodeStarRecord(bytes));
  }
  return count;
}

}  // namespace

CatalogFileHandle OpenCatalogFile(const std::string& path) {
  return CatalogFileHandle(OpenRegularFile(path, FileAccess::kRead));
}

int16_t ReadCatalogRecord(std::FILE* file, int32_t recordNumber, CatalogRecordBytes& bytes) {
  if (file == nullptr || recordNumber < 1) return 1;
  // At most 32767 + 201 records are ever asked for: the offset fits a long.
  const long offset = static_cast<long>(recordNumber - 1) * kCatalogRecordLength;
  if (std::fseek(file, offset, SEEK_SET) != 0) return 1;
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::clearerr(file);
    return 1;
  }
  return 0;
}

CatalogHeader ReadCatalogHeader(std::FILE* file) {
  CatalogHeader header;
  CatalogRecordBytes bytes{};
  if (ReadCatalogRecord(file, 1, bytes) != 0) return header;
  header.count = ParseCatalogNumber(HeaderCountText(bytes));
  header.identification = HeaderIdentification(bytes);
  bool blank = true;
  for (const char c : header.identification) blank = blank && c == ' ';
  header.usable = header.count >= 1 && !blank;
  return header;
}

CatalogPageLoad LoadFirstCatalogPage(CatalogInMemory& catalog, CatalogFileHandle file, int16_t catalogNumber,
                                     int16_t count) {
  StarCatalog& page = catalog.page;
  page.catalogNumber = catalogNumber;
  catalog.file = std::move(file);
  CatalogPageLoad load;
  const int toRead = count < kCatalogPageSize ? count : kCatalogPageSize;
  for (int k = 1; k <= toRead; ++k) {
    CatalogRecordBytes bytes{};
    if (ReadCatalogRecord(catalog.file.get(), k + 1, bytes) != 0) {
      load.failedRecord = k + 1;
      break;
    }
    page.Store(k, DecodeStarRecord(bytes));
    load.read = k;
  }
  page.firstNumber = 1;
  page.lastNumber = count;
  page.pageFirst = 1;
  // read <= 200.
  page.pageLast = static_cast<int16_t>(load.read);
  return load;
}

int16_t LoadNextCatalogPage(CatalogInMemory& inMemory, CatalogReadErrors& errors) {
  StarCatalog& catalog = inMemory.page;
  // 16-bit numbers, 32-bit arithmetic: no difference here can overflow.
  const int32_t records = int32_t{catalog.lastNumber} - int32_t{catalog.firstNumber} + 1;
  if (records <= kCatalogPageSize) return 0;  // the whole catalog is in memory

  int32_t afterNumber = catalog.pageLast;
  int32_t count = int32_t{catalog.lastNumber} - afterNumber;
  if (count > kCatalogPageSize) count = kCatalogPageSize;
  if (count <= 0) {  // past the last record: start again at the beginning
    count = kCatalogPageSize;
    afterNumber = 0;
  }
  int read = ReadPage(inMemory, afterNumber, count, errors);
  bool failed = read < count;
  if (read == 0 && afterNumber > 0) {
    // Nothing after the page could be read: the file ends there, so the next
    // page is the first one of the catalog.
    afterNumber = 0;
    count = kCatalogPageSize;
    read = ReadPage(inMemory, afterNumber, count, errors);
    failed = failed || read < count;
  }
  // afterNumber + read <= lastNumber or <= 200: both fit 16 bits.
  catalog.pageFirst = static_cast<int16_t>(afterNumber + 1);
  catalog.pageLast = static_cast<int16_t>(afterNumber + read);
  return failed ? 1 : 0;
}

}  // namespace astrotab
