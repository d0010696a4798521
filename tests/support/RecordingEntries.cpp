/*
 * Three entries of different signatures pass their arguments to Record, which keeps them in one
 * shared recorder and returns the result set there.
 */
#include "tests/support/RecordingEntries.h"

namespace kivotest {

namespace {

int Record(const CRasterImage *input, CRasterImage *output, int value, const RegionOfInterest *region) {
  EntryRecorder &recorder = RecordedEntries();
  // The right side reads the old count before the assignment replaces the whole call.
  recorder.last = {recorder.last.count + 1, input, output, value, region};
  // A result of 0 leaves the output untouched; any other needs an output with pixels.
  if (recorder.result != 0) output->pixels[0] = kEntryMark;
  return recorder.result;
}

}  // namespace

EntryRecorder &RecordedEntries() {
  // One object serves the whole program, so its state lasts between tests until Reset.
  static EntryRecorder recorder;
  return recorder;
}

int KIVO_CDECL RecordingConvertEntry(const CRasterImage *input, CRasterImage *output, int approximateGray,
                                     const RegionOfInterest *region) {
  return Record(input, output, approximateGray, region);
}

int KIVO_CDECL RecordingThresholdEntry(const CRasterImage *input, CRasterImage *output, int threshold) {
  return Record(input, output, threshold, nullptr);
}

int KIVO_CDECL RecordingMorphologyEntry(const CRasterImage *input, CRasterImage *output,
                                        const RegionOfInterest *region) {
  return Record(input, output, -1, region);
}

}  // namespace kivotest
