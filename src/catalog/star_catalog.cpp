#include "catalog/star_catalog.h"
