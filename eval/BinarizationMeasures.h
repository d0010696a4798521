#pragma once
// The standard measures of a binarization against its ground truth, as the
// document binarization contests (DIBCO) define them. Ink is the positive
// class. Percentages are on 0..100. A measure whose definition divides by
// zero (recall of a truth without ink, DRD of a truth without a non-uniform
// block...) is NaN; the PSNR of a result equal to its truth is +infinity.

#include <cstdint>
#include <optional>
#include <vector>

#include "kivo/eval/InkMask.h"

struct InkCounts {
  std::int64_t truePositives = 0;   // ink in both
  std::int64_t falsePositives = 0;  // ink in the result only
  std::int64_t falseNegatives = 0;  // ink in the truth only
  std::int64_t trueNegatives = 0;   // background in both
};

// Both masks of the same size.
InkCounts CountInk(const InkMask &result, const InkMask &truth);

// The DIBCO weight files of a ground truth, one value per pixel in row order.
// A pixel's pseudo-recall weight is the file's value (nonzero on the truth's
// ink); its pseudo-precision weight is 1 + the file's value (the file's
// values are nonzero on the truth's background near its strokes).
struct PseudoWeights {
  std::vector<double> precision;
  std::vector<double> recall;
};

// True when the weights look like those of truth as the DIBCO weight tool
// writes them: recall weights nonzero only on its ink, precision weights
// only on its background. Files given in the wrong order, or made for
// another page, fail.
bool WeightsFitTruth(const InkMask &truth, const PseudoWeights &weights);

struct PseudoMeasures {
  double fMeasure = 0;
  double recall = 0;     // recall weight of the ink found / recall weight of the truth's ink
  double precision = 0;  // precision weight of the ink found / precision weight of the result's ink
};

// Weights of exactly the masks' pixel count.
PseudoMeasures PseudoMeasuresOf(const InkMask &result, const InkMask &truth, const PseudoWeights &weights);

// The number of 8x8 blocks of the truth, on the grid from its top-left
// corner, that hold both ink and background. Blocks cut off by the right or
// bottom edge are not counted.
std::int64_t NonUniformBlockCount(const InkMask &truth);

// Distance-reciprocal distortion: for every pixel where the result differs
// from the truth, the sum over the 5x5 block around it of the truth pixels
// that differ from the result's pixel, each weighted by 1 / distance
// (normalised so that the 24 weights sum to 1; block pixels outside the
// image count nothing); that total divided by NonUniformBlockCount.
double DistanceReciprocalDistortion(const InkMask &result, const InkMask &truth);

struct BinarizationMeasures {
  InkCounts counts;
  double accuracy = 0;   // (TP + TN) / N, percent
  double fMeasure = 0;   // 2 R P / (R + P); 0 when either is 0
  double recall = 0;     // TP / (TP + FN), percent
  double precision = 0;  // TP / (TP + FP), percent
  std::optional<PseudoMeasures> pseudo;
  double mcc = 0;   // (TP TN - FP FN) / sqrt((TP + FP)(TP + FN)(TN + FP)(TN + FN))
  double nrm = 0;   // (FN / (FN + TP) + FP / (FP + TN)) / 2
  double psnr = 0;  // 10 log10(C^2 / MSE), C = 1, MSE = (FP + FN) / N; in dB
  double drd = 0;
  std::int64_t nonUniformBlocks = 0;
};

// Both masks of the same size; weights, when given, of their pixel count.
BinarizationMeasures MeasureBinarization(const InkMask &result, const InkMask &truth,
                                         const PseudoWeights *weights = nullptr);

// 2 a b / (a + b); 0 when either is 0, even when the other is undefined
// (a result without ink has recall 0 and no precision: its F-measure is 0).
double HarmonicMean(double a, double b);
