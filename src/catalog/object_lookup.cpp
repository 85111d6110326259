#include "catalog/object_lookup.h"
