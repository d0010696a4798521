// The plug-in's entries, with each instruction set forced in turn, against
// the toolkit's own code: random images of many sizes, every threshold, both
// grey formulas, interleaved and planar colour, regions, and outputs apart
// from the input, in the input's record and in another record over its
// buffer. Every byte of every buffer must agree, and the toolkit must have
// printed nothing for a call that the plug-in took.

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

#include "PluginTestSupport.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"
#include "kivo/plugin/Threading.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/PluginTable.h"
#include "tests/support/StandardOutput.h"

using namespace kivo::detail;

namespace {

using namespace kivotest;
using namespace plugintest;
using KivoPlugin::InstructionSet;

using Operation = std::function<void(const CRasterImage &input, CRasterImage &output)>;
using Entry = std::function<int(const CRasterImage &input, CRasterImage &output)>;

// Index of the first byte where the two differ, or -1.
long FirstDifference(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b) {
  if (a.size() != b.size()) return 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

// One operation set up twice over identical bytes: once for the toolkit,
// once for the plug-in.
class Twin {
 public:
  Twin(const CRasterImage &input, ImageType outputType, Sharing sharing, std::mt19937 &rng) : sharing_(sharing) {
    for (auto &in : inputs_) {
      in = std::make_unique<CRasterImage>(input, false);
      std::memcpy(in->pixels, input.pixels, BufferSize(input));
    }
    if (sharing == Sharing::eSeparate) {
      for (auto &out : outputs_) out = std::make_unique<CRasterImage>(input.width, input.height, outputType);
      FillRandom(*outputs_[0], rng);  // the output's old bytes: to be cleared or overwritten
      std::memcpy(outputs_[1]->pixels, outputs_[0]->pixels, BufferSize(*outputs_[0]));
    } else if (sharing == Sharing::eSharedBuffer) {
      for (int k = 0; k < 2; ++k) {
        outputs_[k] = std::make_unique<CRasterImage>();
        Borrow(*outputs_[k], inputs_[k]->pixels, input.width, input.height, outputType);
      }
    }
  }

  CRasterImage &Input(int k) { return *inputs_[k]; }
  CRasterImage &Output(int k) { return sharing_ == Sharing::eSameRecord ? *inputs_[k] : *outputs_[k]; }

  // Runs both sides and checks that they left the same bytes everywhere.
  void ExpectSameResult(const Operation &toolkit, const Entry &entry, const std::string &what) {
    const std::string printed = CapturedStdout([&] { toolkit(Input(0), Output(0)); });
    ASSERT_EQ(printed, "") << what << ": the plug-in must not take a call that the toolkit rejects";
    ASSERT_EQ(entry(Input(1), Output(1)), 1) << what << ": the plug-in declined";
    const long inputAt = FirstDifference(Snapshot(Input(0)), Snapshot(Input(1)));
    EXPECT_EQ(inputAt, -1) << what << ": input buffers differ at byte " << inputAt;
    if (sharing_ == Sharing::eSeparate) {
      const long outputAt = FirstDifference(Snapshot(Output(0)), Snapshot(Output(1)));
      EXPECT_EQ(outputAt, -1) << what << ": outputs differ at byte " << outputAt << " of " << BufferSize(Output(0));
    }
  }

 private:
  Sharing sharing_;
  std::unique_ptr<CRasterImage> inputs_[2];
  std::unique_ptr<CRasterImage> outputs_[2];
};

std::string Describe(const Size &size, const char *operation, Sharing sharing) {
  std::ostringstream text;
  text << operation << " " << SizeName(size) << ", output " << NameOf(sharing);
  return text.str();
}

class PluginExactness : public testing::TestWithParam<InstructionSet> {
 protected:
  void SetUp() override {
    // The reference is the toolkit's own code: no plug-in sits beside this test.
    for (const PluginEntry entry : pluginTable) ASSERT_EQ(entry, nullptr);
    if (!KivoPlugin::ForceInstructionSet(GetParam()))
      GTEST_SKIP() << KivoPlugin::NameOf(GetParam()) << " is not supported here";
  }
  void TearDown() override { KivoPlugin::UseBestInstructionSet(); }

  // Row k of an arena whose rows start on 64-byte boundaries, with room for
  // 448 bytes and an offset.
  static constexpr std::size_t kStride = 512;
  std::uint8_t *AlignedRow(int k) {
    const auto base = (reinterpret_cast<std::uintptr_t>(arena_.data()) + 63) & ~std::uintptr_t{63};
    return reinterpret_cast<std::uint8_t *>(base) + k * kStride;
  }

  std::mt19937 rng_{20240601u + static_cast<unsigned>(GetParam())};
  std::vector<std::uint8_t> arena_ = std::vector<std::uint8_t>(3 * kStride + 64);

  // Interleaved colour on a 64-byte boundary, with room for 448 pixels and
  // an offset.
  std::uint8_t *AlignedColour() {
    const auto base = (reinterpret_cast<std::uintptr_t>(colour_.data()) + 63) & ~std::uintptr_t{63};
    return reinterpret_cast<std::uint8_t *>(base);
  }
  std::vector<std::uint8_t> colour_ = std::vector<std::uint8_t>(3 * 448 + 128);
};

TEST_P(PluginExactness, ThresholdAgreesAtEveryThreshold) {
  CRasterImage input(67, 5, eGray8);
  FillRandom(input, rng_);
  for (int threshold = 0; threshold <= 255; ++threshold)
    for (const Sharing sharing : kAllSharings) {
      Twin twin(input, eGray8, sharing, rng_);
      twin.ExpectSameResult(
          [&](const CRasterImage &in, CRasterImage &out) {
            ImageProcessor::ThresholdBinarize(in, out, static_cast<unsigned char>(threshold));
          },
          [&](const CRasterImage &in, CRasterImage &out) { return Optimized_ThresholdBinarize(&in, &out, threshold); },
          "threshold " + std::to_string(threshold) + ", output " + NameOf(sharing));
    }
}

TEST_P(PluginExactness, ThresholdAgreesOnEverySize) {
  for (const Size &size : kSizes)
    for (const Sharing sharing : kAllSharings) {
      CRasterImage input(size.width, size.height, eGray8);
      FillRandom(input, rng_);
      const int threshold = Uniform(rng_, 0, 255);
      Twin twin(input, eGray8, sharing, rng_);
      twin.ExpectSameResult(
          [&](const CRasterImage &in, CRasterImage &out) {
            ImageProcessor::ThresholdBinarize(in, out, static_cast<unsigned char>(threshold));
          },
          [&](const CRasterImage &in, CRasterImage &out) { return Optimized_ThresholdBinarize(&in, &out, threshold); },
          Describe(size, "threshold", sharing));
    }
}

struct GreyCase {
  ImageType inputType;
  bool approximateGray;
  const char *name;
};

constexpr GreyCase kGreyCases[] = {
    {eRGB24Interleaved, true, "interleaved, quarter weights"},
    {eRGB24Interleaved, false, "interleaved, weighted"},
    {eRGB24Planar, true, "planar, quarter weights"},
    {eRGB24Planar, false, "planar, weighted"},
};

// The grey output is either an image of its own or a grey record that starts
// at the colour buffer's first byte.
constexpr Sharing kGreySharings[] = {Sharing::eSeparate, Sharing::eSharedBuffer};

TEST_P(PluginExactness, GreyConversionAgreesOnEverySize) {
  for (const Size &size : kSizes)
    for (const GreyCase &c : kGreyCases)
      for (const Sharing sharing : kGreySharings) {
        CRasterImage input(size.width, size.height, c.inputType);
        FillRandom(input, rng_);
        Twin twin(input, eGray8, sharing, rng_);
        twin.ExpectSameResult([&](const CRasterImage &in,
                                  CRasterImage &out) { ImageProcessor::ConvertImage(in, out, c.approximateGray); },
                              [&](const CRasterImage &in, CRasterImage &out) {
                                return Optimized_ConvertImage(&in, &out, c.approximateGray, nullptr);
                              },
                              Describe(size, c.name, sharing));
      }
}

// Only the low byte of the flag counts: 0x100 means false, 0x1FF true.
TEST_P(PluginExactness, GreyConversionReadsTheFlagsLowByte) {
  CRasterImage input(97, 3, eRGB24Interleaved);
  FillRandom(input, rng_);
  for (const int flag : {0x100, 0x1FF, -256}) {
    const bool approximate = (flag & 0xFF) != 0;
    Twin twin(input, eGray8, Sharing::eSeparate, rng_);
    twin.ExpectSameResult(
        [&](const CRasterImage &in, CRasterImage &out) { ImageProcessor::ConvertImage(in, out, approximate); },
        [&](const CRasterImage &in, CRasterImage &out) { return Optimized_ConvertImage(&in, &out, flag, nullptr); },
        "flag " + std::to_string(flag));
  }
}

TEST_P(PluginExactness, GreyConversionAgreesWithRegions) {
  constexpr Size kRegionSizes[] = {{1, 1}, {3, 2}, {37, 23}, {97, 9}, {300, 4}};
  for (const Size &size : kRegionSizes)
    for (const GreyCase &c : kGreyCases)
      for (const Sharing sharing : kGreySharings)
        for (int k = 0; k < 6; ++k) {
          CRasterImage input(size.width, size.height, c.inputType);
          FillRandom(input, rng_);
          RegionOfInterest region{};
          region.minX = RandomBound(rng_, size.width);
          region.maxX = RandomBound(rng_, size.width);
          region.minY = RandomBound(rng_, size.height);
          region.maxY = RandomBound(rng_, size.height);
          std::ostringstream what;
          what << Describe(size, c.name, sharing) << ", region x " << region.minX << ".." << region.maxX << " y "
               << region.minY << ".." << region.maxY;
          Twin twin(input, eGray8, sharing, rng_);
          twin.ExpectSameResult(
              [&](const CRasterImage &in, CRasterImage &out) {
                ImageProcessor::ConvertImage(in, out, c.approximateGray, &region);
              },
              [&](const CRasterImage &in, CRasterImage &out) {
                return Optimized_ConvertImage(&in, &out, c.approximateGray, &region);
              },
              what.str());
        }
}

struct MorphologyCase {
  const char *name;
  void (*toolkit)(const CRasterImage &, CRasterImage &, const RegionOfInterest *);
  int (*entry)(const CRasterImage *, CRasterImage *, const RegionOfInterest *);
};

const MorphologyCase kMorphologyCases[] = {
    {"erosion", Erode3x3, Optimized_Erode3x3},
    {"dilation", Dilate3x3, Optimized_Dilate3x3},
};

TEST_P(PluginExactness, ErosionAndDilationAgreeOnEverySize) {
  for (const Size &size : kSizes)
    for (const MorphologyCase &c : kMorphologyCases)
      for (const Sharing sharing : kAllSharings)
        for (int k = 0; k < 2; ++k) {
          CRasterImage input(size.width, size.height, eGray8);
          FillRandom(input, rng_);  // the byte behind the pixels too: the snapshots compare it
          FillRandomBinary(input, rng_);
          Twin twin(input, eGray8, sharing, rng_);
          twin.ExpectSameResult([&](const CRasterImage &in, CRasterImage &out) { c.toolkit(in, out, nullptr); },
                                [&](const CRasterImage &in, CRasterImage &out) { return c.entry(&in, &out, nullptr); },
                                Describe(size, c.name, sharing));
        }
}

// The kernels themselves against their scalar twins at every length up to
// a few vector blocks, so that each way a row can end is met.
TEST_P(PluginExactness, KernelsAgreeWithTheirScalarTwinsAtEveryLength) {
  if (GetParam() == InstructionSet::eScalar) GTEST_SKIP() << "the scalar kernels are the twins themselves";
  const KivoPlugin::KernelSet &kernels = KivoPlugin::ActiveKernels();
  const KivoPlugin::KernelSet &scalar = KivoPlugin::Scalar::kKernels;
  constexpr int kLongest = 448;  // seven of the widest vectors: the 16-column ends around a chain of them
  std::vector<std::uint8_t> a(3 * kLongest), b(kLongest), c(kLongest), expected, actual;
  auto randomize = [&](std::vector<std::uint8_t> &bytes, bool binary) {
    for (auto &byte : bytes)
      byte = static_cast<std::uint8_t>(binary ? (Uniform(rng_, 0, 5) ? 255 : 0) : Uniform(rng_, 0, 255));
  };
  for (int n = 0; n <= kLongest; ++n) {
    // Past the n bytes a guard of a vector's width, which no kernel may write.
    expected.assign(n, 0x5A), actual.assign(n, 0xA5);
    expected.resize(n + 64, 0xC3), actual.resize(n + 64, 0xC3);
    randomize(a, false), randomize(b, false), randomize(c, false);
    std::copy_n(a.begin(), 3 * n, AlignedColour());
    const auto threshold = static_cast<std::uint8_t>(Uniform(rng_, 0, 255));
    const std::string at = "length " + std::to_string(n);
    scalar.threshold(a.data(), expected.data(), n, threshold);
    kernels.threshold(a.data(), actual.data(), n, threshold);
    EXPECT_EQ(actual, expected) << "threshold, " << at;
    for (const bool quarter : {true, false}) {
      // The colour bytes at several offsets from a 64-byte boundary: the
      // widest kernel starts its blocks on one.
      for (const int offset : {0, 1, 16, 47}) {
        const std::uint8_t *rgb = AlignedColour() + offset;
        (quarter ? scalar.quarterGreyFromInterleaved : scalar.weightedGreyFromInterleaved)(rgb, expected.data(), n);
        (quarter ? kernels.quarterGreyFromInterleaved : kernels.weightedGreyFromInterleaved)(rgb, actual.data(), n);
        EXPECT_EQ(actual, expected) << "grey from interleaved, " << at << ", colour at offset " << offset;
      }
      (quarter ? scalar.quarterGreyFromPlanar : scalar.weightedGreyFromPlanar)(a.data(), b.data(), c.data(),
                                                                               expected.data(), n);
      (quarter ? kernels.quarterGreyFromPlanar : kernels.weightedGreyFromPlanar)(a.data(), b.data(), c.data(),
                                                                                 actual.data(), n);
      EXPECT_EQ(actual, expected) << "grey from planar, " << at;
    }
    if (n < 3) continue;
    // The three input rows at each alignment that the kernels tell apart: on
    // a 64-byte boundary, 16 bytes past one (as large buffers of the C
    // runtime lie) and odd.
    for (const int offset : {0, 16, 1}) {
      std::uint8_t *rows[3];
      for (int k = 0; k < 3; ++k) {
        rows[k] = AlignedRow(k) + offset;
        for (int x = 0; x < n; ++x)
          rows[k][x] = Uniform(rng_, 0, 5) != 0 ? static_cast<std::uint8_t>(Uniform(rng_, 1, 255)) : 0;
      }
      std::vector<std::uint8_t> scratch(n + KivoPlugin::kMorphologyScratchExtra);
      const std::string where = at + ", rows at offset " + std::to_string(offset);
      scalar.erodeRow(rows[0], rows[1], rows[2], expected.data(), n, scratch.data());
      kernels.erodeRow(rows[0], rows[1], rows[2], actual.data(), n, scratch.data());
      EXPECT_EQ(actual, expected) << "erosion row, " << where;
      scalar.dilateRow(rows[0], rows[1], rows[2], expected.data(), n, scratch.data());
      kernels.dilateRow(rows[0], rows[1], rows[2], actual.data(), n, scratch.data());
      EXPECT_EQ(actual, expected) << "dilation row, " << where;
    }
  }
}

// The fused grey-and-threshold kernels, the scalar twins included, against
// the grey kernel followed by the threshold kernel, at every length and
// threshold edge, colour at several offsets from a 64-byte boundary and a
// guard past the row that no kernel may write.
TEST_P(PluginExactness, GreyThresholdKernelsAgreeWithGreyThenThresholdAtEveryLength) {
  const KivoPlugin::KernelSet &kernels = KivoPlugin::ActiveKernels();
  const KivoPlugin::KernelSet &scalar = KivoPlugin::Scalar::kKernels;
  constexpr int kLongest = 448;
  std::vector<std::uint8_t> red(kLongest), green(kLongest), blue(kLongest), grey(kLongest), expected, actual;
  for (int n = 0; n <= kLongest; ++n) {
    for (auto *plane : {&red, &green, &blue})
      for (auto &byte : *plane) byte = static_cast<std::uint8_t>(Uniform(rng_, 0, 255));
    for (int k = 0; k < 3 * n; ++k) AlignedColour()[k] = static_cast<std::uint8_t>(Uniform(rng_, 0, 255));
    const int drawn = Uniform(rng_, 0, 255);
    const auto threshold = static_cast<std::uint8_t>(n % 3 == 0 ? 1 : n % 3 == 1 ? 255 : drawn);
    const std::string at = "length " + std::to_string(n) + ", threshold " + std::to_string(threshold);
    auto expectSame = [&](const char *what, const std::function<void(const KivoPlugin::KernelSet &)> &fused) {
      expected.assign(n + 64, 0xC3);
      scalar.threshold(grey.data(), expected.data(), n, threshold);
      for (const KivoPlugin::KernelSet *set : {&kernels, &scalar}) {
        actual.assign(n, 0xA5), actual.resize(n + 64, 0xC3);
        fused(*set);
        EXPECT_EQ(actual, expected) << what << ", " << at << (set == &scalar ? ", scalar twin" : "");
      }
    };
    for (const bool quarter : {true, false}) {
      for (const int offset : {0, 1, 16, 47}) {
        const std::uint8_t *rgb = AlignedColour() + offset;
        (quarter ? scalar.quarterGreyFromInterleaved : scalar.weightedGreyFromInterleaved)(rgb, grey.data(), n);
        expectSame(quarter ? "quarter grey from interleaved" : "weighted grey from interleaved",
                   [&](const KivoPlugin::KernelSet &set) {
                     (quarter ? set.quarterGreyThresholdFromInterleaved : set.weightedGreyThresholdFromInterleaved)(
                         rgb, actual.data(), n, threshold);
                   });
      }
      (quarter ? scalar.quarterGreyFromPlanar : scalar.weightedGreyFromPlanar)(red.data(), green.data(), blue.data(),
                                                                               grey.data(), n);
      expectSame(quarter ? "quarter grey from planar" : "weighted grey from planar",
                 [&](const KivoPlugin::KernelSet &set) {
                   (quarter ? set.quarterGreyThresholdFromPlanar : set.weightedGreyThresholdFromPlanar)(
                       red.data(), green.data(), blue.data(), actual.data(), n, threshold);
                 });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachInstructionSet, PluginExactness, testing::ValuesIn(KivoPlugin::kAllInstructionSets),
                         [](const testing::TestParamInfo<InstructionSet> &info) {
                           return std::string(KivoPlugin::NameOf(info.param));
                         });

// The entries split over every thread count from 1 to the processors this
// process may use, each image cut into bands of single rows so that band
// edges fall on every row: the results must not change.
class ThreadedExactness : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    for (const PluginEntry entry : pluginTable) ASSERT_EQ(entry, nullptr);
    ASSERT_EQ(KivoPlugin::SetThreadLimit(GetParam()), GetParam());
    KivoPlugin::SetSplitEveryImage(true);
  }
  void TearDown() override {
    KivoPlugin::SetSplitEveryImage(false);
    KivoPlugin::SetThreadLimit(0);
  }
  std::mt19937 rng_{77u + static_cast<unsigned>(GetParam())};
};

// Few rows (fewer than threads) and many, narrow and wide, odd and even.
constexpr Size kThreadedSizes[] = {{1, 1}, {5, 2}, {3, 3}, {33, 7}, {64, 31}, {97, 64}, {641, 37}};

TEST_P(ThreadedExactness, ThresholdAndGreyConversionAgree) {
  for (const Size &size : kThreadedSizes) {
    for (const Sharing sharing : kAllSharings) {
      CRasterImage input(size.width, size.height, eGray8);
      FillRandom(input, rng_);
      Twin twin(input, eGray8, sharing, rng_);
      twin.ExpectSameResult(
          [](const CRasterImage &in, CRasterImage &out) { ImageProcessor::ThresholdBinarize(in, out, 100); },
          [](const CRasterImage &in, CRasterImage &out) { return Optimized_ThresholdBinarize(&in, &out, 100); },
          Describe(size, "threshold", sharing));
    }
    for (const GreyCase &c : kGreyCases)
      for (const Sharing sharing : kGreySharings)
        for (const bool withRegion : {false, true}) {
          CRasterImage input(size.width, size.height, c.inputType);
          FillRandom(input, rng_);
          RegionOfInterest region{};
          region.minX = size.width / 3, region.minY = size.height / 4;
          region.maxX = size.width - 2, region.maxY = size.height - 1;
          const RegionOfInterest *chosen = withRegion ? &region : nullptr;
          Twin twin(input, eGray8, sharing, rng_);
          twin.ExpectSameResult(
              [&](const CRasterImage &in, CRasterImage &out) {
                ImageProcessor::ConvertImage(in, out, c.approximateGray, chosen);
              },
              [&](const CRasterImage &in, CRasterImage &out) {
                return Optimized_ConvertImage(&in, &out, c.approximateGray, chosen);
              },
              Describe(size, c.name, sharing) + (withRegion ? ", region" : ""));
        }
  }
}

// In place, every band edge needs its neighbours' input rows kept aside.
TEST_P(ThreadedExactness, ErosionAndDilationAgree) {
  for (const Size &size : kThreadedSizes)
    for (const MorphologyCase &c : kMorphologyCases)
      for (const Sharing sharing : kAllSharings)
        for (int k = 0; k < 3; ++k) {
          CRasterImage input(size.width, size.height, eGray8);
          FillRandomBinary(input, rng_);
          Twin twin(input, eGray8, sharing, rng_);
          twin.ExpectSameResult([&](const CRasterImage &in, CRasterImage &out) { c.toolkit(in, out, nullptr); },
                                [&](const CRasterImage &in, CRasterImage &out) { return c.entry(&in, &out, nullptr); },
                                Describe(size, c.name, sharing));
        }
}

INSTANTIATE_TEST_SUITE_P(EachThreadCount, ThreadedExactness, testing::Range(1, KivoPlugin::UsableProcessorCount() + 1),
                         [](const testing::TestParamInfo<int> &info) {
                           return std::to_string(info.param) + "Threads";
                         });

}  // namespace
