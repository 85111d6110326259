#pragma once
// What the menu keeps from one command to the next: the engine, the initial
// values, the output file and the catalog in memory. The shell owns the one
// session of a run and hands it to every command.

#include <utility>

#include "astrotab/engine.h"
#include "catalog/catalog_file.h"
#include "console/initial_values.h"
#include "console/output_file.h"

namespace astrotab {

struct Session {
  Session() = default;
  explicit Session(Engine withEngine) : engine(std::move(withEngine)) {}

  Engine engine;
  InitialValues initialValues;
  OutputFile outputFile;
  CatalogInMemory catalog;
};

}  // namespace astrotab
