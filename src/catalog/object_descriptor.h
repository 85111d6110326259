#pragma once
// What a name lookup finds, and the memo of the navigation list's lookup
// that a catalog in memory keeps.

#include <array>
#include <cstdint>

#include "catalog/star_catalog.h"

namespace astrotab {

inline constexpr int16_t kObjectNotFound = 99;

// What the lookup found.
//   objectCode  0 .. 10 body number; -k the star in slot k of the page;
//               99 not found
//   objectName  the name that matched (for a catalog number, the star's
//               designation); blanks when not found
struct ObjectDescriptor {
  int16_t objectCode = kObjectNotFound;
  Name8 objectName = kBlankName8;

  bool operator==(const ObjectDescriptor&) const = default;
};

// The names the navigation report looks up for its "ALL" option (the six
// bodies, then the 57 navigational stars).
inline constexpr int16_t kNavigationListSize = 63;
using NavigationListObjects = std::array<ObjectDescriptor, kNavigationListSize>;

// The navigation list as last looked up, with everything of the page the
// lookup reads (its names and numbers): a table of the whole list at each of
// many instants looks the 63 names up once, and any change of the page is
// seen by comparison, whoever made it.
struct NavigationListMemo {
  bool filled = false;
  std::array<Name8, kCatalogPageSize> designation{};
  std::array<Name8, kCatalogPageSize> properName{};
  std::array<Name8, kCatalogPageSize> dmNumber{};
  int16_t firstNumber = 0;
  int16_t lastNumber = 0;
  int16_t pageFirst = 0;
  int16_t pageLast = 0;
  NavigationListObjects objects{};
};

}  // namespace astrotab
