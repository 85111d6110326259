// The name lookup on a catalog page made of the fuzz bytes (a page of up to
// 200 stars with any name bytes, so no paging) and a typed line of any
// bytes, turned into a name as the object question does.
// Properties: the typed name has at most 8 non-blank characters; MatchLength
// never exceeds them; the result is "not found" with blanks, a body with its
// table entry, or a star of a filled slot with one of that slot's names
// (its designation for a catalog number); and it is the first match of the
// order the lookup promises (a number before names, bodies before stars, the
// lowest slot and its first name first).

#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "catalog/star_catalog.h"
#include "catalog/catalog_file.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

bool StarNameMatches(const Name8& typed, int16_t n, const Name8& name) {
  const int16_t m = MatchLength(typed, name);
  return m == n || (m >= 6 && n >= 7 && m == CountNonBlank(name));
}

// The object the promised order selects, found the slow way.
ObjectDescriptor FirstMatch(const StarCatalog& starCatalog, const Name8& typed) {
  ObjectDescriptor found;
  const int16_t n = CountNonBlank(typed);
  if (n == 0) return found;
  const int number = ParseCatalogNumber(typed);
  if (number >= starCatalog.firstNumber && number <= starCatalog.lastNumber) {
    const int slot = number - starCatalog.pageFirst + 1;
    if (slot >= 1 && slot <= starCatalog.FilledSlots()) {
      found.objectCode = static_cast<int16_t>(-slot);
      found.objectName = starCatalog.designation[static_cast<size_t>(slot - 1)];
      return found;
    }
  }
  for (const SolarSystemName& body : SolarSystemNames) {
    if (MatchLength(typed, body.entry) == n) return ObjectDescriptor{body.bodyNumber, body.entry};
  }
  for (int slot = 1; slot <= starCatalog.FilledSlots(); ++slot) {
    const auto i = static_cast<size_t>(slot - 1);
    for (const Name8& name : {starCatalog.designation[i], starCatalog.properName[i], starCatalog.dmNumber[i]}) {
      if (StarNameMatches(typed, n, name)) return ObjectDescriptor{static_cast<int16_t>(-slot), name};
    }
  }
  return found;
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const auto typedLength = static_cast<size_t>(bytes.Take<uint8_t>() % 32);
  const std::string typedLine = bytes.Text(typedLength);
  const int stars = 1 + bytes.Take<uint8_t>() % kCatalogPageSize;

  CatalogInMemory catalog;
  StarCatalog& starCatalog = catalog.page;
  for (int slot = 1; slot <= stars && bytes.Left() > 0; ++slot) {
    StarRecord star{};
    star.designation = ToName8(bytes.Text(8));
    star.properName = ToName8(bytes.Text(8));
    star.dmNumber = ToName8(bytes.Text(8));
    starCatalog.Store(slot, star);
  }
  starCatalog.firstNumber = 1;
  starCatalog.lastNumber = static_cast<int16_t>(stars);
  starCatalog.pageFirst = 1;
  starCatalog.pageLast = static_cast<int16_t>(stars);

  const Name8 typed = TypedName(typedLine);
  const int16_t n = CountNonBlank(typed);
  fuzz::Require(n >= 0 && n <= 8, "a name has at most eight characters");
  for (const SolarSystemName& body : SolarSystemNames) {
    const int16_t m = MatchLength(typed, body.entry);
    fuzz::Require(m >= 0 && m <= n, "MatchLength counts only typed characters");
  }

  ObjectDescriptor object;
  LookupObject(catalog, typed, object);
  const ObjectDescriptor expected = FirstMatch(starCatalog, typed);
  fuzz::Require(object.objectCode == expected.objectCode && object.objectName == expected.objectName,
                "the lookup selects the first match of the promised order");
  if (object.objectCode == kObjectNotFound) {
    fuzz::Require(object.objectName == kBlankName8, "not found has a blank name");
  } else if (object.objectCode >= 0) {
    fuzz::Require(object.objectCode <= 10, "a body number is 0 to 10");
  } else {
    fuzz::Require(-object.objectCode <= starCatalog.FilledSlots(), "a star is in a filled slot");
  }
  return 0;
}
