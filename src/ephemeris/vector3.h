#pragma once
// Rectangular equatorial coordinates: x towards the equinox, z towards the
// north celestial pole; AU for positions, AU per day for velocities.

#include <array>

namespace astrotab {

using Vector3 = std::array<double, 3>;

}  // namespace astrotab
