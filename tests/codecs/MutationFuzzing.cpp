// A deterministic mutation fuzzer of the codecs' readers for builds without
// libFuzzer (the Windows builds, whose PNG, JPEG and TIFF readers are the
// Windows Imaging Component's): seed files mutated with a fixed seed (bits
// flipped, bytes set to edge values, sizes claimed, cuts, insertions,
// repeated chunks), read from memory, from a file, and row by row. Every
// read must give a whole, valid picture within the pixel limit, or a clear
// refusal: one printable line. Before each read the input is written to
// WORK_DIR/current-input, so a crash leaves it behind.
//   kivo_mutation_fuzzing WORK_DIR ITERATIONS SEED_FOLDER...

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kivo/codecs/ImageCodecs.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Seed {
  std::string name;
  Bytes bytes;
};

// 4 Mpixel: a larger claim must be refused before anything is decoded.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 22;

// Where every decoded byte is read to.
volatile unsigned char readBack;

Bytes ReadFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CMutator {
 public:
  explicit CMutator(std::uint32_t seed) : random(seed) {}

  // Below n (n > 0); plain modulo keeps the sequence the same in every build.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(random() % n); }

  Bytes Mutate(const Bytes &seed) {
    Bytes bytes = seed;
    const std::size_t steps = 1 + Below(4);
    for (std::size_t step = 0; step < steps; ++step) MutateOnce(bytes);
    return bytes;
  }

 private:
  void MutateOnce(Bytes &bytes) {
    if (bytes.empty()) {
      bytes.push_back(static_cast<unsigned char>(random()));
      return;
    }
    static const unsigned char kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    const std::size_t at = Below(bytes.size());
    switch (Below(7)) {
      case 0:  // one bit
        bytes[at] ^= static_cast<unsigned char>(1u << Below(8));
        break;
      case 1:  // an edge value
        bytes[at] = kEdges[Below(sizeof kEdges)];
        break;
      case 2:  // a big number where sizes and offsets sit
        for (std::size_t i = at; i < std::min(bytes.size(), at + 4); ++i) bytes[i] = Below(2) ? 0xFF : 0x7F;
        break;
      case 3:  // cut short
        bytes.resize(at);
        break;
      case 4: {  // bytes inserted
        const std::size_t count = 1 + Below(16);
        Bytes inserted(count);
        for (unsigned char &b : inserted) b = static_cast<unsigned char>(random());
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
        break;
      }
      case 5: {  // a chunk repeated
        const std::size_t count = std::min(bytes.size() - at, 1 + Below(64));
        const Bytes chunk(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(Below(bytes.size())), chunk.begin(), chunk.end());
        break;
      }
      default:  // a random byte
        bytes[at] = static_cast<unsigned char>(random());
        break;
    }
  }

  std::mt19937 random;
};

// What a refusal must be: one line of printable text.
bool IsClearRefusal(const std::string &failure) {
  if (failure.empty() || failure.size() > 400) return false;
  return std::all_of(failure.begin(), failure.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool IsValidPicture(const CRasterImage &image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return false;
  if (static_cast<std::int64_t>(image.width) * image.height > kMaxPixels) return false;
  if (image.type == eGray8) return image.bytesPerPixel == 1;
  return image.bytesPerPixel == 3;
}

// The outcome of one read, as a problem's description; empty when sound.
std::string ReadWhole(const Bytes &bytes, const std::filesystem::path *file, const ReadOptions &options) {
  CRasterImage image;
  const std::string failure =
      file ? ReadImage(file->string(), image, options) : ReadImage(bytes.data(), bytes.size(), image, options);
  if (!failure.empty()) {
    if (image.pixels != nullptr) return "a refusal left a picture: " + failure;
    return IsClearRefusal(failure) ? "" : "an unclear refusal: \"" + failure + "\"";
  }
  if (!IsValidPicture(image)) return "a picture without a valid size, type or buffer";
  // Every byte of the buffer is readable (a sanitizer build checks it).
  const std::size_t size = static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height;
  for (std::size_t i = 0; i < size; ++i) readBack = image.pixels[i];
  return "";
}

std::string ReadRows(const Bytes &bytes, const ReadOptions &options) {
  std::string failure;
  const std::unique_ptr<CRowSource> source = OpenRowSource(bytes.data(), bytes.size(), options, failure);
  if (source == nullptr) return IsClearRefusal(failure) ? "" : "an unclear refusal: \"" + failure + "\"";
  const RowLayout &layout = source->Layout();
  if (layout.width <= 0 || layout.height <= 0 || (layout.type != eGray8 && layout.type != eRGB24Interleaved)) {
    return "a row source without a valid size or type";
  }
  Bytes row(static_cast<std::size_t>(layout.width) * (layout.type == eGray8 ? 1 : 3));
  for (int y = 0; y < layout.height; ++y) {
    if (!source->ReadRow(row.data())) {
      return IsClearRefusal(source->Failure()) ? "" : "an unclear row failure: \"" + source->Failure() + "\"";
    }
  }
  return "";
}

std::vector<Seed> LoadSeeds(int argc, char **argv) {
  std::vector<Seed> seeds;
  for (int i = 3; i < argc; ++i) {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(argv[i])) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same order everywhere
    for (const auto &file : files) {
      seeds.push_back(
          {std::filesystem::path(argv[i]).filename().string() + "/" + file.filename().string(), ReadFile(file)});
    }
  }
  return seeds;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s WORK_DIR ITERATIONS SEED_FOLDER...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path work = argv[1];
  const long iterations = std::strtol(argv[2], nullptr, 10);
  std::filesystem::create_directories(work);
  const std::vector<Seed> seeds = LoadSeeds(argc, argv);
  if (seeds.empty()) {
    std::fprintf(stderr, "no seed files\n");
    return 2;
  }
  const std::filesystem::path current = work / "current-input";
  CMutator mutator(20261226);
  long problems = 0;
  double slowest = 0;
  std::string slowestName;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < iterations; ++i) {
    const Seed &seed = seeds[mutator.Below(seeds.size())];
    const Bytes input = mutator.Mutate(seed.bytes);
    WriteFile(current, input);
    ReadOptions options;
    options.maxPixels = kMaxPixels;
    options.page = mutator.Below(4) == 0 ? 1 : 0;
    const auto before = std::chrono::steady_clock::now();
    std::string problem;
    switch (i % 3) {
      case 0:
        problem = ReadWhole(input, nullptr, options);
        break;
      case 1:
        problem = ReadWhole(input, &current, options);
        break;
      default:
        options.memoryBudget = std::int64_t{64} << 20;
        problem = ReadRows(input, options);
        break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowestName = seed.name + " (iteration " + std::to_string(i) + ")";
    }
    if (!problem.empty()) {
      const std::filesystem::path kept = work / ("finding-" + std::to_string(i));
      WriteFile(kept, input);
      std::fprintf(stderr, "iteration %ld, from %s: %s; input kept as %s\n", i, seed.name.c_str(), problem.c_str(),
                   kept.string().c_str());
      ++problems;
    }
  }
  std::filesystem::remove(current);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld mutated inputs from %zu seeds in %.1f s, %ld problems; slowest read %.2f s: %s\n", iterations,
              seeds.size(), total, problems, slowest, slowestName.c_str());
  return problems == 0 ? 0 : 1;
}
