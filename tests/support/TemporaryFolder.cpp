#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>

namespace kivotest {

void TemporaryFolderTest::SetUp() {
  // Several builds may run their tests at the same time: the folder name
  // carries the test's name and a random part.
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::random_device device;
  std::mt19937_64 random(device() ^
                         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string name = std::string("kivo-") + info->test_suite_name() + "-" + info->name();
  for (char &c : name) {
    if (c == '/') c = '-';
  }
  std::error_code error;
  do {
    folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random() % 1000000000));
  } while (!std::filesystem::create_directory(folder, error) && !error);
  ASSERT_FALSE(error) << error.message();
}

void TemporaryFolderTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace kivotest
