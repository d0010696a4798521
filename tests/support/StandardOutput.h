#pragma once
// What code under test prints to standard output, as the tests compare it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

namespace kivotest {

// Console text without the carriage returns that Windows text mode (and so
// Wine) writes before each line feed.
inline std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// What action printed to standard output, without carriage returns.
template <typename Action>
std::string CapturedStdout(Action &&action) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  std::forward<Action>(action)();
  std::fflush(stdout);
  return WithoutCarriageReturns(testing::internal::GetCapturedStdout());
}

}  // namespace kivotest
