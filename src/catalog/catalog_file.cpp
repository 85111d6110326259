#include "catalog/catalog_file.h"
