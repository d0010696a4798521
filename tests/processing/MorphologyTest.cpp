// Erosion and dilation on small drawn images whose results are known by
// hand, the messages, and the plug-in offer of the 3x3 path.

#include <random>

#include "MorphologyReference.h"
#include "MorphologyTestSupport.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RecordingEntries.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace kivotest;

using Rows = std::vector<std::string>;

// Runs the operation under test through the public entry points; anything other than eErode
// dilates. Passing one image as both input and output is how the tests below work in place, and
// leaving out the region hands on null, which means the whole image.
void Apply(Morphology operation, const CRasterImage &input, CRasterImage &output, int maskSize,
           const RegionOfInterest *region = nullptr) {
  if (operation == Morphology::eErode)
    ImageProcessor::Erode(input, output, maskSize, region);
  else
    ImageProcessor::Dilate(input, output, maskSize, region);
}

// Whole images: the output starts full of kUntouched and must be written
// everywhere.
struct WholeImageCase {
  const char *name;
  Morphology operation;
  // The block's radius is (maskSize - 1) / 2, so an even size acts as the odd size below it: 5 and
  // 6 both reach two pixels, and 2 has radius 0 and only turns nonzero pixels into 255.
  int maskSize;
  // One string per row. A dot is 0 and # is 255; the digits are other nonzero values, which must
  // count as set just as 255 does.
  Rows input;
  Rows expected;
};

// Only pixels whose whole block lies in the image act as centres. With mask 5 on the 7x6 image the
// centres are x 2..4 and y 2..3, so erosion of a full image leaves three pixels in each of two
// rows. A set pixel on the border is no centre and does not spread, yet dilation may write onto
// the border from a centre further in. In the 7x5 image with a hole at (3, 2), every block centred
// on x 2..4 holds the hole, so only columns 1 and 5 survive.
const WholeImageCase kWholeImageCases[] = {
    {"all zero, erosion", Morphology::eErode, 3, {".....", ".....", "....."}, {".....", ".....", "....."}},
    {"all zero, dilation 5", Morphology::eDilate, 5, Rows(5, "......"), Rows(5, "......")},
    {"all set to 7, erosion: the one-pixel frame stays 0",
     Morphology::eErode,
     3,
     Rows(5, "777777"),
     {"......", ".####.", ".####.", ".####.", "......"}},
    {"all set to 7, dilation: frame included", Morphology::eDilate, 3, Rows(5, "777777"), Rows(5, "######")},
    {"all set, erosion 5: a two-pixel frame",
     Morphology::eErode,
     5,
     Rows(6, "#######"),
     {".......", ".......", "..###..", "..###..", ".......", "......."}},
    {"all set, dilation 5", Morphology::eDilate, 5, Rows(6, "#######"), Rows(6, "#######")},
    {"3x3 all set, erosion: only the centre", Morphology::eErode, 3, Rows(3, "###"), {"...", ".#.", "..."}},
    {"single pixel, dilation: a 3x3 square",
     Morphology::eDilate,
     3,
     {"......", "......", "..9...", "......", "......"},
     {"......", ".###..", ".###..", ".###..", "......"}},
    {"single pixel, erosion: nothing",
     Morphology::eErode,
     3,
     {"......", "......", "..#...", "......", "......"},
     Rows(5, "......")},
    {"single pixel, dilation 5: a 5x5 square",
     Morphology::eDilate,
     5,
     {"........", "........", "........", "...#....", "........", "........", "........"},
     {"........", ".#####..", ".#####..", ".#####..", ".#####..", ".#####..", "........"}},
    {"single pixel, dilation 6 acts as 5",
     Morphology::eDilate,
     6,
     {"........", "........", "........", "...#....", "........", "........", "........"},
     {"........", ".#####..", ".#####..", ".#####..", ".#####..", ".#####..", "........"}},
    {"pixel on the left border does not spread",
     Morphology::eDilate,
     3,
     {".....", ".....", "#....", ".....", "....."},
     Rows(5, ".....")},
    {"pixel on the bottom border does not spread, dilation 5",
     Morphology::eDilate,
     5,
     {"......", "......", "......", "......", "......", "..#..."},
     Rows(6, "......")},
    {"mask 2 erosion: nonzero becomes 255", Morphology::eErode, 2, {"1.#", ".9.", "#.5"}, {"#.#", ".#.", "#.#"}},
    {"mask 2 dilation: nonzero becomes 255", Morphology::eDilate, 2, {"1.#", ".9.", "#.5"}, {"#.#", ".#.", "#.#"}},
    {"mask 4 erosion acts as 3", Morphology::eErode, 4, Rows(4, "#####"), {".....", ".###.", ".###.", "....."}},
    {"erosion runs: a hole stops every block around it",
     Morphology::eErode,
     3,
     {"#######", "#######", "###.###", "#######", "#######"},
     {".......", ".#...#.", ".#...#.", ".#...#.", "......."}},
    {"narrower than the mask, dilation 5", Morphology::eDilate, 5, Rows(6, "####"), Rows(6, "....")},
    {"lower than 3, erosion", Morphology::eErode, 3, Rows(2, "#####"), Rows(2, ".....")},
    {"lower than 3, dilation", Morphology::eDilate, 3, Rows(2, "#####"), Rows(2, ".....")},
};

class WholeImageResults : public MorphologyTest, public ::testing::WithParamInterface<WholeImageCase> {};

TEST_P(WholeImageResults, SeparateAndInPlace) {
  const WholeImageCase &c = GetParam();
  const auto input = ImageFromPicture(c.input);
  // Filled with a value that is neither 0 nor 255, so a pixel the call failed to write shows in
  // the picture instead of passing for a cleared one.
  const auto output = FilledImage(input->width, input->height, kUntouched);
  // The separate run has to come first, because the in-place run overwrites the input.
  Apply(c.operation, *input, *output, c.maskSize);
  EXPECT_EQ(PictureOf(*output), Joined(c.expected));

  // In place, the same result.
  Apply(c.operation, *input, *input, c.maskSize);
  // Without a region the cleared area is the whole image, so nothing of the input may remain and
  // both ways of working share one expected picture.
  EXPECT_EQ(PictureOf(*input), Joined(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Pictures, WholeImageResults, ::testing::ValuesIn(kWholeImageCases), CaseName());

// With a region: a separate output starts full of kUntouched ('?'), which
// shows the bytes the call leaves alone; in place, the region takes the
// result and the rest keeps the input.
struct RegionCase {
  const char *name;
  Morphology operation;
  int maskSize;
  // Inclusive bounds, which may lie partly or wholly outside the image. They are used twice:
  // clamped to the image they give the area to clear, and shrunk by one pixel on each side they
  // limit the centres that are scanned.
  RegionOfInterest region;
  Rows input;
  // Can hold # outside the region, since results are written wherever a scanned centre puts them;
  // only the clearing stops at the region.
  Rows separate;
  // Differs from the separate picture in more than the question marks: results that land outside
  // the cleared area are dropped here.
  Rows inPlace;
};

const RegionCase kRegionCases[] = {
    {"region inside the image, dilation: all writes stay inside",
     Morphology::eDilate,
     3,
     Region(1, 1, 5, 5),
     {"#......", ".......", "..#....", ".......", ".......", ".......", "......."},
     {"???????", "?###..?", "?###..?", "?###..?", "?.....?", "?.....?", "???????"},
     {"#......", ".###...", ".###...", ".###...", ".......", ".......", "......."}},
    {"region one pixel wide on the left edge, erosion: the scan covers column 1",
     Morphology::eErode,
     3,
     Region(0, 0, 0, 4),
     {"#####", "#####", "#####", "##.##", "#####"},
     {".????", ".#???", ".????", ".????", ".????"},
     {".####", ".####", ".####", ".#.##", ".####"}},
    {"region one pixel wide on the left edge, mask 5: the scan covers column 2",
     Morphology::eErode,
     5,
     Region(0, 0, 0, 6),
     Rows(7, "######"),
     {".?????", ".?????", ".?#???", ".?#???", ".?#???", ".?????", ".?????"},
     Rows(7, ".#####")},
    {"region right of the image, erosion: clamped onto the last column, scan on the one before",
     Morphology::eErode,
     3,
     Region(10, 0, 10, 4),
     Rows(5, "#####"),
     {"????.", "???#.", "???#.", "???#.", "????."},
     Rows(5, "####.")},
    {"mask 5 dilation spreads one pixel beyond the region, but not in place",
     Morphology::eDilate,
     5,
     Region(2, 2, 6, 6),
     {".........", ".........", ".........", "...#.....", ".........", ".........", ".........", ".........",
      "........."},
     {"?????????", "?#####???", "?#####.??", "?#####.??", "?#####.??", "?#####.??", "??.....??", "?????????",
      "?????????"},
     {".........", ".........", "..####...", "..####...", "..####...", "..####...", ".........", ".........",
      "........."}},
    {"region narrower than the region shrink, erosion: only cleared",
     Morphology::eErode,
     3,
     Region(2, 1, 3, 4),
     Rows(6, "######"),
     {"??????", "??..??", "??..??", "??..??", "??..??", "??????"},
     {"######", "##..##", "##..##", "##..##", "##..##", "######"}},
    // Narrower or lower than one block: the clamped scan would leave the
    // image, so it stays empty in that direction and the region is only
    // cleared.
    {"image two pixels wide with a region, erosion: only cleared",
     Morphology::eErode,
     3,
     Region(0, 1, 1, 3),
     Rows(5, "##"),
     {"??", "..", "..", "..", "??"},
     {"##", "..", "..", "..", "##"}},
    {"image two pixels wide with a region, dilation: only cleared",
     Morphology::eDilate,
     3,
     Region(-3, 1, 5, 3),
     Rows(5, "##"),
     {"??", "..", "..", "..", "??"},
     {"##", "..", "..", "..", "##"}},
    {"image four rows high with a region, dilation 5: only cleared",
     Morphology::eDilate,
     5,
     Region(0, 0, 6, 2),
     Rows(4, "#######"),
     {".......", ".......", ".......", "???????"},
     {".......", ".......", ".......", "#######"}},
};

class RegionResults : public MorphologyTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionResults, SeparateAndInPlace) {
  const RegionCase &c = GetParam();
  const auto input = ImageFromPicture(c.input);
  const auto output = FilledImage(input->width, input->height, kUntouched);
  // One capture covers both calls. The separate one goes first, while the input still holds its
  // picture.
  const std::string printed = CapturedStdout([&] {
    Apply(c.operation, *input, *output, c.maskSize, &c.region);
    Apply(c.operation, *input, *input, c.maskSize, &c.region);
  });
  EXPECT_EQ(printed, "");  // regions are clamped, never rejected
  EXPECT_EQ(PictureOf(*output), Joined(c.separate));
  EXPECT_EQ(PictureOf(*input), Joined(c.inPlace));
}

INSTANTIATE_TEST_SUITE_P(Pictures, RegionResults, ::testing::ValuesIn(kRegionCases), CaseName());

// The region 0..3 is larger than an image with no pixels, so clamping must cope with a side that
// has no valid coordinate. Masks 3 and 5 cover the 3x3 path and the general one.
TEST_F(MorphologyTest, EmptyImagesWriteNothing) {
  const RegionOfInterest region = Region(0, 0, 3, 3);
  // Each side is also zero on its own: with 4 rows of width 0, or 4 columns of height 0, a loop
  // over the other side would still run.
  const struct { int width, height; } kSizes[] = {{0, 0}, {0, 4}, {4, 0}};
  for (const auto size : kSizes)
    for (Morphology operation : {Morphology::eErode, Morphology::eDilate})
      for (int maskSize : {3, 5})
        for (const RegionOfInterest *maybeRegion : {&region, static_cast<const RegionOfInterest *>(nullptr)}) {
          SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height << " mask " << maskSize
                                            << (maybeRegion ? " with region" : ""));
          const auto input = FilledImage(size.width, size.height, kUntouched);
          const auto output = FilledImage(size.width, size.height, kUntouched);
          Apply(operation, *input, *output, maskSize, maybeRegion);
          Apply(operation, *input, *input, maskSize, maybeRegion);
          // With no pixels to look at, the check rests on the spare byte that the buffer has
          // behind them.
          EXPECT_TRUE(BufferIsAll(*output, kUntouched));
          EXPECT_TRUE(BufferIsAll(*input, kUntouched));
        }
}

// Images that do not fit, or a mask that is too small: one line, and the
// output keeps every byte.
struct MessageCase {
  const char *name;
  Morphology operation;
  int maskSize;
  // The input is 6 wide and 5 high in every case, so a 6 and a 5 here are the fitting sizes.
  int outputWidth, outputHeight;
  ImageType inputType, outputType;
  // The whole expected output, newline included. Size 3 names Erode3x3 or Dilate3x3, the other
  // sizes name the ImageProcessor method.
  const char *message;
};

// The rows fix the order of the checks: a mask below 2 is reported alone even when the images do
// not fit either. Two colour images of equal size and type are still refused, so matching each
// other is not enough; and mask 2 is checked like the larger sizes although its block is a single
// pixel.
const MessageCase kMessageCases[] = {
    {"mask 3, widths differ", Morphology::eErode, 3, 7, 5, eGray8, eGray8,
     "error: input and output image do not match for Erode3x3\n"},
    {"mask 3, types differ", Morphology::eDilate, 3, 6, 5, eGray8, eRGB24Interleaved,
     "error: input and output image do not match for Dilate3x3\n"},
    {"mask 3, both colour", Morphology::eErode, 3, 6, 5, eRGB24Planar, eRGB24Planar,
     "error: input and output image do not match for Erode3x3\n"},
    {"mask 5, heights differ", Morphology::eErode, 5, 6, 4, eGray8, eGray8,
     "error: input and output image do not match for ImageProcessor::Erode\n"},
    {"mask 2, widths differ", Morphology::eErode, 2, 5, 5, eGray8, eGray8,
     "error: input and output image do not match for ImageProcessor::Erode\n"},
    {"mask 4, both colour", Morphology::eDilate, 4, 6, 5, eRGB24Interleaved, eRGB24Interleaved,
     "error: input and output image do not match for ImageProcessor::Dilate\n"},
    {"mask 1 comes before the image check", Morphology::eErode, 1, 7, 5, eGray8, eRGB24Planar,
     "error: mask size is too small for ImageProcessor::Erode\n"},
    {"mask 0, fitting images", Morphology::eDilate, 0, 6, 5, eGray8, eGray8,
     "error: mask size is too small for ImageProcessor::Dilate\n"},
    {"negative mask comes before the image check", Morphology::eDilate, -3, 6, 2, eGray8, eGray8,
     "error: mask size is too small for ImageProcessor::Dilate\n"},
};

class Messages : public MorphologyTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Messages, OneLineAndTheOutputKeepsEveryByte) {
  const MessageCase &c = GetParam();
  const auto input = FilledImage(6, 5, 255, c.inputType);
  const auto output = FilledImage(c.outputWidth, c.outputHeight, kUntouched, c.outputType);
  // Comparing the complete output also rules out a second line.
  EXPECT_EQ(CapturedStdout([&] { Apply(c.operation, *input, *output, c.maskSize); }), c.message);
  EXPECT_TRUE(BufferIsAll(*output, kUntouched));
}

INSTANTIATE_TEST_SUITE_P(Cases, Messages, ::testing::ValuesIn(kMessageCases), CaseName());

struct SlotCase {
  const char *name;
  Morphology operation;
  // Index into the plug-in table. It must belong to the operation beside it, or the entry would
  // not be called and the counts below would stay 0.
  PluginSlot slot;
  const char *mismatch;  // the built-in code's message for unfitting images
};

const SlotCase kSlotCases[] = {
    {"Erode3x3", Morphology::eErode, ePluginErode3x3, "error: input and output image do not match for Erode3x3\n"},
    {"Dilate3x3", Morphology::eDilate, ePluginDilate3x3, "error: input and output image do not match for Dilate3x3\n"},
};

// Each case with the recording entry of the tests in its slot.
class MorphologyPluginTest : public MorphologyTest, public ::testing::WithParamInterface<SlotCase> {
 protected:
  // A result of 1 makes the recording entry take the call, 0 makes it decline. The entry stays in
  // the table afterwards, so a test that needs the built-in result for comparison must compute it
  // before calling this.
  void Install(PluginSlot slot, int result) {
    RecordedEntries().Reset(result);
    // The table keeps entries of different signatures under one function pointer type; a caller
    // has to cast back to the real signature before calling.
    kivo::detail::pluginTable[slot] = reinterpret_cast<PluginEntry>(&RecordingMorphologyEntry);
  }
  // Refers to the live record, so each use sees the newest call; its count runs on from the last
  // Install.
  static const EntryCall &LastCall() { return RecordedEntries().last; }
};

// A taken call is the whole operation: no check, no message, the output as
// the entry left it, and the arguments passed on unchanged.
TEST_P(MorphologyPluginTest, TakenOfferReplacesTheOperation) {
  const SlotCase &c = GetParam();
  const RegionOfInterest region = Region(1, 1, 3, 3);
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "called directly" : "through mask 3");
    // Installing anew in each round sets the count back, so both rounds can expect exactly one
    // call.
    Install(c.slot, 1);
    const auto input = FilledImage(6, 5, 255);
    const auto output = FilledImage(4, 4, kUntouched);  // does not fit: the entry decides
    const std::string printed = CapturedStdout([&] {
      if (!direct)
        Apply(c.operation, *input, *output, 3, &region);
      else if (c.operation == Morphology::eErode)
        Erode3x3(*input, *output, &region);
      else
        Dilate3x3(*input, *output, &region);
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(LastCall().count, 1);
    // Addresses are compared, not contents: the entry must receive the caller's own records and
    // region, not copies or clamped values.
    EXPECT_EQ(LastCall().input, input.get());
    EXPECT_EQ(LastCall().output, output.get());
    EXPECT_EQ(LastCall().region, &region);
    EXPECT_EQ(output->pixels[0], kEntryMark);
    // Takes back the entry's one mark, so that the check of the whole buffer proves nothing else
    // was written.
    output->pixels[0] = kUntouched;
    EXPECT_TRUE(BufferIsAll(*output, kUntouched));

    // Nothing was installed in between, so the count goes on to 2.
    Apply(c.operation, *input, *output, 3);  // no region is passed on as null
    EXPECT_EQ(LastCall().count, 2);
    EXPECT_EQ(LastCall().region, nullptr);
  }
}

// A declined call leaves results and messages exactly as without a plug-in.
TEST_P(MorphologyPluginTest, DeclinedOfferRunsTheOwnCode) {
  const SlotCase &c = GetParam();
  std::mt19937 rng(7);
  const auto input = FilledImage(23, 17, 0);
  // About three pixels in four are set, which leaves a 3x3 erosion roughly 0.75^9, or 7 percent,
  // of its centres. The fixed seed gives the same image on every run, and the loop stops before
  // the spare last byte.
  for (std::size_t i = 0; i < BufferSize(*input) - 1; ++i) input->pixels[i] = rng() % 4 ? 255 : 0;
  // Reaches past the top and right edges: on 23x17 it clears x 2..22, y 0..12 and scans x 3..21, y
  // 1..11.
  const RegionOfInterest region = Region(2, -1, 30, 12);
  const auto withoutPlugin = FilledImage(23, 17, kUntouched);
  // Has to run before Install, while the slot does not hold the recording entry yet.
  Apply(c.operation, *input, *withoutPlugin, 3, &region);

  Install(c.slot, 0);
  const auto output = FilledImage(23, 17, kUntouched);
  Apply(c.operation, *input, *output, 3, &region);
  // Without this count, equal pixels could also mean that the offer was never made.
  EXPECT_EQ(LastCall().count, 1);
  EXPECT_EQ(PixelBytes(*output), PixelBytes(*withoutPlugin));

  const auto unfitting = FilledImage(23, 16, kUntouched);
  EXPECT_EQ(CapturedStdout([&] { Apply(c.operation, *input, *unfitting, 3); }), c.mismatch);
  // The entry was asked although the images do not fit: the offer comes before the built-in check,
  // which only runs once the entry has declined.
  EXPECT_EQ(LastCall().count, 2);
  EXPECT_TRUE(BufferIsAll(*unfitting, kUntouched));
}

// Only mask size 3 offers its work; size 4 computes what size 3 computes, with
// its own scan.
TEST_P(MorphologyPluginTest, OtherMaskSizesNeverOfferTheCall) {
  const SlotCase &c = GetParam();
  std::mt19937 rng(11);
  const auto input = FilledImage(19, 13, 0);
  for (std::size_t i = 0; i < BufferSize(*input) - 1; ++i) input->pixels[i] = rng() % 5 ? 255 : 0;
  const auto size3 = FilledImage(19, 13, kUntouched);
  // Computed before the entry goes in; afterwards size 3 would be taken and give no result to
  // compare with.
  Apply(c.operation, *input, *size3, 3);

  // Both slots are filled with an entry that would take the call, so an offer to either one, even
  // the wrong one for the operation, would be counted and would spoil the pixels.
  Install(ePluginErode3x3, 1);
  kivo::detail::pluginTable[ePluginDilate3x3] = reinterpret_cast<PluginEntry>(&RecordingMorphologyEntry);
  const auto size4 = FilledImage(19, 13, kUntouched);
  Apply(c.operation, *input, *size4, 4);
  // Size 4 has radius (4 - 1) / 2 = 1, the same as size 3.
  EXPECT_EQ(PixelBytes(*size4), PixelBytes(*size3));
  // Radius 0 for size 2 and radius 2 for sizes 5 and 6, checked against the brute-force statement
  // since size 3 is no measure for them.
  for (int maskSize : {2, 5, 6}) {
    const auto output = FilledImage(19, 13, kUntouched);
    Apply(c.operation, *input, *output, maskSize);
    // No region and a separate output. The kUntouched bytes given as the earlier output never
    // reach the result, because the whole image is cleared first.
    const MorphologyCase expected{
        c.operation, 19, 13, maskSize, nullptr, PixelBytes(*input), std::vector<std::uint8_t>(19 * 13, kUntouched),
        false};
    EXPECT_EQ(PixelBytes(*output), ExpectedMorphology(expected)) << "mask " << maskSize;
  }
  // Covers all four sizes run since Install: 4, 2, 5 and 6.
  EXPECT_EQ(LastCall().count, 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, MorphologyPluginTest, ::testing::ValuesIn(kSlotCases), CaseName());

}  // namespace
