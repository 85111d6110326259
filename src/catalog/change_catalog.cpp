#include "catalog/change_catalog.h"
