// Two engines, two editions, two threads: the apparent place of Mars on
// 1990 January 1 from the built-in edition (JPL DE200) and on 2027 January 1
// from a 2027 edition file (JPL DE405), computed at once.
//
//   two_editions [EDITION-2027-FILE]

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "astrotab/astrotab.h"

namespace {

struct Answer {
  astrotab::Result<astrotab::Place> place;
  double jdTdt = 0.0;
};

// The place of Mars at one date, by an engine of its own.
Answer MarsWith(std::shared_ptr<const astrotab::EditionSet> editions, double jdTdt) {
  astrotab::Engine engine(std::move(editions));
  return {engine.PlaceOf(astrotab::Body::kMars, jdTdt, astrotab::PlaceKind::kApparent), jdTdt};
}

void Print(const char* what, const Answer& answer) {
  if (!answer.place.Ok()) {
    std::printf("%s: %.*s\n", what, static_cast<int>(astrotab::StatusText(answer.place.status).size()),
                astrotab::StatusText(answer.place.status).data());
    return;
  }
  const astrotab::Place& p = answer.place.value;
  std::printf("%s (JD %.1f TDT): RA %.7f h  Dec %+.6f deg  distance %.7f AU\n", what, answer.jdTdt, p.raHours,
              p.decDeg, p.distanceAu);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : ASTRO_EXAMPLE_EDITION;
  const astrotab::LoadedEdition loaded = astrotab::LoadEditionFile(path.c_str());
  if (loaded.status != astrotab::EditionFileStatus::kDone) {
    const std::string_view why = astrotab::EditionFileStatusText(loaded.status);
    std::fprintf(stderr, "two_editions: the edition file %s %.*s.\n", path.c_str(), static_cast<int>(why.size()),
                 why.data());
    return 2;
  }
  Answer of1990;
  Answer of2027;
  std::thread first([&] { of1990 = MarsWith(astrotab::EditionSet::BuiltIn(), 2447892.5); });
  std::thread second([&] { of2027 = MarsWith(astrotab::EditionSet::Of(loaded.edition), 2461406.5); });
  first.join();
  second.join();
  Print("Mars 1990 January 1", of1990);
  Print("Mars 2027 January 1", of2027);
  return of1990.place.Ok() && of2027.place.Ok() ? 0 : 1;
}
