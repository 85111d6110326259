#include "catalog/object_question.h"

#include <string>

#include "catalog/catalog_messages.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"

Name8 TypedName(std::string_view typed) {
  Name8 name = kBlankName8;
  for (size_t i = 0; i < typed.size() && i < name.size(); ++i) name[i] = typed[i];
  return name;
}

void LookupAndReport(const Name8& typedName, ObjectDescriptor& object) {
  CatalogReadErrors errors;
  LookupObject(typedName, object, errors);
  ReportCatalogReadErrors(errors);
}

bool AskObjectName(std::string_view prompt, std::string_view notFoundMessage, ObjectDescriptor& object) {
  for (;;) {
    const Name8 name = TypedName(AskLine(prompt, kLongestNameAnswer));
    if (CountNonBlank(name) == 0) return false;
    LookupAndReport(name, object);
    if (object.objectCode != kObjectNotFound) return true;
    WriteScreenRecord(notFoundMessage);
    Pause();
  }
}
