#pragma once
// A test that runs in a fresh temporary folder, with the built-in catalog
// in memory and no catalog file open before and after it, and drives the
// catalog commands through a scripted console.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/star_catalog.h"
#include "console/console.h"
#include "console/scripted_console.h"

namespace astrotab {

class CatalogFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadBuiltInCatalog(starCatalog);
    SetOpenCatalogFile(nullptr);
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "astro_catalog_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    SetOpenCatalogFile(nullptr);
    InstallConsole(nullptr);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
    LoadBuiltInCatalog(starCatalog);
  }

  // Runs action with keys as the typed input; returns the screen.
  template <typename Action>
  std::string Run(const std::string& keys, Action action) {
    std::istringstream in(keys);
    std::ostringstream out;
    ScriptedConsole console(in, out, false);
    InstallConsole(&console);
    action();
    InstallConsole(nullptr);
    return out.str();
  }

  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

}  // namespace astrotab
