// The erosion and dilation against their brute-force statement on random
// images: many sizes (empty, narrower than the mask, wide enough for long
// runs), densities, regions (inside, across the edges, outside, inverted,
// at the ends of the int range), a separate output full of a foreign byte
// value, and both ways of working in place.

#include <climits>
#include <ostream>
#include <random>
#include <sstream>

#include "MorphologyReference.h"
#include "MorphologyTestSupport.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

struct RandomParam {
  Morphology operation;
  int maskSize;
};

void PrintTo(const RandomParam &param, std::ostream *os) {
  *os << (param.operation == Morphology::eErode ? "erosion" : "dilation") << " mask " << param.maskSize;
}

enum class OutputKind { eSeparate, eSameRecord, eSharedBuffer };

constexpr std::uint8_t kSentinel = 0xA7;  // in the extra byte behind the pixels

int Uniform(std::mt19937 &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

std::vector<std::uint8_t> RandomBinary(std::mt19937 &rng, int width, int height) {
  static constexpr int kPercentSet[] = {0, 5, 30, 50, 80, 95, 100};
  const int percent = kPercentSet[Uniform(rng, 0, 6)];
  const bool anyValue = Uniform(rng, 0, 3) == 0;  // set bytes 1..255, not only 255
  auto setValue = [&] { return anyValue ? static_cast<std::uint8_t>(Uniform(rng, 1, 255)) : std::uint8_t{255}; };
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height);
  for (auto &b : bytes) b = Uniform(rng, 0, 99) < percent ? setValue() : 0;
  // Some images get filled rectangles, for long runs and solid blocks.
  if (width > 0 && height > 0 && Uniform(rng, 0, 1) == 0) {
    for (int k = Uniform(rng, 1, 4); k > 0; --k) {
      const int x0 = Uniform(rng, 0, width - 1), x1 = Uniform(rng, x0, width - 1);
      const int y0 = Uniform(rng, 0, height - 1), y1 = Uniform(rng, y0, height - 1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) bytes[y * width + x] = setValue();
    }
  }
  return bytes;
}

int RandomBound(std::mt19937 &rng, int size) {
  switch (Uniform(rng, 0, 40)) {
    case 0:
      return INT_MIN;
    case 1:
      return INT_MAX;
    default:
      return Uniform(rng, -4, size + 3);
  }
}

std::string Describe(const MorphologyCase &c, OutputKind kind) {
  std::ostringstream text;
  text << c.width << "x" << c.height << " mask " << c.maskSize << " output kind " << static_cast<int>(kind);
  if (c.region)
    text << " region x " << c.region->minX << ".." << c.region->maxX << " y " << c.region->minY << ".."
         << c.region->maxY;
  text << "\ninput:\n" << PictureOf(c.input, c.width);
  return text.str();
}

void Run(const MorphologyCase &c, const CRasterImage &input, CRasterImage &output) {
  if (c.operation == Morphology::eErode)
    ImageProcessor::Erode(input, output, c.maskSize, c.region);
  else
    ImageProcessor::Dilate(input, output, c.maskSize, c.region);
}

// Runs one case and checks every byte of the output, the extra byte behind
// it and, for a separate output, that the input stayed as it was.
void Check(const MorphologyCase &c, OutputKind kind) {
  SCOPED_TRACE(Describe(c, kind));
  const std::size_t count = c.input.size();
  CRasterImage input(c.width, c.height, eGray8);
  std::copy(c.input.begin(), c.input.end(), input.pixels);
  input.pixels[count] = kSentinel;

  std::vector<std::uint8_t> actual;
  if (kind == OutputKind::eSeparate) {
    CRasterImage output(c.width, c.height, eGray8);
    std::copy(c.outputBefore.begin(), c.outputBefore.end(), output.pixels);
    output.pixels[count] = kSentinel;
    Run(c, input, output);
    actual = BytesOf(output);
    EXPECT_EQ(output.pixels[count], kSentinel);
    EXPECT_EQ(BytesOf(input), c.input);
  } else if (kind == OutputKind::eSameRecord) {
    Run(c, input, input);
    actual = BytesOf(input);
  } else {
    CRasterImage alias(c.width, c.height, eGray8, true);
    alias.pixels = input.pixels;  // borrowed: the alias never releases it
    Run(c, input, alias);
    actual = BytesOf(input);
  }
  EXPECT_EQ(input.pixels[count], kSentinel);
  const std::vector<std::uint8_t> expected = ExpectedMorphology(c);
  EXPECT_EQ(PictureOf(actual, c.width), PictureOf(expected, c.width));
  EXPECT_EQ(actual, expected);  // the picture shows other garbage bytes alike
}

class RandomMorphologyTest : public MorphologyTest, public ::testing::WithParamInterface<RandomParam> {};

TEST_P(RandomMorphologyTest, MatchesDirectStatement) {
  const RandomParam param = GetParam();
  std::mt19937 rng(1000u * param.maskSize + static_cast<unsigned>(param.operation));
  for (int i = 0; i < 250 && !HasFailure(); ++i) {
    MorphologyCase c;
    c.operation = param.operation;
    c.maskSize = param.maskSize;
    const bool tiny = Uniform(rng, 0, 6) == 0;
    c.width = tiny ? Uniform(rng, 0, 4) : Uniform(rng, 1, 40);
    c.height = tiny ? Uniform(rng, 0, 4) : Uniform(rng, 1, 24);
    c.input = RandomBinary(rng, c.width, c.height);
    c.outputBefore.resize(c.input.size());
    for (auto &b : c.outputBefore) b = static_cast<std::uint8_t>(Uniform(rng, 0, 255));
    RegionOfInterest region = Region(RandomBound(rng, c.width), RandomBound(rng, c.height), RandomBound(rng, c.width),
                                     RandomBound(rng, c.height));
    c.region = Uniform(rng, 0, 3) == 0 ? nullptr : &region;
    const auto kind = static_cast<OutputKind>(Uniform(rng, 0, 2));
    c.inPlace = kind != OutputKind::eSeparate;
    Check(c, kind);
  }
}

// Wide white-noise frames at the densities where the per-pixel cases change
// most often, whole image and with a region, apart and in place.
TEST_P(RandomMorphologyTest, NoiseFramesMatchDirectStatement) {
  const RandomParam param = GetParam();
  std::mt19937 rng(7u * param.maskSize + static_cast<unsigned>(param.operation));
  for (double density : {0.5, 0.9, 0.926}) {
    std::bernoulli_distribution white(density);
    for (int i = 0; i < 4 && !HasFailure(); ++i) {
      MorphologyCase c;
      c.operation = param.operation;
      c.maskSize = param.maskSize;
      c.width = 203 + i;
      c.height = 37;
      c.input.resize(static_cast<std::size_t>(c.width) * c.height);
      for (auto &b : c.input) b = white(rng) ? 255 : 0;
      c.outputBefore.assign(c.input.size(), 0x33);
      RegionOfInterest region = Region(5, 3, c.width - 9, c.height - 4);
      c.region = i % 2 ? &region : nullptr;
      const OutputKind kind = i < 2 ? OutputKind::eSeparate : OutputKind::eSameRecord;
      c.inPlace = kind != OutputKind::eSeparate;
      Check(c, kind);
    }
  }
}

std::vector<RandomParam> AllParams() {
  std::vector<RandomParam> params;
  for (Morphology operation : {Morphology::eErode, Morphology::eDilate})
    for (int maskSize = 2; maskSize <= 11; ++maskSize) params.push_back({operation, maskSize});
  return params;
}

INSTANTIATE_TEST_SUITE_P(Masks, RandomMorphologyTest, ::testing::ValuesIn(AllParams()),
                         [](const ::testing::TestParamInfo<RandomParam> &info) {
                           return std::string(info.param.operation == Morphology::eErode ? "Erode" : "Dilate") +
                                  "_Mask" + std::to_string(info.param.maskSize);
                         });

}  // namespace
