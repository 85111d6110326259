// The catalog file reader on any bytes written to a file: Change Catalog
// (header, first page, listing), then name and number lookups that page
// through the rest.
// Properties: the screen is clean UTF-8 text; a header is accepted exactly
// when its count is at least 1 and its identification is not blank; the
// page numbers stay consistent (at most 200 filled slots, never beyond the
// last catalog number); a lookup reports at most one record error; a
// catalog number of a record the file holds is found with that record's
// designation whenever the header promises no more records than there are.

#include <fstream>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/catalog_record.h"
#include "menu/change_catalog.h"
#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "catalog/star_catalog.h"
#include "fuzz_support.h"
#include "menu/session.h"

namespace astrotab {

namespace {

constexpr char kFileName[] = "f.cat";

void RequirePageConsistent(const StarCatalog& c) {
  fuzz::Require(c.pageFirst >= 1 && c.pageLast >= c.pageFirst - 1, "the page starts at a catalog number");
  fuzz::Require(c.pageLast - c.pageFirst + 1 <= kCatalogPageSize, "a page holds at most 200 stars");
  fuzz::Require(c.pageLast <= c.lastNumber, "the page ends within the catalog");
}

bool HeaderIsValid(const std::string& bytes, int16_t& count) {
  if (bytes.size() < static_cast<size_t>(kCatalogRecordLength)) return false;
  count = ParseCatalogNumber(ToName8(bytes.substr(0, 8)));
  return count >= 1 && bytes.substr(8, 60).find_first_not_of(' ') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder();
  return 0;
}

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream file(kFileName, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  Session session;

  int16_t count = 0;
  const bool valid = HeaderIsValid(bytes, count);
  const int recordsInFile = static_cast<int>(size / kCatalogRecordLength) - 1;
  {
    fuzz::MemoryConsole console(std::string(kFileName) + "\nY\n\n");
    ChangeCatalog(session);
    const std::string screen = console.Screen();
    fuzz::Require(fuzz::IsCleanScreenText(screen), "the screen gets clean UTF-8");
    fuzz::Require(fuzz::CountLinesStartingWith(screen, "Successfully opened catalog file: f.cat") == 1, "a regular file opens");
    fuzz::Require((fuzz::CountLinesStartingWith(screen, "     Error in header record in catalog file: f.cat") == 0) == valid, "the header rule");
  }
  if (!valid) {
    fuzz::Require(session.catalog.page.catalogNumber == 1 && session.catalog.page.lastNumber == 200, "a bad header loads nothing");
    return 0;
  }
  fuzz::Require(session.catalog.page.lastNumber == count, "the catalog has the header's count");
  RequirePageConsistent(session.catalog.page);

  const bool complete = count <= recordsInFile;
  for (const int number : {1, 150, 201, 450, int{count}}) {
    ObjectDescriptor object;
    fuzz::MemoryConsole console("");
    LookupAndReport(session, ToName8(std::to_string(number)), object);
    const std::string screen = console.Screen();
    fuzz::Require(fuzz::CountLinesStartingWith(screen, "    Error at record ") <= 1, "one record error per lookup at most");
    RequirePageConsistent(session.catalog.page);
    if (complete && number <= count) {
      fuzz::Require(object.objectCode < 0, "a number the file holds is found");
      const auto at = static_cast<size_t>(number) * kCatalogRecordLength;
      fuzz::Require(object.objectName == ToName8(bytes.substr(at, 8)), "with its record's designation");
    }
  }
  for (const char* typed : {"NOSUCH", "?", "S0003", "A"}) {
    ObjectDescriptor object;
    fuzz::MemoryConsole console("");
    LookupAndReport(session, ToName8(typed), object);
    const std::string screen = console.Screen();
    fuzz::Require(fuzz::CountLinesStartingWith(screen, "    Error at record ") <= 1, "one record error per lookup at most");
    fuzz::Require(object.objectCode == kObjectNotFound || (object.objectCode >= -session.catalog.page.FilledSlots() &&
                                                           object.objectCode <= 10),
                  "a lookup gives a body, a filled slot or nothing");
    RequirePageConsistent(session.catalog.page);
  }
  return 0;
}
