// The real plug-in, opened and closed through the toolkit's loader functions
// again and again with threaded calls in between: every call gives the right
// bytes, closing the library really unloads it (and, where the count is
// available, leaves no thread of it behind), at once after a call, while
// its helpers still watch for the next one, and after they have gone to
// sleep. The process ends cleanly with the library loaded and its helpers
// awake, and also when another thread ends it in the middle of calls.
//
// This test does not touch the plug-in table, so the toolkit's own loader
// is not linked in and only the test opens the library.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/detail/PluginContract.h"
#include "kivo/processing/detail/PluginLibrary.h"
#include "tests/plugin/LibraryState.h"

using namespace kivo::detail;

namespace {

using SetThreadLimitEntry = int(KIVO_CDECL *)(int threads);

// The plug-in's four entries, looked up in an opened library.
struct Entries {
  explicit Entries(void *library)
      : convert(
            reinterpret_cast<OptimizedConvertImageEntry>(PluginLibrary::FindSymbol(library, "Optimized_ConvertImage"))),
        threshold(reinterpret_cast<OptimizedThresholdBinarizeEntry>(
            PluginLibrary::FindSymbol(library, "Optimized_ThresholdBinarize"))),
        erode(reinterpret_cast<OptimizedMorphology3x3Entry>(PluginLibrary::FindSymbol(library, "Optimized_Erode3x3"))),
        dilate(
            reinterpret_cast<OptimizedMorphology3x3Entry>(PluginLibrary::FindSymbol(library, "Optimized_Dilate3x3"))),
        setThreadLimit(reinterpret_cast<SetThreadLimitEntry>(
            PluginLibrary::FindSymbol(library, "KivoPerformance_SetThreadLimit"))) {}
  bool Complete() const { return convert && threshold && erode && dilate && setThreadLimit; }

  OptimizedConvertImageEntry convert;
  OptimizedThresholdBinarizeEntry threshold;
  OptimizedMorphology3x3Entry erode;
  OptimizedMorphology3x3Entry dilate;
  SetThreadLimitEntry setThreadLimit;
};

// Large enough for every entry to use several threads. The frame is a
// white rectangle on black: grey 255 inside, 0 outside; opened with 3x3 it
// stays as it is.
constexpr int kWidth = 1280, kHeight = 960;
constexpr int kLeft = 100, kTop = 50, kRight = 1000, kBottom = 900;  // inclusive

bool Inside(int x, int y) { return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom; }

struct Frame {
  Frame() : colour(kWidth, kHeight, eRGB24Interleaved), grey(kWidth, kHeight, eGray8), eroded(kWidth, kHeight, eGray8) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) std::memset(colour.pixels + 3 * (y * kWidth + x), Inside(x, y) ? 255 : 0, 3);
  }
  CRasterImage colour, grey, eroded;
};

// The demo's pipeline through the entries; true when each took its call
// and the result is the rectangle again.
bool RunPipeline(const Entries &entries, Frame &frame) {
  std::memset(frame.grey.pixels, 0x5A, std::size_t{kWidth} * kHeight);
  if (entries.convert(&frame.colour, &frame.grey, 1, nullptr) != 1) return false;
  if (entries.threshold(&frame.grey, &frame.grey, 39) != 1) return false;
  if (entries.erode(&frame.grey, &frame.eroded, nullptr) != 1) return false;
  if (entries.dilate(&frame.eroded, &frame.grey, nullptr) != 1) return false;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (frame.grey.pixels[y * kWidth + x] != (Inside(x, y) ? 255 : 0)) return false;
  return true;
}

// Whether holds() comes true, looking every 10 ms. What it waits for takes
// moments; the limit of 10 s only ends the wait, so that a busy machine
// cannot fail the test.
template <typename Condition>
bool Eventually(Condition holds) {
  for (int k = 0; k < 1000; ++k) {
    if (holds()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A joined thread may still be listed for a moment: the system lets its
// joiner go on before it has taken the thread out of the process's list.
bool ThreadCountBecomes(int expected) {
  return Eventually([&] { return plugintest::ThreadCount() == expected; });
}

// The system pool may let go of the library a moment after the last
// callback has returned.
bool Unloads() {
  return Eventually([] { return !plugintest::IsLibraryLoaded(PluginLibrary::kFileName); });
}

TEST(PluginLifetime, LoadsRunsThreadedAndUnloadsAgainAndAgain) {
  ASSERT_FALSE(plugintest::IsLibraryLoaded(PluginLibrary::kFileName));
  const int threadsBefore = plugintest::ThreadCount();
  Frame frame;
  for (int round = 0; round < 24; ++round) {
    void *library = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
    ASSERT_NE(library, nullptr) << "round " << round;
    const Entries entries(library);
    ASSERT_TRUE(entries.Complete());
    // Loading starts no thread: only a call that needs helpers does.
    if (threadsBefore >= 0) {
      EXPECT_EQ(plugintest::ThreadCount(), threadsBefore) << "round " << round;
    }
    EXPECT_GE(entries.setThreadLimit(4 + round % 5), 2);
    for (int call = 0; call < 3; ++call) EXPECT_TRUE(RunPipeline(entries, frame)) << "round " << round;
    if (threadsBefore >= 0) {
      EXPECT_GT(plugintest::ThreadCount(), threadsBefore) << "round " << round << ": no helper ran";
    }
    // Every third round the helpers have gone to sleep when the library is
    // closed; otherwise they are still watching for the next call.
    if (round % 3 == 2) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PluginLibrary::Close(library);
    ASSERT_TRUE(Unloads()) << "round " << round << ": the library stayed loaded";
    if (threadsBefore >= 0) {
      EXPECT_TRUE(ThreadCountBecomes(threadsBefore))
          << "round " << round << ": helpers left behind (" << plugintest::ThreadCount() << " threads, "
          << threadsBefore << " before)";
    }
  }
}

// Closing the library right after the call that started its helpers: some
// of them have not begun to run yet, and must stop all the same. A hang
// here ends the test process after a while rather than at CTest's timeout.
TEST(PluginLifetime, UnloadsAtOnceAfterTheCallThatStartedItsHelpers) {
  std::atomic<bool> done{false};
  std::thread watchdog([&done] {
    for (int k = 0; k < 600 && !done.load(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done.load()) return;
    std::fprintf(stderr, "closing the library hung\n");
    std::_Exit(1);
  });
  CRasterImage grey(kWidth, kHeight, eGray8);
  std::memset(grey.pixels, 200, std::size_t{kWidth} * kHeight);
  for (int round = 0; round < 100; ++round) {
    void *library = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
    ASSERT_NE(library, nullptr);
    const Entries entries(library);
    ASSERT_TRUE(entries.Complete());
    entries.setThreadLimit(8);
    EXPECT_EQ(entries.threshold(&grey, &grey, 100), 1);
    PluginLibrary::Close(library);
  }
  done.store(true);
  watchdog.join();
  EXPECT_EQ(grey.pixels[0], 255);
}

TEST(PluginLifetime, ProcessEndsWithTheLibraryLoadedAndItsHelpersAwake) {
  EXPECT_EXIT(
      {
        void *library = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
        Frame frame;
        const bool ran = library != nullptr && RunPipeline(Entries(library), frame);
        std::exit(ran ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

TEST(PluginLifetime, ProcessEndsWhileAnotherThreadIsInTheMiddleOfCalls) {
  EXPECT_EXIT(
      {
        void *library = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
        if (library == nullptr) std::exit(3);
        std::thread ender([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          std::exit(0);
        });
        ender.detach();
        const Entries entries(library);
        Frame frame;
        for (;;)
          if (!RunPipeline(entries, frame)) std::exit(4);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
