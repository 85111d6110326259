#pragma once

#include "menu/session.h"

namespace astrotab {

// The F7 command: for the start date taken as UT and the assumed position of
// the initial values, the Greenwich hour angle, declination, computed altitude
// and azimuth and the altitude corrections of a named object and the Sun, or
// of every object of the navigation list above the horizon (the Sun also in
// twilight), then the Greenwich hour angle of Aries.
void NavigationReport(Session& session);

}  // namespace astrotab
