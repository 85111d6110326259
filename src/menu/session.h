#pragma once
// What the menu keeps from one command to the next: the engine, the initial
// values, the output file and the catalog in memory. The shell owns the one
// session of a run and hands it to every command.

#include <cstdint>
#include <utility>

#include "astrotab/engine.h"
#include "catalog/catalog_file.h"
#include "console/initial_values.h"
#include "console/output_file.h"
#include "format/date_text.h"

namespace astrotab {

struct Session {
  Session() = default;
  explicit Session(Engine withEngine, int16_t withStartYear = kBuiltInEditionYear)
      : engine(std::move(withEngine)), startYear(withStartYear) {}

  // The start date of every table, converted the one way (a date in full
  // or "now" read again at this instant).
  TypedDate StartDate() const { return StartDateOf(initialValues, JulianDateNow()); }

  Engine engine;
  // The year of the built-in start date (January 1), the title's year
  // while the start date names none.
  int16_t startYear = kBuiltInEditionYear;
  InitialValues initialValues;
  OutputFile outputFile;
  CatalogInMemory catalog;
};

}  // namespace astrotab
