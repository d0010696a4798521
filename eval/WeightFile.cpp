/*
 * Loads the whole file as text and parses it number by number, stopping at the first fault. The
 * caller's vector is cleared once the file is open, so after a parsing failure it holds the values
 * accepted so far.
 */
#include "kivo/eval/WeightFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool ReadWeightFile(const std::string &path, std::size_t count, std::vector<double> &values, std::string &failure) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    failure = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  values.clear();
  values.reserve(count);
  const char *at = text.data();
  const char *const end = at + text.size();
  while (true) {
    while (at != end && IsSpace(*at)) ++at;
    if (at == end) break;
    // Checked before parsing, so a surplus value ends the read and the vector never outgrows
    // count.
    if (values.size() == count) {
      failure = path + ": more values than the " + std::to_string(count) + " pixels";
      return false;
    }
    double value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // from_chars stops at the first character it cannot use: "1,5" would pass as 1 without the
    // look at next. It also accepts "inf" and "nan", hence isfinite.
    if (error != std::errc() || !std::isfinite(value) || (next != end && !IsSpace(*next))) {
      failure = path + ": value " + std::to_string(values.size() + 1) + " is not a number";
      return false;
    }
    values.push_back(value);
    at = next;
  }
  if (values.size() == count) return true;
  failure = path + ": " + std::to_string(values.size()) + " values for the " + std::to_string(count) + " pixels";
  return false;
}
