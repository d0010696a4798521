// The erosion and dilation against their brute-force statement on random
// images: many sizes (empty, narrower than the mask, wide enough for long
// runs), densities, regions (inside, across the edges, outside, inverted,
// at the ends of the int range), a separate output full of a foreign byte
// value, and both ways of working in place.

#include <ostream>
#include <random>
#include <sstream>

#include "MorphologyReference.h"
#include "MorphologyTestSupport.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"

namespace {

using namespace kivotest;

struct RandomParam {
  Morphology operation;
  int maskSize;
};

void PrintTo(const RandomParam &param, std::ostream *os) {
  *os << (param.operation == Morphology::eErode ? "erosion" : "dilation") << " mask " << param.maskSize;
}

constexpr std::uint8_t kSentinel = 0xA7;  // in the extra byte behind the pixels

std::string Describe(const MorphologyCase &c, Sharing sharing) {
  std::ostringstream text;
  text << c.width << "x" << c.height << " mask " << c.maskSize << ", output " << NameOf(sharing);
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
void Check(const MorphologyCase &c, Sharing sharing) {
  SCOPED_TRACE(Describe(c, sharing));
  const std::size_t count = c.input.size();
  CRasterImage input(c.width, c.height, eGray8);
  std::copy(c.input.begin(), c.input.end(), input.pixels);
  input.pixels[count] = kSentinel;

  std::vector<std::uint8_t> actual;
  if (sharing == Sharing::eSeparate) {
    CRasterImage output(c.width, c.height, eGray8);
    std::copy(c.outputBefore.begin(), c.outputBefore.end(), output.pixels);
    output.pixels[count] = kSentinel;
    Run(c, input, output);
    actual = PixelBytes(output);
    EXPECT_EQ(output.pixels[count], kSentinel);
    EXPECT_EQ(PixelBytes(input), c.input);
  } else if (sharing == Sharing::eSameRecord) {
    Run(c, input, input);
    actual = PixelBytes(input);
  } else {
    CRasterImage alias(c.width, c.height, eGray8, true);
    alias.pixels = input.pixels;  // borrowed: the alias never releases it
    Run(c, input, alias);
    actual = PixelBytes(input);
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
    c.input = RandomBinaryBytes(rng, c.width, c.height);
    c.outputBefore.resize(c.input.size());
    for (auto &b : c.outputBefore) b = static_cast<std::uint8_t>(Uniform(rng, 0, 255));
    RegionOfInterest region = Region(RandomBound(rng, c.width), RandomBound(rng, c.height), RandomBound(rng, c.width),
                                     RandomBound(rng, c.height));
    c.region = Uniform(rng, 0, 3) == 0 ? nullptr : &region;
    const Sharing sharing = kAllSharings[Uniform(rng, 0, 2)];
    c.inPlace = sharing != Sharing::eSeparate;
    Check(c, sharing);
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
      const Sharing sharing = i < 2 ? Sharing::eSeparate : i == 2 ? Sharing::eSameRecord : Sharing::eSharedBuffer;
      c.inPlace = sharing != Sharing::eSeparate;
      Check(c, sharing);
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
