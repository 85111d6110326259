#include "ephemeris/sidereal_time.h"
