// What the peer comparisons of the thresholds need, for a script that runs
// the peer on the same pictures:
//
//   threshold_probe levels FILE...
//     prints for each file its grey histogram and every automatic level:
//     hist NAME c0 c1 ... c255
//     level NAME METHOD LEVEL      (one line per method)
//   threshold_probe grey FILE OUT.pgm
//     writes the file's grey image
//   threshold_probe local METHOD WINDOW NUMERATOR DENOMINATOR FILE OUT.pgm
//     writes the local threshold of the file's grey image: Niblack, Sauvola
//     (R 128) or NICK with k, or Mean-C with C, the given fraction

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kivo/image/SaveToFile.h"
#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"

namespace {

struct NamedMethod {
  const char *name;
  GlobalLevelMethod method;
};

constexpr NamedMethod kMethods[] = {
    {"otsu", GlobalLevelMethod::eOtsu},       {"triangle", GlobalLevelMethod::eTriangle},
    {"isodata", GlobalLevelMethod::eIsoData}, {"li", GlobalLevelMethod::eLi},
    {"yen", GlobalLevelMethod::eYen},         {"mean", GlobalLevelMethod::eMean},
    {"minimum", GlobalLevelMethod::eMinimum},
};

// The weighted grey of a colour file; a grey file as it is.
std::unique_ptr<CRasterImage> LoadGrey(const char *fileName) {
  CRasterImage picture;
  if (!picture.LoadFromFile(fileName)) return nullptr;
  auto grey = std::make_unique<CRasterImage>(picture.width, picture.height, eGray8);
  ImageProcessor::ConvertImage(picture, *grey, false);
  return grey;
}

int PrintLevels(int count, char **files) {
  for (int i = 0; i < count; ++i) {
    const std::unique_ptr<CRasterImage> loaded = LoadGrey(files[i]);
    if (loaded == nullptr) {
      std::fprintf(stderr, "cannot read %s\n", files[i]);
      return 1;
    }
    const CRasterImage &grey = *loaded;
    unsigned counts[256] = {};
    for (int p = 0; p < grey.width * grey.height; ++p) ++counts[grey.pixels[p]];
    std::printf("hist %s", files[i]);
    for (const unsigned c : counts) std::printf(" %u", c);
    std::printf("\n");
    for (const NamedMethod &m : kMethods) {
      std::printf("level %s %s %d\n", files[i], m.name, ImageProcessor::AutomaticLevel(grey, m.method));
    }
  }
  return 0;
}

// In the order of LocalMethod.
const char *const kLocalNames[] = {"mean",    "niblack", "sauvola",    "wolf",    "nick",
                                   "bradley", "bernsen", "phansalkar", "gaussian"};
constexpr int kLocalCount = sizeof kLocalNames / sizeof kLocalNames[0];

int WriteGrey(const char *file, const char *out) {
  const std::unique_ptr<CRasterImage> grey = LoadGrey(file);
  return grey != nullptr && SaveToFile(*grey, out) ? 0 : 1;
}

int WriteLocal(char **arguments) {
  LocalThresholdParameters p;
  int method = 0;
  while (method < kLocalCount && std::strcmp(kLocalNames[method], arguments[0]) != 0) ++method;
  if (method == kLocalCount) return 2;
  p.method = static_cast<LocalMethod>(method);
  p.window = std::atoi(arguments[1]);
  const CRational fraction = {std::atoi(arguments[2]), std::atoi(arguments[3])};
  p.k = fraction;
  p.c = fraction;
  const std::unique_ptr<CRasterImage> grey = LoadGrey(arguments[4]);
  if (grey == nullptr) return 1;
  CRasterImage binary(grey->width, grey->height, eGray8);
  ImageProcessor::LocalThreshold(*grey, binary, p);
  return SaveToFile(binary, arguments[5]) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && std::strcmp(argv[1], "levels") == 0) return PrintLevels(argc - 2, argv + 2);
  if (argc == 4 && std::strcmp(argv[1], "grey") == 0) return WriteGrey(argv[2], argv[3]);
  if (argc == 8 && std::strcmp(argv[1], "local") == 0) return WriteLocal(argv + 2);
  std::fprintf(stderr, "usage: threshold_probe levels FILE... | grey FILE OUT | local METHOD W NUM DEN FILE OUT\n");
  return 2;
}
