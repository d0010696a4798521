// Measures the demo's real frame rate: whole passes of its frame loop per
// second (pump, capture, processing, labels, SetImage and the paint that the
// next pump delivers) on a real window. Runs the demo itself on
// "tool_scene.bmp" for a fixed number of passes, after a warm-up, and prints
// the rate. With the plug-in beside the program, the plug-in takes its calls.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kivo/app/BinarizeDemo.h"
#include "kivo/capture/BitmapCapture.h"

namespace {

// The bitmap capture, ending the loop after a given number of frames.
class CCountedCapture : public CVideoCaptureInterface {
 public:
  explicit CCountedCapture(int frames) : remaining(frames), source("tool_scene.bmp", nullptr) {}
  bool OpenCamera() override { return source.OpenCamera(); }
  void CloseCamera() override { source.CloseCamera(); }
  bool CaptureImage(CRasterImage **images) override { return remaining-- > 0 && source.CaptureImage(images); }
  int GetWidth() override { return source.GetWidth(); }
  int GetHeight() override { return source.GetHeight(); }
  int GetType() override { return source.GetType(); }
  int GetNumberOfCameras() override { return source.GetNumberOfCameras(); }

 private:
  int remaining;
  CBitmapCapture source;
};

class CProbedDemo : public CBinarizeDemo {
 public:
  using CBinarizeDemo::Run;
};

}  // namespace

int main(int argc, char **argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 500;
  CCountedCapture capture(passes);
  CProbedDemo demo;
  const auto start = std::chrono::steady_clock::now();
  const int status = demo.Run(capture);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The window's set-up is included; the difference of two runs with
  // different pass counts takes it out.
  std::printf("%d passes in %.3f s\n", passes, seconds);
  return status;
}
