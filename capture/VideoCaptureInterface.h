#pragma once
/// \file
/// An abstract frame source: one or more cameras that can be opened and asked
/// for the next frame of each camera.

#include "kivo/image/RasterImage.h"

/// An abstract frame source with one or more cameras.
class CVideoCaptureInterface {
 public:
  virtual ~CVideoCaptureInterface() {}

  /// Opens the source; true when it is ready to deliver frames.
  virtual bool OpenCamera() = 0;
  /// Closes the source.
  virtual void CloseCamera() = 0;
  /// images holds one caller-owned image per camera, in camera order; true
  /// when every camera's frame was delivered.
  virtual bool CaptureImage(CRasterImage **images) = 0;
  ///@{
  /// Frame layout of camera 1 (width, height, ImageType), or -1 while the
  /// source is not open.
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual int GetType() = 0;
  ///@}
  /// The number of cameras, or -1 while the source is not open.
  virtual int GetNumberOfCameras() = 0;
};
