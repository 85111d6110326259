#include "ephemeris/time_scales.h"
