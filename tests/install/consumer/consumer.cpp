// The apparent place of Mars on 1990 January 1, 0h TDT, through the
// installed headers and library: right ascension (hours) and declination
// (degrees) on one line.

#include <cstdio>

#include "astrotab/astrotab.h"

int main() {
  astrotab::Engine engine;
  const auto mars = engine.PlaceOf(astrotab::Body::kMars, 2447892.5);
  if (!mars.Ok()) return 1;
  std::printf("%.9f %.9f\n", mars.value.raHours, mars.value.decDeg);
  return 0;
}
