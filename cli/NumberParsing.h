#pragma once
// Numbers on the command line: whole decimal numbers only, with nothing
// before or after them, so that "0x3", " 3" and "+3" are refused alike
// instead of being read by one option and refused by another.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

// Digits only, from low to high.
bool ParseDecimal(const std::string &text, int low, int high, int &value);

// A byte count: digits with an optional K, M, G or T (powers of 1024, either
// case); at least one byte, at most 2^62.
bool ParseByteCount(const std::string &text, std::uint64_t &bytes);

// A check for an integer option, digits only from low to high (low >= 0),
// run before CLI11 converts the text.
CLI::Validator DecimalIn(std::int64_t low, std::int64_t high);
