/*
 * Builds the batch inputs on disk at the first request and hands out the same folder afterwards.
 * The scene's first frame is saved once and then copied under numbered names, while each path goes
 * into both the array and the list file. Failure is reported only through the ready flag, so
 * callers test it before using the paths.
 */
#include "bench/BatchFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchFrames.h"
#include "kivo/image/SaveToFile.h"

namespace KivoBench {

namespace {

struct OwnedBatchFolder : BatchFolder {
  ~OwnedBatchFolder() {
    std::error_code ignored;
    // The name is empty when the folder was never made, and then nothing is removed.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

void Make(OwnedBatchFolder &batch) {
  std::vector<BenchFrame> frames = MakeBenchFrames(KIVO_SCENE_FILE);
  if (frames.empty()) return;
  std::mt19937_64 random(static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kivo-batch-bench-" + std::to_string(random() % 1000000000));
  std::error_code error;
  std::filesystem::create_directories(folder / "out", error);
  if (error) return;
  batch.folder = folder.string();
  batch.outputs = (folder / "out").string();
  batch.list = (folder / "inputs.txt").string();
  // The first frame is the scene at 640x480.
  const std::string first = (folder / "scene000.bmp").string();
  if (!SaveToFile(*frames.front().frame, first.c_str())) return;
  std::ofstream list(batch.list);
  for (int i = 0; i < kBatchFiles; ++i) {
    const std::string name = "scene" + std::string(i < 10 ? "00" : (i < 100 ? "0" : "")) + std::to_string(i) + ".bmp";
    const std::filesystem::path path = folder / name;
    // File 0 is the saved scene itself, so copying starts at 1.
    if (i > 0) std::filesystem::copy_file(first, path, error);
    if (error) return;
    batch.inputs[i] = path.string();
    list << batch.inputs[i] << "\n";
  }
  // Set last, after the list has reached the file: every early return above leaves it false.
  batch.ready = static_cast<bool>(list.flush());
}

}  // namespace

void RemoveBatchOutputs(const BatchFolder &batch) {
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(batch.outputs, ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
}

const BatchFolder &SceneBatch() {
  static OwnedBatchFolder batch;
  // Initialising this static runs Make just once, even if it fails.
  static const bool made = (Make(batch), true);
  (void)made;
  return batch;
}

}  // namespace KivoBench
