#include "menu/change_catalog.h"

#include <array>
#include <string>
#include <string_view>

#include "catalog/catalog_file.h"
#include "menu/catalog_messages.h"
#include "catalog/object_lookup.h"
#include "format/angle_format.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "menu/menu_table_sink.h"
#include "tables/catalog_table.h"

namespace astrotab {

namespace {

constexpr const char* kCatalogPrompt = " Enter catalog number or file name of catalog: ";
constexpr const char* kOpenErrorText = " Error opening catalog file: ";
constexpr const char* kOpenedText = " Successfully opened catalog file: ";
constexpr const char* kHeaderErrorText = " Error in header record in catalog file: ";
constexpr const char* kIdentificationText = " Catalog ID is: ";
constexpr const char* kCountText = " Number of data records to be processed is: ";
constexpr const char* kDataForText = " Data for ";
constexpr const char* kObjectsLoadedText = " objects now in memory.";
constexpr const char* kObjectsLoadedAfterErrorText = " Objects now in memory.";
constexpr const char* kRecordErrorText = "Error at record ";
constexpr const char* kRecordErrorFileText = " in catalog file ";
constexpr const char* kListingPrompt = " Display list of all objects in catalog? [Yes / No]: ";

constexpr int kNameLength = 16;    // characters of a catalog file name
constexpr size_t kLineLength = 128;  // longest answer read
constexpr int16_t kNamedFileCatalog = 99;
constexpr int16_t kBuiltInCatalog = 1;
constexpr int16_t kBuiltInCount = 200;

// File of each catalog number 1 .. 10 (10 stands for every number above 9).
constexpr std::array<const char*, 10> kCatalogFileNames = {
    "STAR1.CAT", "STAR1.CAT", "RADIO1.CAT", "MESSIER.CAT", "$USER.CAT",
    "$USER.CAT", "$USER.CAT", "$USER.CAT",  "$USER.CAT",   "$USER.CAT",
};

// The first `length` characters of a typed line, its bytes as typed, padded
// with blanks to `length` characters.
std::string PaddedToCharacters(std::string_view line, int length) {
  std::string text = FirstCharacters(line, static_cast<size_t>(length));
  text.append(static_cast<size_t>(length - Utf8Length(text)), ' ');
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A typed name as the screen may show it: control characters become "?",
// bytes that are not UTF-8 the replacement character. The file system gets
// the name itself.
std::string Printable(const std::string& name) {
  std::u32string text = DecodeUtf8(name);
  for (char32_t& c : text)
    if (c < 0x20 || c == 0x7F) c = U'?';
  return EncodeUtf8(text);
}

std::string RawText(const char* bytes, size_t length) { return Cp437ToUtf8(std::string_view(bytes, length)); }

void WriteFramedError(const char* text, const std::string& name) {
  WriteAsteriskLine();
  WriteScreenRecord(Record(' ').At(6, text).Append(Printable(name)));
  WriteAsteriskLine();
}

void WriteDataFor(int count, const char* objectsText) {
  WriteScreenRecord(std::string(kDataForText) + FormatInteger(count, 3) + objectsText);
  WriteEmptyRecords(1);
}

}  // namespace

void ChangeCatalog(Session& session) {
  CatalogInMemory& catalog = session.catalog;
  const std::string answer = PaddedToCharacters(AskLine(kCatalogPrompt, kLineLength, LineKind::kFileName), kNameLength);
  if (Trimmed(answer).empty()) return;

  // A number chooses a file of the table; anything else is the file name.
  const int16_t number = ParseCatalogNumber(ToName8(answer));
  const int16_t chosenCatalog = number > 9 ? int16_t{10} : (number >= 1 ? number : kNamedFileCatalog);
  const std::string name = chosenCatalog == kNamedFileCatalog
                               ? answer
                               : PaddedToCharacters(kCatalogFileNames[static_cast<size_t>(chosenCatalog - 1)], kNameLength);

  FlushScreen();  // the answer stands on the screen before the file is touched
  CatalogFileHandle file = OpenCatalogFile(Trimmed(name));
  if (!file) {
    WriteFramedError(kOpenErrorText, name);
    return;
  }
  WriteScreenRecord(std::string(kOpenedText) + Printable(name));

  const CatalogHeader header = ReadCatalogHeader(file.get());
  if (!header.usable) {
    WriteFramedError(kHeaderErrorText, name);
    return;
  }
  const int16_t count = chosenCatalog == kBuiltInCatalog ? kBuiltInCount : header.count;

  WriteScreenRecord(std::string(kIdentificationText) + RawText(header.identification.data(), header.identification.size()));
  WriteScreenRecord(std::string(kCountText) + FormatInteger(count, 5));

  // From here on the catalog in memory is the new one.
  const CatalogPageLoad load = LoadFirstCatalogPage(catalog, std::move(file), chosenCatalog, count);
  if (load.failedRecord != 0) {
    WriteAsteriskLine();
    WriteScreenRecord(Record(' ')
                          .At(7, kRecordErrorText)
                          .Append(FormatInteger(load.failedRecord, 3))
                          .Append(kRecordErrorFileText)
                          .Append(Printable(name)));
    WriteAsteriskLine();
  }
  WriteDataFor(load.read, load.failedRecord != 0 ? kObjectsLoadedAfterErrorText : kObjectsLoadedText);

  ShowCursor();
  WriteScreenRecord(kListingPrompt);
  const char reply = ReadTypedChar();
  HideCursor();
  if (reply != 'Y' && reply != 'y') return;
  MenuTableSink sink(session.outputFile, MenuTableSink::Copy::kScreenOnly);
  CatalogListing(catalog, Printable(name), sink);
  Pause(session.outputFile);
}

}  // namespace astrotab
