#pragma once
// Names of parameterised cases as CTest lists them.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace kivotest {

// A case's description as a test name: letters, digits and underscores stay,
// every other run of characters is dropped and the word after it starts with
// a capital ("all set, erosion 5" becomes "AllSetErosion5").
inline std::string TestNameOf(std::string_view text) {
  std::string name;
  bool capital = true;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '_') {
      name += capital ? static_cast<char>(std::toupper(u)) : c;
      capital = false;
    } else {
      capital = true;
    }
  }
  return name;
}

// Name generator for parameterised suites whose cases carry a `name`.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param> &info) const {
    return TestNameOf(info.param.name);
  }
};

}  // namespace kivotest
