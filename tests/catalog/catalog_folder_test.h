#pragma once
// A test that runs in a fresh temporary folder, with a session of its own
// (the built-in catalog in memory, no catalog file open), and drives the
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
#include "menu/session.h"

namespace astrotab {

class CatalogFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "astro_catalog_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    session.catalog.file.reset();
    InstallConsole(nullptr);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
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

  Session session;  // the built-in catalog in memory, no file open
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

}  // namespace astrotab
