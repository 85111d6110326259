#include "ephemeris/precession_nutation.h"
