#pragma once
/// \file
/// A frame source over a GStreamer pipeline: a camera, a video file or any
/// pipeline description, converted to interleaved RGB. Built where GStreamer
/// is installed (Linux).

#include <functional>
#include <memory>
#include <string>

#include "kivo/capture/VideoCaptureInterface.h"

/// One camera: the frames of a GStreamer pipeline, in order, each delivered
/// once. CaptureImage blocks until the next frame comes and returns false at
/// the end of the stream or after an error.
class CGStreamerCapture : public CVideoCaptureInterface {
 public:
  /// source is a pipeline description that ends in raw video, such as
  /// "videotestsrc num-buffers=10"; the capture appends the conversion to RGB
  /// and its own sink.
  explicit CGStreamerCapture(std::string source);
  ~CGStreamerCapture() override;

  /// The descriptions of a V4L2 camera device and of a video file.
  static std::string CameraSource(const std::string &device);
  static std::string VideoFileSource(const std::string &path);

  /// Starts the pipeline and waits (up to 10 s) for its first frame, whose
  /// size the getters then report.
  bool OpenCamera() override;
  void CloseCamera() override;
  /// images[0]: interleaved or planar colour of the frame's size.
  bool CaptureImage(CRasterImage **images) override;
  int GetWidth() override;
  int GetHeight() override;
  /// eRGB24Interleaved once open.
  int GetType() override;
  int GetNumberOfCameras() override;

  /// Whether CaptureImage will answer at once: a frame is waiting, or the
  /// stream has ended or failed.
  bool ReadyToCapture();
  /// Called from GStreamer's streaming thread whenever a frame arrives or
  /// the stream ends (to wake a waiting event loop); set it before
  /// OpenCamera.
  void SetFrameNotification(std::function<void()> notification);
  /// Why OpenCamera or CaptureImage failed, from GStreamer; empty if not.
  std::string LastError() const;

 private:
  struct State;
  std::unique_ptr<State> state;
};
