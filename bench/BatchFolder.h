#pragma once
// The batch benchmarks' inputs: a temporary folder of copies of the scene,
// scaled to 640x480 and written as BMP, a list file naming them and a folder
// for the outputs. Made at the first use, removed when the program ends.

#include <string>

namespace KivoBench {

inline constexpr int kBatchFiles = 200;

struct BatchFolder {
  bool ready = false;
  std::string folder;
  std::string list;
  std::string outputs;
  std::string inputs[kBatchFiles];
};

const BatchFolder &SceneBatch();

// Empties the output folder, so that every run writes new files as a first
// run over a folder does (replacing files costs the file system more).
void RemoveBatchOutputs(const BatchFolder &batch);

}  // namespace KivoBench
