// Prices the image window's SetImage against a memcpy of its bitmap, both
// measured in the same rounds (the median of the per-round ratios is
// printed): the row kernels alone (scalar and the fastest this processor
// runs) and SetImage on a real window with a picture identical to the one
// shown and with one whose every row changed. A 640x480 picture, grey,
// interleaved and planar colour.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/win32/DibPixels.h"

namespace {

// An odd number of rounds gives the median a true middle: entry 20 of 41, with 20 values on each
// side.
constexpr int kWidth = 640, kHeight = 480, kRounds = 41;

// The shortest of five runs, because interruptions and cold caches only ever lengthen a run. work
// therefore has to be repeatable: anything it changes carries over into the next of the five.
double BestMicroseconds(const std::function<void()> &work) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Takes its own copy, so the caller's order survives the sort. values must not be empty; of an
// even number it gives the upper of the two middle ones.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  CApplicationHandlerInterface *handler = CreateApplicationHandler(0, nullptr);
  handler->Reset();
  CMainWindowInterface *window = CreateMainWindow(0, 0, kWidth, kHeight, "SetImage Probe");
  const WidgetHandle imageWindow = window->AddImageWindow(0, 0, kWidth, kHeight, nullptr);
  window->Show(nullptr);
  handler->ProcessEventsAndGetExit();

  const std::size_t stride = static_cast<std::size_t>(DibStride(kWidth));
  const std::size_t dibBytes = static_cast<std::size_t>(DibSize(kWidth, kHeight));
  std::vector<unsigned char> from(dibBytes, 1), to(dibBytes);
  const DibRowKernels fastest = FastestDibRowKernels();
  // The fixed seed gives the same pictures on every run, so results of different runs can be
  // compared.
  std::mt19937 rng(5);
  for (ImageType type : {eGray8, eRGB24Interleaved, eRGB24Planar}) {
    CRasterImage first(kWidth, kHeight, type), second(kWidth, kHeight, type);
    const std::size_t bytes = static_cast<std::size_t>(first.bytesPerPixel) * kWidth * kHeight;
    for (std::size_t i = 0; i < bytes; ++i) first.pixels[i] = second.pixels[i] = static_cast<unsigned char>(rng());
    for (int y = 0; y < kHeight; ++y) second.pixels[static_cast<std::size_t>(y) * bytes / kHeight] ^= 1;
    const bool grey = type == eGray8;
    const std::size_t sourceRow = grey ? kWidth : 3 * kWidth;
    // The bitmap is filled bottom row first: picture row 0 goes to bitmap row 479 and picture row
    // 479 to bitmap row 0.
    auto convertAll = [&](DibRowConverter convert) {
      for (int y = 0; y < kHeight; ++y)
        convert(first.pixels + y * sourceRow, to.data() + (kHeight - 1 - y) * stride, kWidth, grey);
    };
    std::vector<double> scalar, kernel, same, changed, copy;
    for (int round = 0; round < kRounds; ++round) {
      // Measured anew in each round, so that a change in the machine's speed during the probe
      // touches both sides of the ratio.
      const double memcpyTime = BestMicroseconds([&] { std::memcpy(to.data(), from.data(), dibBytes); });
      scalar.push_back(BestMicroseconds([&] { convertAll(ConvertDibRowScalar); }) / memcpyTime);
      kernel.push_back(BestMicroseconds([&] { convertAll(fastest.convert); }) / memcpyTime);
      // Untimed, so that the window already shows first when the timing starts. The changed runs
      // of the round before ended on second.
      window->SetImage(imageWindow, first);
      same.push_back(BestMicroseconds([&] { window->SetImage(imageWindow, first); }) / memcpyTime);
      bool flip = false;
      // flip turns before each call, so the five calls pass second, first, second, first, second.
      // The window shows first beforehand, hence no call repeats the picture on display.
      changed.push_back(BestMicroseconds([&] { window->SetImage(imageWindow, (flip = !flip) ? second : first); }) /
                        memcpyTime);
      copy.push_back(memcpyTime);
      // Pending events are handled between rounds, outside the timed work.
      handler->ProcessEventsAndGetExit();
    }
    std::printf(
        "%s: memcpy of the bitmap %.1f us; as multiples of it: scalar rows %.2f, fastest kernel rows %.2f, "
        "SetImage of the same picture %.2f, of a picture whose every row changed %.2f\n",
        grey                        ? "grey"
        : type == eRGB24Interleaved ? "interleaved"
                                    : "planar",
        Median(copy), Median(scalar), Median(kernel), Median(same), Median(changed));
  }
  delete handler;
  return 0;
}
