// Live sources through GStreamer.
#include "kivo/capture/GStreamerCapture.h"
#include "kivo/workbench/LiveSource.h"
#include "kivo/workbench/WorkbenchFiles.h"

bool LiveSourcesAvailable() { return true; }

bool OpenLiveSource(const std::string &option, const std::string &argument, std::function<void()> frameArrived,
                    LiveSource &source, std::string &failure) {
  // A pipeline's argument is used unchanged as the description.
  std::string description = argument;
  if (option == "--camera") description = CGStreamerCapture::CameraSource(argument);
  if (option == "--video") description = CGStreamerCapture::VideoFileSource(argument);
  auto capture = std::make_unique<CGStreamerCapture>(description);
  // Set before opening, so the callback is already in place when the first frame can come.
  capture->SetFrameNotification(std::move(frameArrived));
  if (!capture->OpenCamera()) {
    failure = capture->LastError();
    return false;
  }
  // Taken before the move below empties capture. The lambda doesn't own the object, so
  // readyToCapture may be called only while source.capture still holds it.
  CGStreamerCapture *frames = capture.get();
  source.readyToCapture = [frames] { return frames->ReadyToCapture(); };
  source.capture = std::move(capture);
  source.name = option == "--pipeline" ? "pipeline" : FileNameOf(argument);
  return true;
}
