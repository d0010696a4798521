#pragma once
// The workbench's live sources (a camera, a video file, a pipeline), behind
// the frame-source interface. Where the build has no live sources, opening
// one fails with a reason.

#include <functional>
#include <memory>
#include <string>

#include "kivo/capture/VideoCaptureInterface.h"

struct LiveSource {
  std::unique_ptr<CVideoCaptureInterface> capture;  // open, interleaved colour frames
  std::function<bool()> readyToCapture;             // CaptureImage answers at once (a frame, or the end)
  std::string name;                                 // for the status line
};

// Whether this build has live sources.
bool LiveSourcesAvailable();

// option is "--camera", "--video" or "--pipeline", argument its value.
// frameArrived is called from another thread whenever a frame comes.
// False, with the reason in failure, when the source cannot be opened.
bool OpenLiveSource(const std::string &option, const std::string &argument, std::function<void()> frameArrived,
                    LiveSource &source, std::string &failure);
