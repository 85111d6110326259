#include "ephemeris/place_reduction.h"
