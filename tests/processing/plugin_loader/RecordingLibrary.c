/* The recording performance library: exports the four entries that image
   operations call, and nothing else of the loader's list. */
#include "tests/processing/plugin_loader/RecordingLibrary.h"

#include <stdbool.h>
#include <stdint.h>
#include <string.h>

#include "tests/processing/plugin_loader/TestPluginExport.h"

/* The image and region records as a library built apart from the toolkit
   sees them. */
typedef struct ImageRecord {
  int32_t width;
  int32_t height;
  int32_t bytesPerPixel;
  uint8_t *pixels;
  int32_t type;
  bool ownsPixels;
} ImageRecord;

typedef struct RegionRecord {
  /* Only places minX at offset 16; no entry reads these bytes. */
  unsigned char leading[16];
  int32_t minX;
  int32_t minY;
  int32_t maxX;
  int32_t maxY;
} RegionRecord;

/* One record for all entries, overwritten by each call: a pointer from Recorder_LastCall shows
   later calls too. */
static RecordedCall lastCall;
/* Zero until the first Recorder_Reset, so the entries decline calls until then. */
static int entryResult;

/* Shared by the four entries. It reads through input, which must not be null, but only stores the
   output address, so a taken call leaves the output's pixels as they were. */
static int Record(const char *entry, const ImageRecord *input, const ImageRecord *output, int value,
                  const RegionRecord *region) {
  /* Saved before the memset clears it: two calls after a reset leave calls at 2 beside the second
     call's fields alone. */
  const int calls = lastCall.calls + 1;
  memset(&lastCall, 0, sizeof lastCall);
  lastCall.calls = calls;
  lastCall.entry = entry;
  lastCall.input = input;
  lastCall.output = output;
  lastCall.region = region;
  lastCall.value = value;
  lastCall.inputWidth = input->width;
  lastCall.inputHeight = input->height;
  lastCall.inputType = input->type;
  lastCall.inputPixels = input->pixels;
  /* A null region is the whole image; the four bounds then stay 0 from the memset. */
  if (region != NULL) {
    lastCall.regionMinX = region->minX;
    lastCall.regionMinY = region->minY;
    lastCall.regionMaxX = region->maxX;
    lastCall.regionMaxY = region->maxY;
  }
  return entryResult;
}

TEST_PLUGIN_EXPORT void Recorder_Reset(int result) {
  memset(&lastCall, 0, sizeof lastCall);
  entryResult = result;
}

TEST_PLUGIN_EXPORT const RecordedCall *Recorder_LastCall(void) { return &lastCall; }

TEST_PLUGIN_EXPORT int Optimized_ConvertImage(const ImageRecord *input, ImageRecord *output, int approximateGray,
                                              const RegionRecord *region) {
  return Record("Optimized_ConvertImage", input, output, approximateGray, region);
}

TEST_PLUGIN_EXPORT int Optimized_ThresholdBinarize(const ImageRecord *input, ImageRecord *output, int threshold) {
  /* This entry receives no region, so the record holds a null one. */
  return Record("Optimized_ThresholdBinarize", input, output, threshold, NULL);
}

TEST_PLUGIN_EXPORT int Optimized_Erode3x3(const ImageRecord *input, ImageRecord *output, const RegionRecord *region) {
  return Record("Optimized_Erode3x3", input, output, 0, region);
}

TEST_PLUGIN_EXPORT int Optimized_Dilate3x3(const ImageRecord *input, ImageRecord *output, const RegionRecord *region) {
  return Record("Optimized_Dilate3x3", input, output, 0, region);
}
