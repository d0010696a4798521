// Prints what the peer comparisons of the thresholds need, for a script that
// runs the peer on the same pictures: for each image file named, its grey
// histogram and every automatic level.
//
//   threshold_probe levels FILE...
//     hist NAME c0 c1 ... c255
//     level NAME METHOD LEVEL      (one line per method)

#include <cstdio>
#include <cstring>
#include <memory>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/ImageProcessor.h"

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

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && std::strcmp(argv[1], "levels") == 0) return PrintLevels(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: threshold_probe levels FILE...\n");
  return 2;
}
