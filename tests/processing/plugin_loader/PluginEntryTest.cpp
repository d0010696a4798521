// Runs beside the recording library, which the loader has loaded before
// main: the operations must hand their calls to its entries unchanged, stop
// when an entry takes a call, and behave as without the library when it
// declines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/PerformancePlugin.h"
#include "kivo/processing/detail/PluginLibrary.h"
#include "kivo/processing/detail/PluginTable.h"
#include "tests/processing/plugin_loader/RecordingLibrary.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/PluginSlots.h"
#include "tests/support/StandardOutput.h"

using namespace kivo::detail;

namespace {

using namespace kivotest;

// The recording library's hooks, opened a second time beside this program.
class Recorder {
 public:
  Recorder() : library_(PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName)) {
    if (library_ == nullptr) return;
    reset_ = reinterpret_cast<RecorderResetHook>(PluginLibrary::FindSymbol(library_, RECORDER_RESET_NAME));
    lastCall_ = reinterpret_cast<RecorderLastCallHook>(PluginLibrary::FindSymbol(library_, RECORDER_LAST_CALL_NAME));
  }
  ~Recorder() {
    if (library_ != nullptr) PluginLibrary::Close(library_);
  }
  bool Ready() const { return reset_ != nullptr && lastCall_ != nullptr; }
  void *Library() const { return library_; }
  void Reset(int result) const { reset_(result); }
  const RecordedCall &LastCall() const { return *lastCall_(); }

 private:
  void *library_;
  RecorderResetHook reset_ = nullptr;
  RecorderLastCallHook lastCall_ = nullptr;
};

const Recorder &TheRecorder() {
  static const Recorder recorder;
  return recorder;
}

struct EntryCase {
  const char *name;
  const char *entryName;
  PluginSlot slot;
  ImageType inputType;
  ImageType outputType;
  bool withRegion;
  int value;  // approximateGray or threshold; unused by the 3x3 operations
  void (*call)(const CRasterImage &, CRasterImage &, const RegionOfInterest *, int);
};

void CallConvert(const CRasterImage &in, CRasterImage &out, const RegionOfInterest *region, int approximate) {
  ImageProcessor::ConvertImage(in, out, approximate != 0, region);
}
void CallThreshold(const CRasterImage &in, CRasterImage &out, const RegionOfInterest *, int threshold) {
  ImageProcessor::ThresholdBinarize(in, out, static_cast<unsigned char>(threshold));
}
void CallErode3x3(const CRasterImage &in, CRasterImage &out, const RegionOfInterest *region, int) {
  Erode3x3(in, out, region);
}
void CallDilate3x3(const CRasterImage &in, CRasterImage &out, const RegionOfInterest *region, int) {
  Dilate3x3(in, out, region);
}
void CallErodeMask3(const CRasterImage &in, CRasterImage &out, const RegionOfInterest *region, int) {
  ImageProcessor::Erode(in, out, 3, region);
}
void CallDilateMask3(const CRasterImage &in, CRasterImage &out, const RegionOfInterest *region, int) {
  ImageProcessor::Dilate(in, out, 3, region);
}

const EntryCase kEntryCases[] = {
    {"ConvertApproximateInRegion", "Optimized_ConvertImage", ePluginConvertImage, eRGB24Interleaved, eGray8, true, 1,
     CallConvert},
    {"ConvertWeightedWholeImage", "Optimized_ConvertImage", ePluginConvertImage, eRGB24Planar, eRGB24Interleaved, false,
     0, CallConvert},
    {"ThresholdZero", "Optimized_ThresholdBinarize", ePluginThresholdBinarize, eGray8, eGray8, false, 0, CallThreshold},
    {"ThresholdDemoStart", "Optimized_ThresholdBinarize", ePluginThresholdBinarize, eGray8, eGray8, false, 39,
     CallThreshold},
    {"ThresholdTop", "Optimized_ThresholdBinarize", ePluginThresholdBinarize, eGray8, eGray8, false, 255,
     CallThreshold},
    {"Erode3x3InRegion", "Optimized_Erode3x3", ePluginErode3x3, eGray8, eGray8, true, 0, CallErode3x3},
    {"Erode3x3WholeImage", "Optimized_Erode3x3", ePluginErode3x3, eGray8, eGray8, false, 0, CallErode3x3},
    {"Dilate3x3InRegion", "Optimized_Dilate3x3", ePluginDilate3x3, eGray8, eGray8, true, 0, CallDilate3x3},
    {"Dilate3x3WholeImage", "Optimized_Dilate3x3", ePluginDilate3x3, eGray8, eGray8, false, 0, CallDilate3x3},
    {"ErodeMask3InRegion", "Optimized_Erode3x3", ePluginErode3x3, eGray8, eGray8, true, 0, CallErodeMask3},
    {"DilateMask3WholeImage", "Optimized_Dilate3x3", ePluginDilate3x3, eGray8, eGray8, false, 0, CallDilateMask3},
};

// A small image with distinct bytes, zeros and 255s among them.
void FillPattern(CRasterImage &image, int seed) {
  const int count = image.bytesPerPixel * image.width * image.height;
  for (int i = 0; i < count; ++i)
    image.pixels[i] = static_cast<unsigned char>((i * 37 + seed) % 5 == 0 ? 0 : i * 53 + seed);
}

class PluginEntryTest : public testing::TestWithParam<EntryCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(TheRecorder().Ready()) << "the recording library is not beside this test"; }

  // Offers the case's call on input and an output of the given width; the
  // region, when the case has one, lies inside the input.
  CRasterImage input{7, 5, GetParam().inputType};
  RegionOfInterest region{{}, 1, 2, 5, 3};
  const RegionOfInterest *Region() const { return GetParam().withRegion ? &region : nullptr; }
};

TEST_P(PluginEntryTest, TakenCallArrivesUnchangedAndEndsTheOperation) {
  const EntryCase &c = GetParam();
  FillPattern(input, 3);
  // The output does not fit: only an operation that offers the call before
  // its own checks gets it to the entry.
  CRasterImage output(input.width + 2, input.height, c.outputType);
  // Any nonzero result counts as taken, also a negative one or one whose low
  // byte is zero.
  for (const int result : {1, -1, 0x100}) {
    SCOPED_TRACE(result);
    std::memset(output.pixels, 0x5A, output.bytesPerPixel * output.width * output.height);
    TheRecorder().Reset(result);
    EXPECT_EQ(CapturedStdout([&] { c.call(input, output, Region(), c.value); }), "");
    const RecordedCall &call = TheRecorder().LastCall();
    ASSERT_EQ(call.calls, 1);
    EXPECT_STREQ(call.entry, c.entryName);
    EXPECT_EQ(call.input, &input);
    EXPECT_EQ(call.output, &output);
    EXPECT_EQ(call.region, Region());
    // approximateGray counts by its low byte only; the threshold is the value.
    if (c.slot == ePluginConvertImage) {
      EXPECT_EQ(call.value & 0xFF, c.value);
    } else if (c.slot == ePluginThresholdBinarize) {
      EXPECT_EQ(call.value, c.value);
    }
    // The library reads the records through its own view of their layout.
    EXPECT_EQ(call.inputWidth, 7);
    EXPECT_EQ(call.inputHeight, 5);
    EXPECT_EQ(call.inputType, c.inputType);
    EXPECT_EQ(call.inputPixels, input.pixels);
    if (c.withRegion) {
      EXPECT_EQ(call.regionMinX, 1);
      EXPECT_EQ(call.regionMinY, 2);
      EXPECT_EQ(call.regionMaxX, 5);
      EXPECT_EQ(call.regionMaxY, 3);
    }
    EXPECT_EQ(PixelBytes(output),
              std::vector<unsigned char>(output.bytesPerPixel * output.width * output.height, 0x5A));
  }
}

TEST_P(PluginEntryTest, DeclinedCallRunsTheOperationAsWithoutTheLibrary) {
  const EntryCase &c = GetParam();
  FillPattern(input, 11);
  struct Run {
    std::string printed;
    std::vector<unsigned char> pixels;
  };
  // Runs the case into a fresh output of the given width.
  const auto runInto = [&](int outputWidth) {
    CRasterImage output(outputWidth, input.height, c.outputType);
    FillPattern(output, 5);
    Run run;
    run.printed = CapturedStdout([&] { c.call(input, output, Region(), c.value); });
    run.pixels = PixelBytes(output);
    return run;
  };
  for (const int outputWidth : {input.width, input.width + 2}) {
    SCOPED_TRACE(outputWidth);
    TheRecorder().Reset(0);
    const Run declined = runInto(outputWidth);
    EXPECT_EQ(TheRecorder().LastCall().calls, 1);
    Run without;
    {
      const ScopedPluginEntry cleared(c.slot, nullptr);
      without = runInto(outputWidth);
    }
    EXPECT_EQ(TheRecorder().LastCall().calls, 1) << "the emptied slot was still called";
    // A mismatched output makes the operation print its line.
    if (outputWidth != input.width) {
      EXPECT_NE(without.printed, "");
    }
    EXPECT_EQ(declined.printed, without.printed);
    EXPECT_EQ(declined.pixels, without.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, PluginEntryTest, testing::ValuesIn(kEntryCases), CaseName());

// The library exports only the four called entries: exactly their slots are
// filled, each with the export of its own name.
TEST(PluginTableTest, HoldsTheFourExportsAndNothingElse) {
  ASSERT_TRUE(TheRecorder().Ready());
  for (int slot = 0; slot < kPluginEntryCount; ++slot) {
    SCOPED_TRACE(kPluginEntryNames[slot]);
    const bool called = slot == ePluginConvertImage || slot == ePluginThresholdBinarize || slot == ePluginErode3x3 ||
                        slot == ePluginDilate3x3;
    if (called) {
      EXPECT_EQ(pluginTable[slot], PluginLibrary::FindSymbol(TheRecorder().Library(), kPluginEntryNames[slot]));
    } else {
      EXPECT_EQ(pluginTable[slot], nullptr);
    }
  }
}

// A second loader beside the same library: it reports the 45 missing entries
// in list order, loads nothing twice, and unloads once without touching the
// table that the operations use.
TEST(PerformancePluginTest, LoadsOnceAndUnloadsOnceLeavingTheTable) {
  std::string expected;
  for (const char *name : kPluginEntryNames) {
    const std::string entry = name;
    if (entry != "Optimized_ConvertImage" && entry != "Optimized_ThresholdBinarize" && entry != "Optimized_Erode3x3" &&
        entry != "Optimized_Dilate3x3")
      expected += "couldn't load symbol: '" + entry + "'\n";
  }
  expected += "info: loaded Kivo performance library\n";
  const std::vector<PluginEntry> before(pluginTable, pluginTable + kPluginEntryCount);

  {
    std::optional<PerformancePlugin> plugin;
    EXPECT_EQ(CapturedStdout([&] { plugin.emplace(); }), expected);
    ASSERT_NE(plugin->pluginModule, nullptr);
    void *const module = plugin->pluginModule;
    EXPECT_EQ(CapturedStdout([&] { plugin->Load(); }), "");
    EXPECT_EQ(plugin->pluginModule, module);
    plugin->Unload();
    EXPECT_EQ(plugin->pluginModule, nullptr);
    plugin->Unload();
    EXPECT_EQ(plugin->pluginModule, nullptr);
  }
  EXPECT_EQ(std::vector<PluginEntry>(pluginTable, pluginTable + kPluginEntryCount), before);
  // The program's own loader still holds the library.
  ASSERT_TRUE(TheRecorder().Ready());
  TheRecorder().Reset(1);
  CRasterImage image(3, 3, eGray8);
  ImageProcessor::ThresholdBinarize(image, image, 9);
  EXPECT_EQ(TheRecorder().LastCall().calls, 1);
}

// LoadFrom takes the library from the directory it is given, with the same
// lines as a load beside the program; a directory without the library, or a
// relative name, loads nothing and prints nothing.
TEST(PerformancePluginTest, LoadsFromTheDirectoryItIsGivenOnly) {
  const std::string cases = KIVO_TEST_PLUGIN_DIRS;
  std::optional<PerformancePlugin> plugin;
  CapturedStdout([&] { plugin.emplace(); });
  plugin->Unload();
  for (const std::string &directory : {cases, cases + "/no_library", std::string("all_entries")}) {
    SCOPED_TRACE(directory);
    EXPECT_EQ(CapturedStdout([&] { plugin->LoadFrom(directory); }), "");
    EXPECT_EQ(plugin->pluginModule, nullptr);
  }
  std::string expected;
  for (const char *name : kPluginEntryNames) expected += "couldn't load symbol: '" + std::string(name) + "'\n";
  expected += "info: loaded Kivo performance library\n";
  const std::vector<PluginEntry> before(pluginTable, pluginTable + kPluginEntryCount);
  EXPECT_EQ(CapturedStdout([&] { plugin->LoadFrom(cases + "/no_entries/"); }), expected);
  EXPECT_NE(plugin->pluginModule, nullptr);
  EXPECT_EQ(CapturedStdout([&] { plugin->Unload(); }), "library: unloaded\n");
  std::copy(before.begin(), before.end(), pluginTable);
}

}  // namespace
