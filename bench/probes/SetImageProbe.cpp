// Prices the image window's SetImage against a memcpy of its bitmap, in the
// benchmark's alternating rounds: the conversion of every row into the
// bitmap with the fastest row kernel this processor runs (the figure with a
// target, which takes more rounds: its rounds vary widely under Wine) and
// with the scalar rows, and SetImage on a real window with a
// picture identical to the one shown and with one whose every row changed.
// A 640x480 picture of random pixels, grey, interleaved and planar colour.

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/probes/ProbeRuns.h"
#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/win32/DibPixels.h"

using namespace kivo::detail;

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr double kConversionOverMemcpy = 1.5;
const std::string kFrame = "random", kSize = "640x480";

struct Pictures {
  Pictures(ImageType type, std::mt19937 &rng)
      : first(kWidth, kHeight, type),
        second(kWidth, kHeight, type),
        bitmap(static_cast<std::size_t>(DibSize(kWidth, kHeight))) {
    const std::size_t bytes = static_cast<std::size_t>(first.bytesPerPixel) * kWidth * kHeight;
    for (std::size_t i = 0; i < bytes; ++i) first.pixels[i] = second.pixels[i] = static_cast<unsigned char>(rng());
    for (int y = 0; y < kHeight; ++y) second.pixels[static_cast<std::size_t>(y) * bytes / kHeight] ^= 1;
  }
  CRasterImage first, second;  // second differs from first in every row
  std::vector<unsigned char> bitmap;
};

// Every row of the picture into the bitmap, bottom row first, as SetImage
// lays them out.
void ConvertRows(const CRasterImage &image, unsigned char *bitmap, DibRowConverter convert) {
  const bool grey = image.type == eGray8;
  const std::size_t sourceRow = static_cast<std::size_t>(grey ? kWidth : 3 * kWidth);
  const std::size_t stride = static_cast<std::size_t>(DibStride(kWidth));
  for (int y = 0; y < kHeight; ++y)
    convert(image.pixels + y * sourceRow, bitmap + (kHeight - 1 - y) * stride, kWidth, grey);
}

void AddRow(KivoBench::Registry &registry, const std::string &name, std::function<void()> body,
            std::function<void()> before = nullptr) {
  KivoBench::Row row;
  row.name = name;
  row.body = std::move(body);
  row.before = std::move(before);
  row.pixels = static_cast<long long>(kWidth) * kHeight;
  registry.AddRow(std::move(row));
}

}  // namespace

int main(int argc, char **argv) {
  ProbeOptions options;
  if (!ParseProbeOptions(argc, argv, options)) return 1;
  CApplicationHandlerInterface *handler = CreateApplicationHandler(0, nullptr);
  handler->Reset();
  CMainWindowInterface *window = CreateMainWindow(0, 0, kWidth, kHeight, "SetImage Probe");
  const WidgetHandle imageWindow = window->AddImageWindow(0, 0, kWidth, kHeight, nullptr);
  window->Show(nullptr);
  handler->ProcessEventsAndGetExit();

  KivoBench::Registry registry;
  const std::size_t dibBytes = static_cast<std::size_t>(DibSize(kWidth, kHeight));
  std::vector<unsigned char> from(dibBytes, 1), to(dibBytes);
  const std::string copyRow = kFrame + "/" + kSize + "/copy-bitmap/win32-memcpy";
  AddRow(registry, copyRow, [&] { std::memcpy(to.data(), from.data(), dibBytes); });

  const DibRowConverter fastest = FastestDibRowKernels().convert;
  auto pump = [handler] { handler->ProcessEventsAndGetExit(); };
  std::mt19937 rng(5);
  std::vector<std::unique_ptr<Pictures>> pictures;
  for (const ImageType type : {eGray8, eRGB24Interleaved, eRGB24Planar}) {
    pictures.push_back(std::make_unique<Pictures>(type, rng));
    Pictures *p = pictures.back().get();
    const std::string operation = type == eGray8              ? "set-image-grey"
                                  : type == eRGB24Interleaved ? "set-image-colour"
                                                              : "set-image-planar";
    const std::string prefix = kFrame + "/" + kSize + "/" + operation + "/";
    AddRow(registry, prefix + "win32-rows", [p, fastest] { ConvertRows(p->first, p->bitmap.data(), fastest); });
    AddRow(registry, prefix + "win32-scalar", [p] { ConvertRows(p->first, p->bitmap.data(), ConvertDibRowScalar); });
    AddRow(
        registry, prefix + "win32-same", [=] { window->SetImage(imageWindow, p->first); },
        [=] {
          window->SetImage(imageWindow, p->first);
          pump();
        });
    auto flip = std::make_shared<bool>(false);
    AddRow(
        registry, prefix + "win32-changed",
        [=] { window->SetImage(imageWindow, (*flip = !*flip) ? p->second : p->first); }, pump);
    registry.AddRowRatio(kFrame, kSize, operation + " win32-rows/memcpy", prefix + "win32-rows", copyRow,
                         kConversionOverMemcpy, KivoBench::kWideRoundsPerPass);
    for (const char *variant : {"win32-scalar", "win32-same", "win32-changed"})
      registry.AddRowRatio(kFrame, kSize, operation + " " + variant + "/memcpy", prefix + variant, copyRow);
  }

  // One pass first, not kept: it sizes every row's samples and brings the
  // window's bitmap and the pictures into memory.
  KivoBench::RunRounds(registry, 1, nullptr);
  std::vector<KivoBench::RunResult> runs;
  for (int run = 0; run < options.runs; ++run) runs.push_back(KivoBench::RunRounds(registry, options.rounds, nullptr));
  const int status = ReportProbeRuns(options, registry.Ratios(), runs);
  delete handler;
  return status;
}
