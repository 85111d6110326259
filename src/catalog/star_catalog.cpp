#include "catalog/star_catalog.h"

namespace astrotab {

void LoadBuiltInCatalog(StarCatalog& catalog) { catalog = MakeBuiltInCatalog(kBuiltInStars); }

Star StarOf(const StarRecord& record) {
  return {record.ra,       record.dec,           record.pmRa,     record.pmDec,
          record.parallax, record.radialVelocity, record.magnitude};
}

Result<Target> TargetOf(const StarCatalog& page, int16_t objectCode) {
  Result<Target> result;
  if (IsBodyNumber(objectCode)) {
    result.value = static_cast<Body>(objectCode);
  } else if (objectCode < 0 && objectCode >= -kCatalogPageSize) {
    result.value = StarOf(page.Get(-objectCode));
  } else {
    result.status = objectCode < 0 ? Status::kNoPlace : Status::kUnknownTarget;
  }
  return result;
}

}  // namespace astrotab
