#include "catalog/star_catalog.h"

namespace astrotab {

void LoadBuiltInCatalog(StarCatalog& catalog) { catalog = MakeBuiltInCatalog(kBuiltInStars); }

}  // namespace astrotab
