#pragma once
/// \file
/// A frame source over image files: each camera is one file, loaded once when
/// the source is opened and handed out again as every frame. With two files
/// the images must have the same size (their types may differ).

#include <string>

#include "kivo/capture/VideoCaptureInterface.h"

/// A frame source whose cameras are image files.
class CBitmapCapture : public CVideoCaptureInterface {
 public:
  /// fileName2 null selects one camera. Nothing is read until OpenCamera.
  CBitmapCapture(const char *fileName1, const char *fileName2);
  ~CBitmapCapture() override;

  CBitmapCapture(const CBitmapCapture &) = delete;
  CBitmapCapture &operator=(const CBitmapCapture &) = delete;

  /// (Re)loads the files from disk; a failure leaves the source closed.
  bool OpenCamera() override;
  /// Does nothing: the loaded images stay.
  void CloseCamera() override;
  /// Copies each camera's image into the caller's image, which chooses the
  /// layout: the loaded one, or planar when the file held interleaved colour.
  bool CaptureImage(CRasterImage **images) override;
  int GetWidth() override;
  int GetHeight() override;
  int GetType() override;
  int GetNumberOfCameras() override;

 private:
  CRasterImage *image1;
  CRasterImage *planarImage1;  // only while image1 holds interleaved colour
  CRasterImage *image2;        // null with one camera
  CRasterImage *planarImage2;  // only while image2 holds interleaved colour
  std::string fileName1;
  std::string fileName2;
  bool twoCameras;
  bool opened;
};
