#include "menu/object_question.h"

#include <string>

#include "menu/catalog_messages.h"
#include "format/record.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"

namespace astrotab {

namespace {
constexpr char kNoPlaceText[] = " Catalog values of ";
constexpr char kNoPlaceEnd[] = " give no place.";
}  // namespace

// Catalog names are code page 437 bytes; what is typed is UTF-8.
Name8 TypedName(std::string_view typed) { return ToName8(TypedTextToCp437(typed, kBlankName8.size())); }

void WriteNoPlaceMessage(const ObjectDescriptor& object) {
  std::string name = Cp437ToUtf8(std::string_view(object.objectName.data(), object.objectName.size()));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  WriteScreenRecord(std::string(kNoPlaceText) + name + kNoPlaceEnd);
}

void LookupAndReport(Session& session, const Name8& typedName, ObjectDescriptor& object) {
  CatalogReadErrors errors;
  LookupObject(session.catalog, typedName, object, errors);
  ReportCatalogReadErrors(errors);
}

bool AskObjectName(Session& session, std::string_view prompt, std::string_view notFoundMessage,
                   ObjectDescriptor& object) {
  for (;;) {
    const Name8 name = TypedName(AskLine(prompt, kLongestNameAnswer, LineKind::kObjectName));
    if (CountNonBlank(name) == 0) return false;
    LookupAndReport(session, name, object);
    if (object.objectCode != kObjectNotFound) return true;
    WriteScreenRecord(notFoundMessage);
    Pause(session.outputFile);
  }
}

}  // namespace astrotab
