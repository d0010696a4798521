#pragma once
// What the batch rows share: their names and the emptied output folder
// before every iteration, so that each run writes new files as a first run
// over a folder does.

#include <string>

#include "bench/BatchFolder.h"
#include "bench/Protocol.h"

namespace KivoBench {

inline constexpr const char *kBatchFrame = "scene";
inline constexpr FrameSize kBatchSize = {640, 480};
inline constexpr const char *kBatchOperation = "batch-bmp-to-pgm";

// "scene/640x480/batch-bmp-to-pgm/<variant>"
inline std::string BatchRowName(const std::string &variant) {
  return std::string(kBatchFrame) + "/" + kBatchSize.Name() + "/" + kBatchOperation + "/" + variant;
}

// A row over the batch folder without its body.
inline Row BatchRow(const BatchFolder &batch, const std::string &variant) {
  Row row;
  row.name = BatchRowName(variant);
  row.pixels = kBatchFiles * kBatchSize.Pixels();
  row.reset = [&batch] { RemoveBatchOutputs(batch); };
  return row;
}

}  // namespace KivoBench
