#include "catalog/star_catalog.h"

void LoadBuiltInCatalog(StarCatalog& catalog) { catalog = MakeBuiltInCatalog(kBuiltInStars); }
