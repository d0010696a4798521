/*
 * Turns two ink masks into scores. MeasureBinarization tallies the four pixel outcomes once
 * through CountInk and derives most scores from those counts; the pseudo-measures, the distortion
 * and the block count walk the pixels again. Ratio yields NaN for a zero denominator, and that NaN
 * travels through the arithmetic to the caller. The loops here take their bound from the truth, so
 * the result and the weights need at least as many entries.
 */
#include "kivo/eval/BinarizationMeasures.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

double Ratio(double numerator, double denominator) { return denominator != 0 ? numerator / denominator : kUndefined; }

}  // namespace

InkCounts CountInk(const InkMask &result, const InkMask &truth) {
  // Tallies of the four combinations, indexed by 2 * truth + result.
  std::int64_t tally[4] = {};
  // Relies on ink being exactly 0 or 1: truth 1 with result 0 lands in slot 2, a false negative.
  for (std::size_t i = 0; i < truth.PixelCount(); ++i) ++tally[2 * truth.ink[i] + result.ink[i]];
  InkCounts counts;
  counts.trueNegatives = tally[0];
  counts.falsePositives = tally[1];
  counts.falseNegatives = tally[2];
  counts.truePositives = tally[3];
  return counts;
}

double HarmonicMean(double a, double b) {
  if (a == 0 || b == 0) return 0;
  return 2 * a * b / (a + b);
}

BinarizationMeasures MeasureBinarization(const InkMask &result, const InkMask &truth, const PseudoWeights *weights) {
  BinarizationMeasures m;
  m.counts = CountInk(result, truth);
  // Doubles before any product: with a million pixels the four factors under the MCC root can
  // reach 6.25e22, beyond a 64-bit integer.
  const double tp = static_cast<double>(m.counts.truePositives);
  const double fp = static_cast<double>(m.counts.falsePositives);
  const double fn = static_cast<double>(m.counts.falseNegatives);
  const double tn = static_cast<double>(m.counts.trueNegatives);
  const double n = tp + fp + fn + tn;
  m.accuracy = 100 * Ratio(tp + tn, n);
  m.recall = 100 * Ratio(tp, tp + fn);
  m.precision = 100 * Ratio(tp, tp + fp);
  m.fMeasure = HarmonicMean(m.recall, m.precision);
  if (weights != nullptr) m.pseudo = PseudoMeasuresOf(result, truth, *weights);
  m.mcc = Ratio(tp * tn - fp * fn, std::sqrt((tp + fp) * (tp + fn) * (tn + fp) * (tn + fn)));
  m.nrm = (Ratio(fn, fn + tp) + Ratio(fp, fp + tn)) / 2;
  const double mse = Ratio(fp + fn, n);
  // One wrong pixel in 100 gives mse 0.01 and 20 dB. Empty masks make mse NaN, which fails the
  // test against 0 and stays NaN.
  m.psnr = mse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(1 / mse);
  m.drd = DistanceReciprocalDistortion(result, truth);
  m.nonUniformBlocks = NonUniformBlockCount(truth);
  return m;
}

bool WeightsFitTruth(const InkMask &truth, const PseudoWeights &weights) {
  for (std::size_t i = 0; i < truth.PixelCount(); ++i) {
    if ((truth.ink[i] ? weights.precision[i] : weights.recall[i]) != 0) return false;
  }
  return true;
}

PseudoMeasures PseudoMeasuresOf(const InkMask &result, const InkMask &truth, const PseudoWeights &weights) {
  double foundRecallWeight = 0, truthRecallWeight = 0;
  double foundPrecisionWeight = 0, resultPrecisionWeight = 0;
  for (std::size_t i = 0; i < truth.PixelCount(); ++i) {
    if (truth.ink[i]) {
      truthRecallWeight += weights.recall[i];
      if (result.ink[i]) foundRecallWeight += weights.recall[i];
    }
    if (result.ink[i]) {
      // The added 1 makes false ink far from any stroke, whose file value is 0, still lower the
      // precision.
      const double weight = 1 + weights.precision[i];
      resultPrecisionWeight += weight;
      if (truth.ink[i]) foundPrecisionWeight += weight;
    }
  }
  PseudoMeasures pseudo;
  pseudo.recall = 100 * Ratio(foundRecallWeight, truthRecallWeight);
  pseudo.precision = 100 * Ratio(foundPrecisionWeight, resultPrecisionWeight);
  pseudo.fMeasure = HarmonicMean(pseudo.recall, pseudo.precision);
  return pseudo;
}
