/*
 * Gathers input paths from a file or standard input, and parses and applies the K/N split of a
 * run.
 */
#include "kivo/cli/InputList.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

void ReadLines(std::istream &in, std::vector<std::string> &paths) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(line);
  }
}

// A positive decimal number of at most 9 digits, nothing else.
bool ParseCount(const std::string &text, int &value) {
  // Nine digits stay at or below 999999999, so value can't overflow a 32-bit int.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = 10 * value + (c - '0');
  }
  return value > 0;
}

}  // namespace

bool ReadInputList(const std::string &source, std::vector<std::string> &paths, std::string &failure) {
  if (source == "-") {
    ReadLines(std::cin, paths);
    return true;
  }
  std::ifstream in(source);
  if (!in) {
    failure = "cannot read " + source + ": " + std::strerror(errno);
    return false;
  }
  ReadLines(in, paths);
  // The loop ends alike at the end of the file and on a read error; bad() tells them apart.
  if (in.bad()) {
    failure = "cannot read " + source;
    return false;
  }
  return true;
}

std::vector<std::string> ShardOf(const std::vector<std::string> &inputs, int k, int n) {
  std::vector<std::string> shard;
  // With k = 2, n = 3 and seven inputs this takes indexes 1 and 4.
  for (std::size_t i = static_cast<std::size_t>(k - 1); i < inputs.size(); i += static_cast<std::size_t>(n)) {
    shard.push_back(inputs[i]);
  }
  return shard;
}

bool ParseShard(const std::string &text, int &k, int &n) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  // A second slash, as in 1/2/3, lands in the second number and is rejected there.
  return ParseCount(text.substr(0, slash), k) && ParseCount(text.substr(slash + 1), n) && k <= n;
}
