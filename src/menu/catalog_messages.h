#pragma once
// The framed messages of the catalog commands, on the screen.

#include "catalog/catalog_file.h"

namespace astrotab {

// The line of 60 asterisks that frames the catalog error messages.
void WriteAsteriskLine();

// For each record noted in errors, in order:
//   ****...   Error at record nnnnn in catalog file   ****...
void ReportCatalogReadErrors(const CatalogReadErrors& errors);

}  // namespace astrotab
