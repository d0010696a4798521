// The quality tables of docs/evaluation.md: F-measure, PSNR and DRD of each
// binarization method on each quality page. The test prints the tables
// (ctest -V, or the program itself), checks what they show, and that the
// document carries them as printed: a method added to kMethods needs its
// rows pasted there.
// With KIVO_QUALITY_PAGES=FOLDER it also writes each page and its ground
// truth there as PGM, for kivo-binarize and kivo-eval.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "kivo/eval/BinarizationMeasures.h"
#include "kivo/image/SaveToFile.h"
#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"
#include "tests/eval/QualityPages.h"
#include "tests/support/PluginSlots.h"

namespace {

// Binarizes a grey page into binary, of the same size.
using Method = std::function<void(const CRasterImage &grey, CRasterImage &binary)>;

struct NamedMethod {
  const char *name;
  Method binarize;
};

void Otsu(const CRasterImage &grey, CRasterImage &binary) {
  ImageProcessor::ThresholdBinarize(grey, binary, ImageProcessor::OtsuThreshold(grey));
}

// A global level for the >= rule; 256 sets no pixel (all ink). A method
// without a level (Minimum without two peaks) fails the page in the command:
// here it counts as finding no ink.
template <GlobalLevelMethod kMethod>
void Automatic(const CRasterImage &grey, CRasterImage &binary) {
  const int level = ImageProcessor::AutomaticLevel(grey, kMethod);
  if (level >= 256) {
    ImageProcessor::ClearImage(binary);
  } else {
    ImageProcessor::ThresholdBinarize(grey, binary, static_cast<unsigned char>(level < 0 ? 0 : level));
  }
}

// A local method with its defaults.
template <LocalMethod kMethod>
void Local(const CRasterImage &grey, CRasterImage &binary) {
  ImageProcessor::LocalThreshold(grey, binary, LocalThresholdDefaults(kMethod));
}

const NamedMethod kMethods[] = {
    {"Otsu", Otsu},
    {"level 39 (the demo's start)",
     [](const CRasterImage &grey, CRasterImage &binary) { ImageProcessor::ThresholdBinarize(grey, binary, 39); }},
    {"Otsu, then the opening of mask 3 (kivo-binarize's default)",
     [](const CRasterImage &grey, CRasterImage &binary) {
       Otsu(grey, binary);
       CRasterImage eroded(grey.width, grey.height, eGray8);
       ImageProcessor::Erode(binary, eroded, 3);
       ImageProcessor::Dilate(eroded, binary, 3);
     }},
    {"Otsu, then --despeckle 10",
     [](const CRasterImage &grey, CRasterImage &binary) {
       Otsu(grey, binary);
       ImageProcessor::Despeckle(binary, binary, 10);
     }},
    {"Triangle", Automatic<GlobalLevelMethod::eTriangle>},
    {"IsoData", Automatic<GlobalLevelMethod::eIsoData>},
    {"Li", Automatic<GlobalLevelMethod::eLi>},
    {"Yen", Automatic<GlobalLevelMethod::eYen>},
    {"Mean", Automatic<GlobalLevelMethod::eMean>},
    {"Minimum", Automatic<GlobalLevelMethod::eMinimum>},
    {"Mean-C (window 51, C 40)", Local<LocalMethod::eMean>},
    {"Gaussian-C (window 101, C 40)", Local<LocalMethod::eGaussian>},
    {"Niblack (window 101, k -1.2)", Local<LocalMethod::eNiblack>},
    {"Sauvola (window 51, k 0.3, R 128)", Local<LocalMethod::eSauvola>},
    {"Wolf-Jolion (window 31, k 0.7)", Local<LocalMethod::eWolf>},
    {"NICK (window 51, k -0.2)", Local<LocalMethod::eNick>},
    {"Bradley-Roth (window 51, t 20)", Local<LocalMethod::eBradley>},
    {"Bernsen (window 51, L 30)", Local<LocalMethod::eBernsen>},
    {"Phansalkar (window 51, k 0.35, R 0.5, p 2, q 10)", Local<LocalMethod::ePhansalkar>},
};

// The page in grey by the command's default (quarter-weight) formula.
std::unique_ptr<CRasterImage> GreyOf(const CRasterImage &page) {
  auto grey = std::make_unique<CRasterImage>(page.width, page.height, eGray8);
  ImageProcessor::ConvertImage(page, *grey, true);
  return grey;
}

// The page's name as a file name: letters and digits, the rest dashes.
std::string FileStem(const std::string &name) {
  std::string stem;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      stem += c;
    } else if (!stem.empty() && stem.back() != '-') {
      stem += '-';
    }
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  return stem;
}

void SavePage(const std::string &folder, const QualityPage &page, const CRasterImage &grey) {
  CRasterImage truth(grey.width, grey.height, eGray8);
  for (std::size_t i = 0; i < page.truth.PixelCount(); ++i) truth.pixels[i] = page.truth.ink[i] ? 0 : 255;
  const std::string stem = folder + "/" + FileStem(page.name);
  EXPECT_TRUE(SaveToFile(grey, (stem + ".pgm").c_str())) << stem;
  EXPECT_TRUE(SaveToFile(truth, (stem + "-truth.pgm").c_str())) << stem;
}

// method, then page
using Scores = std::map<std::string, std::map<std::string, BinarizationMeasures>>;

// One table of docs/evaluation.md: a row per method, a column per page.
std::string TableOf(const Scores &scores, const std::vector<QualityPage> &pages,
                    double BinarizationMeasures::*measure) {
  std::string table = "| method |";
  for (const QualityPage &page : pages) table += " " + page.name + " |";
  table += "\n|---|";
  for (std::size_t i = 0; i < pages.size(); ++i) table += "---|";
  table += "\n";
  for (const NamedMethod &method : kMethods) {
    table += std::string("| ") + method.name + " |";
    for (const QualityPage &page : pages) {
      char figure[32];
      std::snprintf(figure, sizeof figure, " %.2f |", scores.at(method.name).at(page.name).*measure);
      table += figure;
    }
    table += "\n";
  }
  return table;
}

std::string DocumentText() {
  std::ifstream file(KIVO_SOURCE_DIR "/docs/evaluation.md", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(QualityTable, EveryMethodOnEveryPage) {
  kivotest::BuiltInOnly builtInOnly;
  const std::vector<QualityPage> pages = QualityPages();
  ASSERT_FALSE(pages.empty());
  Scores scores;
  const char *saveFolder = std::getenv("KIVO_QUALITY_PAGES");
  for (const QualityPage &page : pages) {
    const auto grey = GreyOf(*page.image);
    if (saveFolder != nullptr) SavePage(saveFolder, page, *grey);
    for (const NamedMethod &method : kMethods) {
      CRasterImage binary(grey->width, grey->height, eGray8);
      method.binarize(*grey, binary);
      const BinarizationMeasures m = MeasureBinarization(InkOf(binary), page.truth);
      EXPECT_TRUE(std::isfinite(m.fMeasure) && std::isfinite(m.psnr) && std::isfinite(m.drd))
          << page.name << ", " << method.name;
      scores[method.name][page.name] = m;
    }
  }
  // The clean page is easy for a global level; light from one side is where
  // it fails, as the table shows.
  EXPECT_GT(scores["Otsu"]["clean"].fMeasure, 90);
  EXPECT_LT(scores["Otsu"]["lit from one side"].fMeasure, scores["Otsu"]["clean"].fMeasure - 20);

  // The document carries exactly these tables.
  const std::string document = DocumentText();
  for (const auto measure :
       {&BinarizationMeasures::fMeasure, &BinarizationMeasures::psnr, &BinarizationMeasures::drd}) {
    const std::string table = TableOf(scores, pages, measure);
    std::printf("\n%s", table.c_str());
    EXPECT_NE(document.find(table), std::string::npos) << "docs/evaluation.md lacks this table:\n" << table;
  }
}

}  // namespace
