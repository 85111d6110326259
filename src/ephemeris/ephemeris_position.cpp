#include "ephemeris/ephemeris_position.h"
