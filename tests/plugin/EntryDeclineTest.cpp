// The calls that the plug-in leaves to the toolkit: images the toolkit
// rejects with a message, pairs and regions the plug-in does not handle, and
// buffers that overlap without being the same. A declined call returns 0 and
// leaves every byte of both images as it was.

#include <functional>
#include <random>

#include "PluginTestSupport.h"
#include "kivo/plugin/PluginEntries.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace kivotest;
using namespace plugintest;

// A grey image has 40 * 6 = 240 bytes and a colour image 720; the offsets of the overlap cases
// build on these sizes.
constexpr int kWidth = 40, kHeight = 6;

// Images of kWidth x kHeight unless a case makes others.
struct Images {
  CRasterImage grey{kWidth, kHeight, eGray8};
  CRasterImage otherGrey{kWidth, kHeight, eGray8};
  // This image and the next each miss the common size in one dimension only, so width and height
  // checks are tested apart.
  CRasterImage narrowGrey{kWidth - 1, kHeight, eGray8};
  CRasterImage lowGrey{kWidth, kHeight - 1, eGray8};
  CRasterImage interleaved{kWidth, kHeight, eRGB24Interleaved};
  CRasterImage otherInterleaved{kWidth, kHeight, eRGB24Interleaved};
  CRasterImage planar{kWidth, kHeight, eRGB24Planar};
  CRasterImage otherPlanar{kWidth, kHeight, eRGB24Planar};
  // Width 0 with a normal height: two such images match each other, so only a check for emptiness
  // can decline them.
  CRasterImage emptyGrey{0, kHeight, eGray8};
  CRasterImage otherEmptyGrey{0, kHeight, eGray8};
  // Has a valid size and type but no buffer, which is why the constructor does not fill it and the
  // test takes no snapshot of it.
  CRasterImage noPixels{kWidth, kHeight, eGray8, true};
  // Records whose fields disagree: a grey type with three bytes per pixel
  // (over a buffer large enough for them), and a type outside the three.
  CRasterImage threeBytesGrey{kWidth, kHeight, eRGB24Interleaved};
  // Keeps one byte per pixel, so that the type is the only field out of order.
  CRasterImage unknownType{kWidth, kHeight, eGray8};
  CRasterImage borrowed;  // a record a case points into another image's buffer

  // The fixed seed gives every case the same pixels, whichever cases run before it.
  Images() {
    std::mt19937 rng(7);
    for (CRasterImage *image : {&grey, &otherGrey, &narrowGrey, &lowGrey, &interleaved, &otherInterleaved, &planar,
                                &otherPlanar, &emptyGrey, &otherEmptyGrey, &threeBytesGrey, &unknownType})
      FillRandom(*image, rng);
    // The types are changed after the filling, so that FillRandom still meets records whose fields
    // agree. This one keeps its 720 bytes while its type calls for 240.
    threeBytesGrey.type = eGray8;
    unknownType.type = 3;
  }
};

// One call that has to be declined. std::function hides which entry is called and with what extra
// arguments, so that calls to all four entries fit in one table.
struct DeclineCase {
  const char *name;
  // Returns the entry's result; sets input and output to the images it used.
  std::function<int(Images &, CRasterImage *&input, CRasterImage *&output)> call;
};

// Spans columns 2 to 37 and rows 1 to 4, clear of every border of a 40 x 6 image, so a call cannot
// be declined because the region leaves the image.
RegionOfInterest InsideRegion() {
  RegionOfInterest region{};
  region.minX = 2, region.minY = 1, region.maxX = kWidth - 3, region.maxY = kHeight - 2;
  return region;
}

// Takes pointers to members, not images, because the table is built before any Images object
// exists; each test applies them to its own.
template <typename Call>
DeclineCase Case(const char *name, CRasterImage Images::*input, CRasterImage Images::*output, Call call) {
  // Captures by value, since the lambda is kept in the table long after this function has
  // returned.
  return {name, [=](Images &images, CRasterImage *&in, CRasterImage *&out) {
            in = &(images.*input);
            out = &(images.*output);
            return call(in, out);
          }};
}

// This and the next three functions fix an entry's extra arguments and return a call that takes
// just the two images, the form that Case and OverlapCase expect.
auto Threshold(int threshold) {
  return [=](CRasterImage *in, CRasterImage *out) { return Optimized_ThresholdBinarize(in, out, threshold); };
}

// Captures the region's address and not its contents, so the region must outlive the table.
auto Convert(bool approximateGray, const RegionOfInterest *region = nullptr) {
  return [=](CRasterImage *in, CRasterImage *out) { return Optimized_ConvertImage(in, out, approximateGray, region); };
}

auto Erode(const RegionOfInterest *region = nullptr) {
  return [=](CRasterImage *in, CRasterImage *out) { return Optimized_Erode3x3(in, out, region); };
}

auto Dilate(const RegionOfInterest *region = nullptr) {
  return [=](CRasterImage *in, CRasterImage *out) { return Optimized_Dilate3x3(in, out, region); };
}

// A record of the given type that starts offset bytes into image's buffer.
DeclineCase OverlapCase(const char *name, CRasterImage Images::*input, ImageType outputType, int offset,
                        std::function<int(CRasterImage *, CRasterImage *)> call) {
  // The borrowed record is set up when the case runs, because the input's buffer belongs to the
  // Images object of that test. Input and output then share memory but start at different
  // addresses.
  return {name, [=](Images &images, CRasterImage *&in, CRasterImage *&out) {
            in = &(images.*input);
            Borrow(images.borrowed, in->pixels + offset, kWidth, kHeight, outputType);
            out = &images.borrowed;
            return call(in, out);
          }};
}

// Defined at namespace scope so that it lives as long as the cases that keep its address.
const RegionOfInterest kInsideRegion = InsideRegion();
const RegionOfInterest *const kRegion = &kInsideRegion;

// Most cases spoil one property of a call: the threshold 39 lies within 0 to 255, so those cases
// are declined for their images, while 256 and -1 fall just outside the range. In the overlap
// cases the offset kWidth * kHeight = 240 is where a planar image's second plane begins, and
// kWidth = 40 is the second row of a grey image.
const DeclineCase kCases[] = {
    Case("ThresholdOfInterleavedImages", &Images::interleaved, &Images::otherInterleaved, Threshold(39)),
    Case("ThresholdOfPlanarImages", &Images::planar, &Images::otherPlanar, Threshold(39)),
    Case("ThresholdIntoNarrowerImage", &Images::grey, &Images::narrowGrey, Threshold(39)),
    Case("ThresholdIntoLowerImage", &Images::grey, &Images::lowGrey, Threshold(39)),
    Case("ThresholdIntoOtherType", &Images::grey, &Images::planar, Threshold(39)),
    Case("ThresholdIntoRecordWithoutPixels", &Images::grey, &Images::noPixels, Threshold(39)),
    Case("ThresholdOfEmptyImages", &Images::emptyGrey, &Images::otherEmptyGrey, Threshold(39)),
    Case("ThresholdAbove255", &Images::grey, &Images::otherGrey, Threshold(256)),
    Case("ThresholdBelow0", &Images::grey, &Images::otherGrey, Threshold(-1)),
    OverlapCase("ThresholdIntoBufferOneByteOn", &Images::grey, eGray8, 1, Threshold(39)),
    Case("ConvertIntoNarrowerImage", &Images::interleaved, &Images::narrowGrey, Convert(true)),
    Case("ConvertIntoLowerImage", &Images::planar, &Images::lowGrey, Convert(false)),
    Case("ConvertGreyToGrey", &Images::grey, &Images::otherGrey, Convert(true)),
    Case("ConvertInterleavedToInterleaved", &Images::interleaved, &Images::otherInterleaved, Convert(true)),
    Case("ConvertPlanarToPlanar", &Images::planar, &Images::otherPlanar, Convert(false)),
    Case("ConvertGreyToInterleaved", &Images::grey, &Images::interleaved, Convert(true)),
    Case("ConvertGreyToPlanar", &Images::grey, &Images::planar, Convert(false)),
    Case("ConvertInterleavedToPlanar", &Images::interleaved, &Images::planar, Convert(false)),
    Case("ConvertPlanarToInterleaved", &Images::planar, &Images::interleaved, Convert(false)),
    Case("ConvertFromRecordWithoutPixels", &Images::noPixels, &Images::grey, Convert(true)),
    OverlapCase("ConvertIntoBufferOneByteOn", &Images::interleaved, eGray8, 1, Convert(true)),
    OverlapCase("ConvertIntoGreenPlane", &Images::planar, eGray8, kWidth *kHeight, Convert(true, kRegion)),
    Case("ErodeWithRegion", &Images::grey, &Images::otherGrey, Erode(kRegion)),
    Case("DilateWithRegion", &Images::grey, &Images::otherGrey, Dilate(kRegion)),
    Case("ErodeColourImages", &Images::interleaved, &Images::otherInterleaved, Erode()),
    Case("DilatePlanarImages", &Images::planar, &Images::otherPlanar, Dilate()),
    Case("ErodeIntoNarrowerImage", &Images::grey, &Images::narrowGrey, Erode()),
    Case("DilateIntoLowerImage", &Images::grey, &Images::lowGrey, Dilate()),
    Case("DilateEmptyImages", &Images::emptyGrey, &Images::otherEmptyGrey, Dilate()),
    OverlapCase("ErodeIntoBufferOneRowOn", &Images::grey, eGray8, kWidth, Erode()),
    OverlapCase("DilateIntoBufferOneByteOn", &Images::grey, eGray8, 1, Dilate()),
    Case("ThresholdOfGreyWithThreeBytesPerPixel", &Images::threeBytesGrey, &Images::otherGrey, Threshold(39)),
    Case("ConvertIntoGreyWithThreeBytesPerPixel", &Images::interleaved, &Images::threeBytesGrey, Convert(true)),
    Case("ErodeOfGreyWithThreeBytesPerPixel", &Images::threeBytesGrey, &Images::otherGrey, Erode()),
    Case("DilateIntoGreyWithThreeBytesPerPixel", &Images::grey, &Images::threeBytesGrey, Dilate()),
    Case("ThresholdIntoUnknownType", &Images::grey, &Images::unknownType, Threshold(39)),
    Case("ConvertFromUnknownType", &Images::unknownType, &Images::grey, Convert(false)),
    Case("ErodeOfUnknownType", &Images::unknownType, &Images::otherGrey, Erode()),
};

class PluginDeclines : public testing::TestWithParam<DeclineCase> {};

// Each case gets a fresh Images object, so nothing that one case does can reach another.
TEST_P(PluginDeclines, ReturnsZeroAndTouchesNothing) {
  Images images;
  CRasterImage *input = nullptr, *output = nullptr;
  // Snapshots of every buffer first: the case decides which two it uses.
  std::vector<std::vector<std::uint8_t>> before;
  // Lists the images that have their own pixels; a new one in Images has to be added here or
  // writes to it go unnoticed. The borrowed record needs no entry, because its bytes show up in
  // the snapshot of the image it points into.
  CRasterImage *all[] = {&images.grey,           &images.otherGrey,        &images.narrowGrey, &images.lowGrey,
                         &images.interleaved,    &images.otherInterleaved, &images.planar,     &images.otherPlanar,
                         &images.threeBytesGrey, &images.unknownType,      &images.emptyGrey,  &images.otherEmptyGrey};
  // All copies are taken before the call, as a snapshot made afterwards would already contain a
  // stray write.
  for (CRasterImage *image : all) before.push_back(Snapshot(*image));
  EXPECT_EQ(GetParam().call(images, input, output), 0);
  // Compares the images that the case did not use as well. The number in the message is the
  // position in the list above, counted from 0: image 4 is interleaved.
  for (std::size_t k = 0; k < std::size(all); ++k)
    EXPECT_EQ(Snapshot(*all[k]), before[k]) << "image " << k << " was written";
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginDeclines, testing::ValuesIn(kCases), kivotest::CaseName());

// Pairs a null record with a valid 8 x 8 image, so that the null alone is the reason. An entry
// that read a field before its null check would crash here instead of returning 0. Threshold and
// conversion are tried with null on either side, erosion with a null input and dilation with a
// null output.
TEST(PluginDeclinesNullRecords, EveryEntryReturnsZero) {
  CRasterImage grey(8, 8, eGray8);
  EXPECT_EQ(Optimized_ThresholdBinarize(nullptr, &grey, 39), 0);
  EXPECT_EQ(Optimized_ThresholdBinarize(&grey, nullptr, 39), 0);
  EXPECT_EQ(Optimized_ConvertImage(nullptr, &grey, 1, nullptr), 0);
  EXPECT_EQ(Optimized_ConvertImage(&grey, nullptr, 1, nullptr), 0);
  EXPECT_EQ(Optimized_Erode3x3(nullptr, &grey, nullptr), 0);
  EXPECT_EQ(Optimized_Dilate3x3(&grey, nullptr, nullptr), 0);
}

}  // namespace
