#pragma once
// The command's choice of threshold beyond a fixed level and Otsu's: the
// other automatic levels of --threshold, and --local with its window and
// parameters.

#include <CLI/CLI.hpp>
#include <string>

#include "kivo/cli/BinarizeOptions.h"

// The parameter options as typed; empty when not given.
struct RawThresholdOptions {
  std::string local;
  int window = 0;
  std::string k, r, c, t, p, q;
  int contrast = -1;
};

// Declares --local and its parameters; returns the --local option.
CLI::Option *DeclareThresholdOptions(CLI::App &app, RawThresholdOptions &raw);

// The name of an automatic method for --threshold.
bool IsLevelMethodName(const std::string &value);
// The help text of --threshold.
std::string ThresholdHelp();

// Fills settings from the local options, or from a method named by
// --threshold (a number is left to the caller); a message for a usage
// error, or empty when fine.
std::string ResolveThreshold(const std::string &threshold, const RawThresholdOptions &raw, BinarizeSettings &settings);

// How a file was binarized, for the verbose line: "threshold 39",
// "Otsu threshold 87", "triangle threshold 256: no pixel set",
// "Sauvola, window 25, k 0.2, R 128".
std::string DescribeThreshold(const BinarizeSettings &settings, int level);
