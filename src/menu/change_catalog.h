#pragma once
// The Change Catalog command (F9): replaces the catalog in memory by a
// catalog file chosen by number (1 "STAR1.CAT", the bright stars of the
// built-in catalog, 3 "RADIO1.CAT", 4 "MESSIER.CAT", 5 and more "$USER.CAT")
// or by file name, reports what it loaded and on request lists the file.

#include "menu/session.h"

namespace astrotab {

void ChangeCatalog(Session& session);

}  // namespace astrotab
