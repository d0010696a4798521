#pragma once
// A fixture that gives each test a folder of its own under the system's
// temporary folder, removed with everything in it after the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kivotest {

class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The path of name inside the folder.
  std::string PathOf(const std::string &name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

}  // namespace kivotest
