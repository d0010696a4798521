#include "kivo/workbench/RunWorkbench.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kivo/workbench/LiveSource.h"
#include "kivo/workbench/Workbench.h"

namespace {

constexpr const char *title = "Threshold Workbench";

void PrintUsage(std::FILE *to) {
  if (LiveSourcesAvailable())
    std::fprintf(to,
                 "usage: kivo-workbench [FILE | --camera DEVICE | --video FILE | --pipeline DESCRIPTION]\n"
                 "Binarizes the picture FILE (BMP, PNM, PNG, JPEG, TIFF), or the frames of a live source (GStreamer),\n"
                 "interactively; without arguments, open a picture with Ctrl+O.\n");
  else
    std::fprintf(to,
                 "usage: kivo-workbench [FILE]\n"
                 "Binarizes the picture FILE (BMP, PNM, PNG, JPEG, TIFF) interactively; without FILE, open one\n"
                 "with Ctrl+O.\n");
}

bool IsLiveOption(const char *argument) {
  return std::strcmp(argument, "--camera") == 0 || std::strcmp(argument, "--video") == 0 ||
         std::strcmp(argument, "--pipeline") == 0;
}

// The frames of source until it ends, each shown once.
class CLiveFeed {
 public:
  bool Open(const char *option, const char *argument, std::string &failure) {
    if (!OpenLiveSource(
            option, argument, [this] { Wake(); }, source, failure))
      return false;
    frame = std::make_unique<CRasterImage>(source.capture->GetWidth(), source.capture->GetHeight(),
                                           static_cast<ImageType>(source.capture->GetType()));
    return true;
  }
  bool Running() const { return source.capture != nullptr; }
  // Shows the next frame if one has come; at the end of the stream the last
  // frame stays and the status line says so.
  void Poll(CWorkbench &workbench) {
    if (!Running() || !source.readyToCapture()) return;
    CRasterImage *images[] = {frame.get()};
    if (source.capture->CaptureImage(images)) {
      workbench.ShowFrame(*frame, source.name);
      return;
    }
    workbench.SetStatus(source.name + ": the stream ended");
    Stop();
  }
  void WakeThrough(CWorkbenchWindowInterface *extension) { waker = extension; }
  void Stop() {
    waker = nullptr;
    source.capture.reset();  // stops the streaming thread
  }

 private:
  void Wake() {
    if (CWorkbenchWindowInterface *extension = waker.load()) extension->Wake();
  }

  LiveSource source;
  std::unique_ptr<CRasterImage> frame;
  std::atomic<CWorkbenchWindowInterface *> waker{nullptr};
};

}  // namespace

// The loop processes once per change or frame and then waits for the next
// event or frame: at rest the program uses no processor time.
int RunWorkbench(int argc, char **argv) {
  const bool live = argc == 3 && IsLiveOption(argv[1]);
  if (!live && (argc > 2 || (argc == 2 && argv[1][0] == '-'))) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    PrintUsage(help ? stdout : stderr);
    return help ? 0 : 2;
  }
  CWorkbench workbench;
  CLiveFeed feed;
  std::string failure;
  if (live && !feed.Open(argv[1], argv[2], failure)) {
    std::fprintf(stderr, "error: cannot open %s %s: %s\n", argv[1], argv[2], failure.c_str());
    return 1;
  }
  feed.Poll(workbench);  // the first frame sizes the window
  if (argc == 2 && !workbench.Open(argv[1], &failure)) {
    std::fprintf(stderr, "error: cannot open %s: %s\n", argv[1], failure.c_str());
    return 1;
  }
  std::unique_ptr<CApplicationHandlerInterface> handler(CreateApplicationHandler(argc, argv));
  const CRasterImage *picture = workbench.Picture();
  const WorkbenchLayout layout =
      ComputeWorkbenchLayout(GetScreenWorkArea(), picture ? picture->width : 0, picture ? picture->height : 0);
  std::unique_ptr<CMainWindowInterface> window(CreateMainWindow(0, 0, layout.windowWidth, layout.windowHeight, title));
  workbench.Build(*window, layout);
  std::unique_ptr<CWorkbenchWindowInterface> extension(CreateWorkbenchWindow(*window, workbench.PictureWindow()));
  workbench.Attach(extension.get());
  feed.WakeThrough(extension.get());
  window->Show(nullptr);
  while (!handler->ProcessEventsAndGetExit()) {
    feed.Poll(workbench);
    workbench.Update();
    if (workbench.CloseRequested()) break;
    // A live source wakes the wait with each frame; the timeout only
    // guards against a frame whose wake-up was missed.
    if (extension) extension->WaitForEvents(feed.Running() ? 1000 : -1);
  }
  feed.Stop();
  workbench.Attach(nullptr);
  window->SetEventCallback(nullptr);
  return 0;
}
