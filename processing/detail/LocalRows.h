#pragma once
// A local threshold a row at a time, from grey rows in memory or from a
// stream's window of rows, so that both give the same bytes.

#include <cstdint>
#include <memory>

#include "kivo/processing/LocalThresholds.h"
#include "kivo/processing/detail/GreyRows.h"
#include "kivo/processing/detail/LocalRules.h"

namespace kivo::detail {

class CLocalRows {
 public:
  virtual ~CLocalRows() = default;
  // Decides row y into out (Width() bytes of 0 or 255). Rows come one after
  // another from any first row; Bernsen's start at row 0. Row y reads the
  // grey rows up to y + window / 2, and none above y - window / 2 - 1.
  virtual void Decide(int y, std::uint8_t *out) = 0;
};

// Whether LocalThreshold takes p.
bool LocalParametersAccepted(const LocalThresholdParameters &p);

// The rows of method p (p accepted by LocalThreshold) on grey; wolf holds
// the image-wide values of Wolf-Jolion's rule and is read for it alone.
std::unique_ptr<CLocalRows> MakeLocalRows(CGreyRows &grey, const LocalThresholdParameters &p,
                                          const CWolfImageValues &wolf);

// Wolf-Jolion's image-wide values, from one pass over every row of grey.
CWolfImageValues WolfImageValues(CGreyRows &grey, int radius);

}  // namespace kivo::detail
