#include "catalog/object_lookup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "catalog/catalog_file.h"

namespace astrotab {

const std::array<Name8, kNavigationListSize> NavigationList = {
    ToName8("SUN     "), ToName8("MOON    "), ToName8("VENUS   "), ToName8("MARS    "), ToName8("JUPITER "),
    ToName8("SATURN  "), ToName8("ACAMAR  "), ToName8("ACHERNAR"), ToName8("ACRUX   "), ToName8("ADHARA  "),
    ToName8("ALDEBA  "), ToName8("ALIOTH  "), ToName8("ALKAID  "), ToName8("AL NA   "), ToName8("ALNILAM "),
    ToName8("ALPHARD "), ToName8("ALPHECCA"), ToName8("ALPHER  "), ToName8("ALTAIR  "), ToName8("ANKAA   "),
    ToName8("ANTARES "), ToName8("ARCTURUS"), ToName8("ATRIA   "), ToName8("AVIOR   "), ToName8("BELLATR "),
    ToName8("BETELG  "), ToName8("CANOPUS "), ToName8("CAPELLA "), ToName8("DENEB_  "), ToName8("DENEBOLA"),
    ToName8("DIPHDA  "), ToName8("DUBHE   "), ToName8("ELNATH  "), ToName8("ELTANI  "), ToName8("ENIF    "),
    ToName8("FOMALH  "), ToName8("GACRUX  "), ToName8("GIENAH  "), ToName8("HADAR   "), ToName8("HAMAL   "),
    ToName8("KAUS A  "), ToName8("KOCHAB  "), ToName8("MARKAB  "), ToName8("MENKAR  "), ToName8("MENKENT "),
    ToName8("MIAPLAC "), ToName8("MIRFAK  "), ToName8("NUNKI   "), ToName8("PEACOCK "), ToName8("POLLUX  "),
    ToName8("PROCYON "), ToName8("RASALHA "), ToName8("REGULUS "), ToName8("RIGEL__ "), ToName8("RIGIL K "),
    ToName8("SABIK   "), ToName8("SCHEDAR "), ToName8("SHAULA  "), ToName8("SIRIUS  "), ToName8("SPICA   "),
    ToName8("SUHAIL  "), ToName8("VEGA    "), ToName8("ZUBENE  "),
};

void NavigationListName(int16_t index, Name8& name) {
  name = (index >= 1 && index <= kNavigationListSize) ? NavigationList[static_cast<size_t>(index - 1)] : kBlankName8;
}

int16_t CountNonBlank(const Name8& text) {
  int16_t count = 0;
  for (const char c : text)
    if (c != ' ') ++count;
  return count;
}

char ToUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int16_t MatchLength(const Name8& typed, const Name8& entry) {
  int16_t matched = 0;
  size_t j = 0;  // entry characters used so far
  for (const char a : typed) {
    if (a == ' ') continue;  // blanks typed are ignored
    // Find the entry character for a, skipping blanks of the entry.
    while (true) {
      if (j >= entry.size()) return matched;
      const char b = entry[j++];
      const bool match = (a == '_' && b == ' ') || a == '?' || a == b || ToUpperChar(a) == b;
      if (match) break;
      if (b != ' ') return matched;  // the first mismatch ends the walk
    }
    ++matched;
  }
  return matched;
}

int16_t ParseCatalogNumber(const Name8& text) {
  // Eight digits at most: the value stays below 10^8 and fits 32 bits.
  int32_t value = 0;
  int32_t placeValue = 1;
  int32_t sign = 1;
  bool signSeen = false;
  for (size_t k = text.size(); k > 0; --k) {
    const char c = text[k - 1];
    if (c == ' ') continue;
    if (signSeen) return 0;  // something other than blanks left of the sign
    if (c >= '0' && c <= '9') {
      value += (c - '0') * placeValue;
      placeValue *= 10;
    } else if (c == '-' || c == '+') {
      signSeen = true;
      if (c == '-') sign = -1;
    } else {
      return 0;
    }
  }
  if (value > 32767) return 0;
  return static_cast<int16_t>(sign * value);
}

namespace {

// 200-record pages of the catalog in memory (one page for up to 200 records).
int CatalogPages(const StarCatalog& catalog) {
  const int records = int{catalog.lastNumber} - int{catalog.firstNumber} + 1;
  return records <= 0 ? 0 : (records + kCatalogPageSize - 1) / kCatalogPageSize;
}

// Slot of catalog number `number` in the page in memory, or 0.
int SlotOfNumber(const StarCatalog& catalog, int number) {
  if (number < catalog.pageFirst || number > catalog.pageLast) return 0;
  const int slot = number - catalog.pageFirst + 1;
  return slot <= kCatalogPageSize ? slot : 0;
}

// Whether the typed name (with n non-blank characters) selects name: in
// full, or (for a typed name of seven or eight characters) a shorter catalog
// name of six or more characters that it begins with, so that "ALDEBARAN",
// cut to "ALDEBARA", still selects an entry "ALDEBA".
bool StarNameMatches(const Name8& typedName, int16_t n, const Name8& name) {
  const int16_t m = MatchLength(typedName, name);
  return m == n || (m >= 6 && n >= 7 && m == CountNonBlank(name));
}

// The first star of the page whose designation, proper name or DM number
// the typed name selects.
bool FindStarInPage(const StarCatalog& catalog, const Name8& typedName, int16_t n, int16_t& objectCode,
                    Name8& objectName) {
  for (int slot = 1; slot <= catalog.FilledSlots(); ++slot) {
    const auto i = static_cast<size_t>(slot - 1);
    for (const Name8* name : {&catalog.designation[i], &catalog.properName[i], &catalog.dmNumber[i]}) {
      if (StarNameMatches(typedName, n, *name)) {
        objectCode = static_cast<int16_t>(-slot);
        objectName = *name;
        return true;
      }
    }
  }
  return false;
}

// A page that could not be read whole is searched, and the search ends
// there (failedPage): an unreadable file is reported once, not once for
// every page.
bool FindByCatalogNumber(CatalogInMemory& catalog, int number, int pages, int16_t& objectCode, Name8& objectName,
                         CatalogReadErrors& errors, bool& failedPage) {
  const StarCatalog& page = catalog.page;
  if (number < page.firstNumber || number > page.lastNumber) return false;
  for (int examined = 1;; ++examined) {
    const int slot = SlotOfNumber(page, number);
    if (slot > 0) {
      objectCode = static_cast<int16_t>(-slot);
      objectName = page.designation[static_cast<size_t>(slot - 1)];
      return true;
    }
    if (examined >= pages || failedPage) return false;
    failedPage = LoadNextCatalogPage(catalog, errors) != 0;
  }
}

bool FindSolarSystemBody(const Name8& typedName, int16_t n, int16_t& objectCode, Name8& objectName) {
  for (const SolarSystemName& body : SolarSystemNames) {
    if (MatchLength(typedName, body.entry) == n) {
      objectCode = body.bodyNumber;
      objectName = body.entry;
      return true;
    }
  }
  return false;
}

bool FindStar(CatalogInMemory& catalog, const Name8& typedName, int16_t n, int pages, int16_t& objectCode,
              Name8& objectName, CatalogReadErrors& errors) {
  bool failedPage = false;
  for (int examined = 1;; ++examined) {
    if (FindStarInPage(catalog.page, typedName, n, objectCode, objectName)) return true;
    if (examined >= pages || failedPage) return false;
    failedPage = LoadNextCatalogPage(catalog, errors) != 0;
  }
}

}  // namespace

void LookupObject(CatalogInMemory& catalog, const Name8& typedName, int16_t& objectCode, Name8& objectName,
                  CatalogReadErrors& errors) {
  objectCode = kObjectNotFound;
  objectName = kBlankName8;
  const int16_t n = CountNonBlank(typedName);
  if (n == 0) return;
  const int pages = CatalogPages(catalog.page);
  const int number = ParseCatalogNumber(typedName);
  bool failedPage = false;
  if (FindByCatalogNumber(catalog, number, pages, objectCode, objectName, errors, failedPage)) return;
  if (failedPage) {
    objectCode = kObjectNotFound;
    objectName = kBlankName8;
    return;
  }
  if (FindSolarSystemBody(typedName, n, objectCode, objectName)) return;
  if (FindStar(catalog, typedName, n, pages, objectCode, objectName, errors)) return;
  objectCode = kObjectNotFound;
  objectName = kBlankName8;
}

void LookupObject(CatalogInMemory& catalog, const Name8& typedName, int16_t& objectCode, Name8& objectName) {
  CatalogReadErrors ignored;
  LookupObject(catalog, typedName, objectCode, objectName, ignored);
}

void LookupObject(CatalogInMemory& catalog, const Name8& typedName, ObjectDescriptor& object,
                  CatalogReadErrors& errors) {
  LookupObject(catalog, typedName, object.objectCode, object.objectName, errors);
}

void LookupObject(CatalogInMemory& catalog, const Name8& typedName, ObjectDescriptor& object) {
  LookupObject(catalog, typedName, object.objectCode, object.objectName);
}

namespace {

// The names of the page's stars (designation, proper name, DM number of
// slot 1, then of slot 2, ...) by the first character that is not a blank:
// a name whose first character differs from the first typed one cannot
// match it (the walk of MatchLength stops there), unless that typed
// character is a wild card.
class FirstCharacterIndex {
 public:
  // A counting sort of the names by first character: no allocation, the
  // names of one character in page order.
  explicit FirstCharacterIndex(const StarCatalog& page) : page_(page) {
    std::array<uint16_t, kCharacters> counts{};
    for (int slot = 1; slot <= page.FilledSlots(); ++slot) {
      for (int kind = 0; kind < kNamesPerStar; ++kind) {
        if (const int c = FirstCharacter(NameOf(slot, kind)); c >= 0) ++counts[static_cast<size_t>(c)];
      }
    }
    uint16_t start = 0;
    for (size_t c = 0; c < kCharacters; ++c) {
      starts_[c] = start;
      start = static_cast<uint16_t>(start + counts[c]);
    }
    starts_[kCharacters] = start;
    std::array<uint16_t, kCharacters> next = {};
    std::copy(starts_.begin(), starts_.end() - 1, next.begin());
    for (int slot = 1; slot <= page.FilledSlots(); ++slot) {
      for (int kind = 0; kind < kNamesPerStar; ++kind) {
        const Name8& name = NameOf(slot, kind);
        if (const int c = FirstCharacter(name); c >= 0) {
          entries_[next[static_cast<size_t>(c)]++] = {static_cast<int16_t>(slot), static_cast<int8_t>(kind),
                                                      static_cast<char>(SecondCharacter(name))};
        }
      }
    }
  }

  // FindStarInPage through the index.
  bool Find(const Name8& typedName, int16_t n, int16_t& objectCode, Name8& objectName) const {
    const int first = FirstCharacter(typedName);
    if (first < 0 || first == '?' || first == '_') return FindStarInPage(page_, typedName, n, objectCode, objectName);
    // The typed character or its capital, the entries in page order.
    const std::span<const Entry> exact = Bucket(first);
    const int capital = static_cast<unsigned char>(ToUpperChar(static_cast<char>(first)));
    const std::span<const Entry> upper = capital != first ? Bucket(capital) : std::span<const Entry>();
    // With two typed characters or more, the second sorts out most names
    // before the walk (a wild card there lets every name through).
    const char typedSecond = SecondCharacter(typedName);
    const bool filterSecond = n >= 2 && typedSecond != '?' && typedSecond != '_';
    size_t i = 0;
    size_t j = 0;
    while (i < exact.size() || j < upper.size()) {
      const bool takeExact = j >= upper.size() || (i < exact.size() && Before(exact[i], upper[j]));
      const Entry entry = takeExact ? exact[i++] : upper[j++];
      if (filterSecond && !SecondCanMatch(typedSecond, entry.second)) continue;
      const Name8& name = NameOf(entry.slot, entry.kind);
      if (StarNameMatches(typedName, n, name)) {
        objectCode = static_cast<int16_t>(-entry.slot);
        objectName = name;
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr int kNamesPerStar = 3;
  static constexpr size_t kCharacters = 256;
  struct Entry {
    int16_t slot;
    int8_t kind;
    char second;  // the second character that is not a blank (a blank: none)
  };

  // The first character that is not a blank (as a byte value), -1 for none.
  static int FirstCharacter(const Name8& name) {
    for (const char c : name) {
      if (c != ' ') return static_cast<unsigned char>(c);
    }
    return -1;
  }
  // The second one, a blank for none.
  static char SecondCharacter(const Name8& name) {
    bool first = true;
    for (const char c : name) {
      if (c == ' ') continue;
      if (!first) return c;
      first = false;
    }
    return ' ';
  }
  // Whether the walk of MatchLength can pass the second typed character
  // (not a wild card) at an entry whose second character is `second`: it
  // skips the entry's blanks and then needs that character or its capital.
  static bool SecondCanMatch(char typed, char second) {
    return second != ' ' && (second == typed || second == ToUpperChar(typed));
  }
  static bool Before(const Entry& a, const Entry& b) { return a.slot != b.slot ? a.slot < b.slot : a.kind < b.kind; }
  std::span<const Entry> Bucket(int c) const {
    const auto k = static_cast<size_t>(c);
    return {entries_.data() + starts_[k], static_cast<size_t>(starts_[k + 1] - starts_[k])};
  }
  const Name8& NameOf(int slot, int kind) const {
    const auto i = static_cast<size_t>(slot - 1);
    return kind == 0 ? page_.designation[i] : kind == 1 ? page_.properName[i] : page_.dmNumber[i];
  }

  const StarCatalog& page_;
  std::array<uint16_t, kCharacters + 1> starts_{};
  std::array<Entry, static_cast<size_t>(kCatalogPageSize) * kNamesPerStar> entries_{};
};

}  // namespace

bool LookupNavigationList(const CatalogInMemory& catalog, NavigationListObjects& objects) {
  const StarCatalog& page = catalog.page;
  if (CatalogPages(page) > 1) return false;
  const FirstCharacterIndex index(page);
  for (size_t k = 0; k < objects.size(); ++k) {
    const Name8& name = NavigationList[k];
    ObjectDescriptor& object = objects[k];
    object = ObjectDescriptor{};
    const int16_t n = CountNonBlank(name);
    if (n == 0) continue;
    // As LookupObject: a catalog number, a body, a star.
    const int number = ParseCatalogNumber(name);
    if (number >= page.firstNumber && number <= page.lastNumber) {
      if (const int slot = SlotOfNumber(page, number); slot > 0) {
        object.objectCode = static_cast<int16_t>(-slot);
        object.objectName = page.designation[static_cast<size_t>(slot - 1)];
        continue;
      }
    }
    if (FindSolarSystemBody(name, n, object.objectCode, object.objectName)) continue;
    if (index.Find(name, n, object.objectCode, object.objectName)) continue;
    object = ObjectDescriptor{};
  }
  return true;
}

namespace {
bool MemoHolds(const NavigationListMemo& memo, const StarCatalog& page) {
  return memo.filled && memo.firstNumber == page.firstNumber && memo.lastNumber == page.lastNumber &&
         memo.pageFirst == page.pageFirst && memo.pageLast == page.pageLast && memo.designation == page.designation &&
         memo.properName == page.properName && memo.dmNumber == page.dmNumber;
}
}  // namespace

const NavigationListObjects* NavigationListOf(CatalogInMemory& catalog) {
  NavigationListMemo& memo = catalog.navigationList;
  const StarCatalog& page = catalog.page;
  if (MemoHolds(memo, page)) return &memo.objects;
  memo.filled = false;
  if (!LookupNavigationList(catalog, memo.objects)) return nullptr;
  memo.designation = page.designation;
  memo.properName = page.properName;
  memo.dmNumber = page.dmNumber;
  memo.firstNumber = page.firstNumber;
  memo.lastNumber = page.lastNumber;
  memo.pageFirst = page.pageFirst;
  memo.pageLast = page.pageLast;
  memo.filled = true;
  return &memo.objects;
}

void LookupWholeNameFirst(CatalogInMemory& catalog, const Name8& typedName, ObjectDescriptor& object,
                          CatalogReadErrors& errors) {
  Name8 whole = typedName;
  std::size_t end = whole.size();
  while (end > 0 && whole[end - 1] == ' ') --end;
  if (end > 0 && end < whole.size()) {
    for (std::size_t k = end; k < whole.size(); ++k) whole[k] = '_';
    LookupObject(catalog, whole, object, errors);
    if (object.objectCode != kObjectNotFound || errors.count > 0) return;
  }
  LookupObject(catalog, typedName, object, errors);
}

}  // namespace astrotab
