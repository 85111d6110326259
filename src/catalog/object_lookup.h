#pragma once
// From a typed name to an object: a solar-system body, a star of the catalog
// in memory (by any of its three names or by catalog number), or nothing.

#include <array>
#include <cstdint>

#include "catalog/catalog_file.h"
#include "catalog/object_descriptor.h"
#include "catalog/star_catalog.h"

namespace astrotab {

struct SolarSystemName {
  Name8 entry;
  int16_t bodyNumber;
};

// Searched in this order: the order decides which body an abbreviation
// selects ("M" the Moon, "ME" Mercury, "MA" Mars, "S" the Sun).
inline constexpr std::array<SolarSystemName, 11> SolarSystemNames = {{
    {ToName8("SUN     "), 0},
    {ToName8("MOON    "), 10},
    {ToName8("VENUS   "), 2},
    {ToName8("JUPITER "), 5},
    {ToName8("SATURN  "), 6},
    {ToName8("MERCURY "), 1},
    {ToName8("MARS    "), 4},
    {ToName8("URANUS  "), 7},
    {ToName8("NEPTUNE "), 8},
    {ToName8("PLUTO   "), 9},
    {ToName8("EARTH   "), 3},
}};

// The names the navigation report looks up for its "ALL" option: the six
// bodies, then the 57 navigational stars, each written so that with the
// built-in catalog it selects exactly its object ("_" demands a blank).
extern const std::array<Name8, kNavigationListSize> NavigationList;

// Entry index (1 .. 63) of NavigationList; blanks for any other index.
void NavigationListName(int16_t index, Name8& name);

// Characters of text that are not blanks, wherever they stand.
int16_t CountNonBlank(const Name8& text);

// a .. z to A .. Z; every other character unchanged.
char ToUpperChar(char c);

// How many of the non-blank typed characters match entry, walking both from
// the left: blanks typed are ignored, blanks of the entry may be skipped,
// "?" matches any character, "_" matches a blank, lower case matches its
// capital; the first mismatch ends the walk.
int16_t MatchLength(const Name8& typed, const Name8& entry);

// The catalog number written in text, read from the right: digits (blanks
// between them skipped), then optionally a sign with only blanks to its left.
// Anything else, or a magnitude above 32767, gives 0.
int16_t ParseCatalogNumber(const Name8& text);

// Looks typedName (as typed, cut or blank-padded to 8 characters) up in a
// catalog: first as a catalog number, then among the solar-system
// names, then among the three names of every star, page by page for a
// catalog of more than 200 records (the page in memory is then the one in
// which the search ended).
//   Returned: objectCode, objectName as in ObjectDescriptor; errors: the
//             catalog records that could not be read while paging (the
//             lookup then ends as not found, after searching the part of
//             the page that was read), for the caller to report.
void LookupObject(CatalogInMemory& catalog, const Name8& typedName, int16_t& objectCode, Name8& objectName,
                  CatalogReadErrors& errors);
void LookupObject(CatalogInMemory& catalog, const Name8& typedName, ObjectDescriptor& object,
                  CatalogReadErrors& errors);
// The same, for callers that have no screen (tests, tools): read errors dropped.
void LookupObject(CatalogInMemory& catalog, const Name8& typedName, int16_t& objectCode, Name8& objectName);
void LookupObject(CatalogInMemory& catalog, const Name8& typedName, ObjectDescriptor& object);

// Every name of the navigation list looked up at once in a catalog of one
// page: the objects LookupObject finds for each name in turn, the stars found
// through an index of the page's names by their first character (a table of
// the whole list looks 63 names up among 600). False, with nothing looked up,
// for a catalog of more pages: a lookup there may read other pages, and the
// caller looks each name up in turn.
bool LookupNavigationList(const CatalogInMemory& catalog, NavigationListObjects& objects);

// LookupNavigationList through the catalog's memo: the objects, or nullptr
// for a catalog of more pages. Valid until the catalog is next used.
const NavigationListObjects* NavigationListOf(CatalogInMemory& catalog);

// A name typed in full before it is taken as an abbreviation: typedName with
// the places after its last character demanding blanks ("_"), so that DENEB
// is Deneb and not Denebola; when no object has that whole name (or the name
// fills all eight places), LookupObject of typedName as typed.
void LookupWholeNameFirst(CatalogInMemory& catalog, const Name8& typedName, ObjectDescriptor& object,
                          CatalogReadErrors& errors);

}  // namespace astrotab
