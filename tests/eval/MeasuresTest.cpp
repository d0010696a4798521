// The measures on small masks whose values are worked out by hand, and on
// the cases where a definition divides by zero.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kivo/eval/BinarizationMeasures.h"
#include "tests/support/ImageBuffers.h"

namespace {

// A mask drawn row by row: '#' is ink, anything else background.
InkMask Drawn(const std::vector<std::string> &rows) {
  InkMask mask;
  mask.height = static_cast<int>(rows.size());
  mask.width = static_cast<int>(rows[0].size());
  for (const std::string &row : rows) {
    for (const char c : row) mask.ink.push_back(c == '#');
  }
  return mask;
}

// Eight rows of the same eight pixels.
InkMask Block(const std::string &row) { return Drawn(std::vector<std::string>(8, row)); }

TEST(Measures, CountsAndRatiosOfAHandCase) {
  const InkMask truth = Drawn({"##..", "##..", "...."});
  const InkMask result = Drawn({"#...", "#.#.", "...#"});
  const BinarizationMeasures m = MeasureBinarization(result, truth);
  EXPECT_EQ(m.counts.truePositives, 2);
  EXPECT_EQ(m.counts.falsePositives, 2);
  EXPECT_EQ(m.counts.falseNegatives, 2);
  EXPECT_EQ(m.counts.trueNegatives, 6);
  EXPECT_DOUBLE_EQ(m.accuracy, 100.0 * 8 / 12);
  EXPECT_DOUBLE_EQ(m.recall, 50);
  EXPECT_DOUBLE_EQ(m.precision, 50);
  EXPECT_DOUBLE_EQ(m.fMeasure, 50);
  EXPECT_DOUBLE_EQ(m.mcc, (2.0 * 6 - 2 * 2) / std::sqrt(4.0 * 4 * 8 * 8));
  EXPECT_DOUBLE_EQ(m.nrm, (2.0 / 4 + 2.0 / 8) / 2);
  EXPECT_DOUBLE_EQ(m.psnr, 10 * std::log10(12.0 / 4));
  EXPECT_FALSE(m.pseudo.has_value());
}

// The 5x5 weights by distance: 4 at 1, 4 at sqrt 2, 4 at 2, 8 at sqrt 5, 4 at sqrt 8.
const double kWeightSum = 4 + 4 / std::sqrt(2.0) + 4 / 2.0 + 8 / std::sqrt(5.0) + 4 / std::sqrt(8.0);

TEST(Measures, DistortionOfOneMissedInkPixel) {
  const InkMask truth = Block("####....");
  InkMask result = truth;
  result.ink[3 * 8 + 3] = 0;  // (3, 3), on the right edge of the ink
  // The truth's ink in its 5x5 block: columns 1..3, centre excluded.
  const double sameColumn = 2 * 1.0 + 2 * 0.5;
  const double oneLeft = 1 + 2 / std::sqrt(2.0) + 2 / std::sqrt(5.0);
  const double twoLeft = 0.5 + 2 / std::sqrt(5.0) + 2 / std::sqrt(8.0);
  EXPECT_EQ(NonUniformBlockCount(truth), 1);
  EXPECT_NEAR(DistanceReciprocalDistortion(result, truth), (sameColumn + oneLeft + twoLeft) / kWeightSum, 1e-12);
}

TEST(Measures, DistortionCountsNothingOutsideTheImage) {
  InkMask result = Block("........");
  InkMask truth = result;
  result.ink[0] = 1;  // a false speck in the corner: 8 of its 24 block pixels are inside
  // Ink in the far corner makes the one block non-uniform; it is missed, but
  // no other truth ink is near it, so it adds nothing.
  truth.ink[7 * 8 + 7] = 1;
  // The 8 inside: 2 at 1, 2 at 2, 1 at sqrt 2, 2 at sqrt 5, 1 at sqrt 8.
  const double inside = 2 * 1.0 + 2 * 0.5 + 1 / std::sqrt(2.0) + 2 / std::sqrt(5.0) + 1 / std::sqrt(8.0);
  EXPECT_NEAR(DistanceReciprocalDistortion(result, truth), inside / kWeightSum, 1e-12);
}

TEST(Measures, OnlyWholeNonUniformBlocksCount) {
  // 17x9: two whole 8x8 blocks side by side; the last column and row are cut off.
  std::vector<std::string> rows(9, std::string(17, '.'));
  rows[8][0] = '#';   // in the cut-off row
  rows[0][16] = '#';  // in the cut-off column
  EXPECT_EQ(NonUniformBlockCount(Drawn(rows)), 0);
  rows[7][15] = '#';  // in the second block
  EXPECT_EQ(NonUniformBlockCount(Drawn(rows)), 1);
  EXPECT_EQ(NonUniformBlockCount(Drawn(std::vector<std::string>(9, std::string(17, '#')))), 0);
}

TEST(Measures, PseudoMeasuresWeighThePixels) {
  const InkMask truth = Drawn({"##.."});
  const InkMask result = Drawn({"#.#."});
  PseudoWeights weights;
  weights.recall = {0.25, 0.75, 0, 0};  // the ink found carries a quarter
  weights.precision = {0, 0, 0.5, 2};   // the false ink weighs 1 + 0.5
  const PseudoMeasures pseudo = PseudoMeasuresOf(result, truth, weights);
  EXPECT_DOUBLE_EQ(pseudo.recall, 25);
  EXPECT_DOUBLE_EQ(pseudo.precision, 100 / 2.5);
  EXPECT_DOUBLE_EQ(pseudo.fMeasure, 2 * 25 * 40.0 / 65);
}

TEST(Measures, ResultEqualToItsTruth) {
  const InkMask truth = Block("##....##");
  const BinarizationMeasures m = MeasureBinarization(truth, truth);
  EXPECT_EQ(m.accuracy, 100);
  EXPECT_EQ(m.fMeasure, 100);
  EXPECT_EQ(m.mcc, 1);
  EXPECT_EQ(m.nrm, 0);
  EXPECT_EQ(m.drd, 0);
  EXPECT_TRUE(std::isinf(m.psnr) && m.psnr > 0);
}

TEST(Measures, UndefinedWhereADefinitionDividesByZero) {
  const InkMask blank = Block("........");
  const InkMask inked = Block("####....");
  const BinarizationMeasures noTruthInk = MeasureBinarization(inked, blank);
  EXPECT_TRUE(std::isnan(noTruthInk.recall));
  EXPECT_TRUE(std::isnan(noTruthInk.mcc));
  EXPECT_TRUE(std::isnan(noTruthInk.nrm));
  EXPECT_TRUE(std::isnan(noTruthInk.drd)) << "no non-uniform block";
  EXPECT_EQ(noTruthInk.precision, 0);
  EXPECT_EQ(noTruthInk.fMeasure, 0) << "all the result's ink is false";

  const BinarizationMeasures noResultInk = MeasureBinarization(blank, inked);
  EXPECT_TRUE(std::isnan(noResultInk.precision));
  EXPECT_EQ(noResultInk.recall, 0);
  EXPECT_EQ(noResultInk.fMeasure, 0) << "no ink found";
  EXPECT_DOUBLE_EQ(noResultInk.nrm, 0.5);
  EXPECT_TRUE(std::isnan(MeasureBinarization(blank, blank).fMeasure));

  // Both have ink, none of it shared: recall and precision 0, F-measure 0.
  const BinarizationMeasures disjoint = MeasureBinarization(Block("#......."), Block(".......#"));
  EXPECT_EQ(disjoint.fMeasure, 0);
}

TEST(InkOf, BlackPixelsAreInkInEveryLayout) {
  CRasterImage grey(3, 1, eGray8);
  const unsigned char greyBytes[] = {0, 1, 255};
  std::copy(greyBytes, greyBytes + 3, grey.pixels);
  EXPECT_EQ(InkOf(grey).ink, (std::vector<std::uint8_t>{1, 0, 0}));

  // Pixel 0 black, pixel 1 black but for blue, pixel 2 white.
  CRasterImage interleaved(3, 1, eRGB24Interleaved);
  const unsigned char rgb[] = {0, 0, 0, 0, 0, 9, 255, 255, 255};
  std::copy(rgb, rgb + 9, interleaved.pixels);
  EXPECT_EQ(InkOf(interleaved).ink, (std::vector<std::uint8_t>{1, 0, 0}));

  CRasterImage planar(3, 1, eRGB24Planar);
  const unsigned char planes[] = {0, 0, 255, 0, 0, 255, 0, 9, 255};
  std::copy(planes, planes + 9, planar.pixels);
  const InkMask mask = InkOf(planar);
  EXPECT_EQ(mask.ink, (std::vector<std::uint8_t>{1, 0, 0}));
  EXPECT_EQ(mask.width, 3);
  EXPECT_EQ(mask.height, 1);
  EXPECT_TRUE(InkOf(CRasterImage()).ink.empty());
}

}  // namespace
