#pragma once
// The records behind a WidgetHandle in the Win32 window system: a handle is
// the address of one of these. Image and OpenGL windows extend the common
// record with the resources they hold.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "kivo/gui/RubberBand.h"
#include "kivo/gui/WidgetHandle.h"

struct CWin32Widget {
  explicit CWin32Widget(WidgetKind kind) : kind(kind) {}
  virtual ~CWin32Widget() = default;

  WidgetKind kind;
  std::int32_t index = 0;
  HWND windowHandle = nullptr;
};

namespace kivo::detail {

struct CWin32ImageWindow : CWin32Widget {
  CWin32ImageWindow() : CWin32Widget(eImageWindow) {}

  HDC windowDC = nullptr;
  HDC memoryDC = nullptr;
  HBITMAP dibSection = nullptr;
  HBITMAP previousBitmap = nullptr;
  unsigned char *dibBits = nullptr;
  std::int32_t dibWidth = 0;
  std::int32_t dibHeight = 0;
  std::unique_ptr<unsigned char[]> displayCopy;  // the picture without the selection frame
  // The bitmap holds the clean picture unless frameInBitmap; the clean copy
  // is brought up to date from it only before a frame is drawn, so that a new
  // picture is written once. frameInBitmap implies displayCopyCurrent.
  bool frameInBitmap = false;
  bool displayCopyCurrent = true;
  // The image bytes that the clean copy was converted from (room for three
  // bytes per pixel) and their type, so that an unchanged row is found
  // without converting it again.
  std::unique_ptr<unsigned char[]> shownSource;
  std::int32_t shownSourceType = -1;
  // The size for which making the bitmap last failed and was reported; it is
  // not reported again until the size changes or a bitmap is made.
  bool bitmapFailureShown = false;
  std::int32_t failedWidth = 0, failedHeight = 0;
  CRubberBand selection;
};

struct CWin32OpenGLWindow : CWin32Widget {
  CWin32OpenGLWindow() : CWin32Widget(eOpenGLWindow) {}

  HDC windowDC = nullptr;
  HGLRC renderingContext = nullptr;
};

inline WidgetHandle ToHandle(CWin32Widget *widget) { return reinterpret_cast<WidgetHandle>(widget); }
inline CWin32Widget *FromHandle(WidgetHandle handle) { return reinterpret_cast<CWin32Widget *>(handle); }

}  // namespace kivo::detail
