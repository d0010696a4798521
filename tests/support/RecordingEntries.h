#pragma once
// Plug-in entries of the tests' own, one for each signature that the
// operations offer their calls to: each records how it was called and
// returns the result the test chose; when it takes the call it writes
// kEntryMark into the output's first byte, as its visible work.

#include <cstdint>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/detail/PluginContract.h"

namespace kivotest {

inline constexpr std::uint8_t kEntryMark = 0xEE;

struct EntryCall {
  int count = 0;  // calls since the last Reset
  const CRasterImage *input = nullptr;
  CRasterImage *output = nullptr;
  int value = -1;  // approximateGray or threshold as received; -1 for the 3x3 entries
  const RegionOfInterest *region = nullptr;
};

// The last call of any recording entry, and what they all return.
struct EntryRecorder {
  EntryCall last;
  int result = 0;

  void Reset(int newResult = 0) {
    last = {};
    result = newResult;
  }
};

EntryRecorder &RecordedEntries();

int KIVO_CDECL RecordingConvertEntry(const CRasterImage *input, CRasterImage *output, int approximateGray,
                                     const RegionOfInterest *region);
int KIVO_CDECL RecordingThresholdEntry(const CRasterImage *input, CRasterImage *output, int threshold);
int KIVO_CDECL RecordingMorphologyEntry(const CRasterImage *input, CRasterImage *output,
                                        const RegionOfInterest *region);

}  // namespace kivotest
