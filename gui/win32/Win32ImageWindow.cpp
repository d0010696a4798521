// The image window: a child window that shows a CRasterImage through a DIB
// section, unscaled at its top-left corner, and lets the user point at a pixel
// or drag out a rectangle with the left mouse button. The rectangle's frame
// is drawn into the bitmap and removed by copying the clean picture back.

#include <cstdint>
#include <cstring>

#include "kivo/gui/win32/DibPixels.h"
#include "kivo/gui/win32/Win32MainWindow.h"
#include "kivo/gui/win32/Win32MessageBox.h"

using namespace kivo::detail;

namespace {

RECT ToRect(const SelectionRectangle &rectangle) {
  return RECT{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
}

std::size_t DibBytes(const CWin32ImageWindow &imageWindow) {
  return static_cast<std::size_t>(DibSize(imageWindow.dibWidth, imageWindow.dibHeight));
}

// Puts the clean picture back into the bitmap, removing any frame.
void RestoreCleanPicture(CWin32ImageWindow &imageWindow) {
  if (imageWindow.frameInBitmap && imageWindow.dibBits != nullptr && imageWindow.displayCopy != nullptr)
    std::memcpy(imageWindow.dibBits, imageWindow.displayCopy.get(), DibBytes(imageWindow));
  imageWindow.frameInBitmap = false;
}

// Draws the selection frame into the bitmap over the clean picture, keeping
// the clean picture in the clean copy first.
void DrawFrameOverCleanPicture(CWin32ImageWindow &imageWindow, const RECT &frame) {
  if (!imageWindow.frameInBitmap && !imageWindow.displayCopyCurrent) {
    std::memcpy(imageWindow.displayCopy.get(), imageWindow.dibBits, DibBytes(imageWindow));
    imageWindow.displayCopyCurrent = true;
  }
  RestoreCleanPicture(imageWindow);
  DrawSelectionFrame(imageWindow.dibBits, imageWindow.dibWidth, imageWindow.dibHeight, frame.left, frame.top,
                     frame.right, frame.bottom);
  imageWindow.frameInBitmap = true;
}

// Deselects and deletes the DIB section and frees the clean copy. The bitmap
// must leave the memory DC before it is deleted: Windows does not delete a
// bitmap that is still selected.
void DropDibSection(CWin32ImageWindow &imageWindow) {
  imageWindow.displayCopy.reset();
  if (imageWindow.dibSection != nullptr) {
    if (imageWindow.previousBitmap != nullptr) SelectObject(imageWindow.memoryDC, imageWindow.previousBitmap);
    DeleteObject(imageWindow.dibSection);
  }
  imageWindow.dibSection = nullptr;
  imageWindow.previousBitmap = nullptr;
  imageWindow.dibBits = nullptr;
  imageWindow.dibWidth = 0;
  imageWindow.dibHeight = 0;
}

// Shows a failure to make the bitmap once for a size: SetImage runs on every
// frame, and a box per frame would never let the user close the program.
void ReportBitmapFailure(CWin32ImageWindow &imageWindow, int width, int height, const char *text) {
  if (imageWindow.bitmapFailureShown && imageWindow.failedWidth == width && imageWindow.failedHeight == height) return;
  ShowCreationFailure(text);
  imageWindow.bitmapFailureShown = true;
  imageWindow.failedWidth = width;
  imageWindow.failedHeight = height;
}

// Replaces the DIB section by one of width by height pixels, selected into
// the memory DC, with a clean copy of the same size. On failure the window is
// left without a DIB section (sizes 0), so that it paints nothing, starts no
// selection, and the next SetImage tries again (reporting a failure again
// only for another size, or after a success).
bool MakeDibSection(CWin32ImageWindow &imageWindow, int width, int height) {
  DropDibSection(imageWindow);

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: rows bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = 0;
  info.bmiHeader.biXPelsPerMeter = 1;
  info.bmiHeader.biYPelsPerMeter = 1;
  info.bmiHeader.biClrUsed = 0;
  info.bmiHeader.biClrImportant = 0;

  // Sizes of 0 make CreateDIBSection fail; a negative height would ask for a
  // top-down bitmap, and a bitmap larger than this process can address
  // could not be copied. None of these is asked for: each fails the same way.
  void *bits = nullptr;
  HBITMAP dibSection = nullptr;
  const std::int64_t size = DibSize(width, height);
  if (size > 0 && static_cast<std::uint64_t>(size) <= PTRDIFF_MAX)
    dibSection = CreateDIBSection(imageWindow.windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dibSection == nullptr || bits == nullptr) {
    if (dibSection != nullptr) DeleteObject(dibSection);
    ReportBitmapFailure(imageWindow, width, height, "Couldn't create DIB.");
    return false;
  }

  HBITMAP previousBitmap = static_cast<HBITMAP>(SelectObject(imageWindow.memoryDC, dibSection));
  if (previousBitmap == nullptr) {
    DeleteObject(dibSection);
    ReportBitmapFailure(imageWindow, width, height, "Couldn't Select Object.");
    return false;
  }

  imageWindow.dibSection = dibSection;
  imageWindow.previousBitmap = previousBitmap;
  imageWindow.dibBits = static_cast<unsigned char *>(bits);
  imageWindow.dibWidth = width;
  imageWindow.dibHeight = height;
  imageWindow.bitmapFailureShown = false;
  imageWindow.displayCopy = std::make_unique<unsigned char[]>(DibBytes(imageWindow));
  return true;
}

// Brings the bitmap up to date with image, row by row: a row whose image
// bytes are those it was last converted from is neither converted nor
// repainted, so a picture identical to the one shown costs only a comparison
// of the image's bytes. A changed row is converted straight into the bitmap
// (the clean copy is taken from it before a frame is drawn) or, while a frame
// is in the bitmap, into the clean copy and from there into the bitmap. The
// changed rows are invalidated, one rectangle per run of adjacent rows.
// everyRow does so for all rows (a new bitmap has never been shown). A frame
// in the bitmap stays where the row is unchanged, as the paint would draw it
// again on the same pixels.
void ShowChangedRows(CWin32ImageWindow &imageWindow, const CRasterImage &image, bool everyRow) {
  static const DibRowKernels kernels = FastestDibRowKernels();
  const std::size_t width = static_cast<std::size_t>(imageWindow.dibWidth);
  const std::int32_t height = imageWindow.dibHeight;
  const std::size_t stride = static_cast<std::size_t>(DibStride(imageWindow.dibWidth));
  const bool grey = image.type == eGray8;
  const std::size_t sourceRow = grey ? width : 3 * width;
  if (everyRow) {
    // A new bitmap and clean copy, both cleared, without a frame.
    imageWindow.shownSource = std::make_unique<unsigned char[]>(3 * width * height);
    imageWindow.frameInBitmap = false;
    imageWindow.displayCopyCurrent = true;
  }
  if (image.type != imageWindow.shownSourceType) everyRow = true;
  imageWindow.shownSourceType = image.type;

  std::int32_t runStart = -1;  // first row of the current run of changed rows
  for (std::int32_t y = 0; y <= height; ++y) {
    bool changed = false;
    if (y < height) {
      const unsigned char *source = image.pixels + static_cast<std::size_t>(y) * sourceRow;
      unsigned char *shownSource = imageWindow.shownSource.get() + static_cast<std::size_t>(y) * sourceRow;
      if (everyRow) std::memcpy(shownSource, source, sourceRow);
      changed = kernels.update(source, shownSource, sourceRow) || everyRow;
      if (changed) {
        const std::size_t offset = static_cast<std::size_t>(height - 1 - y) * stride;
        if (imageWindow.frameInBitmap) {
          // The frame's paint restores the clean copy, which must hold the row.
          kernels.convert(source, imageWindow.displayCopy.get() + offset, width, grey);
          std::memcpy(imageWindow.dibBits + offset, imageWindow.displayCopy.get() + offset, 3 * width);
        } else {
          kernels.convert(source, imageWindow.dibBits + offset, width, grey);
          imageWindow.displayCopyCurrent = false;
        }
      }
    }
    if (changed && runStart < 0) runStart = y;
    if (!changed && runStart >= 0) {
      const RECT rows = {0, runStart, imageWindow.dibWidth, y};
      InvalidateRect(imageWindow.windowHandle, &rows, FALSE);
      runStart = -1;
    }
  }
}

}  // namespace

WidgetHandle CWin32MainWindow::AddImageWindow(int x, int y, int width, int height, WidgetHandle parent) {
  auto imageWindow = std::make_unique<CWin32ImageWindow>();
  imageWindow->windowHandle = CreateWindowExA(0, "ImageWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                                              width, height, ParentWindowOf(parent), nullptr, moduleHandle, this);
  if (imageWindow->windowHandle == nullptr) {
    ShowCreationFailure("Couldn't create image window.");
    return nullptr;
  }
  SetWindowPos(imageWindow->windowHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  // Intended: a failure from here on keeps the child window (and below, the
  // device context); they belong to no widget, and their messages find none.
  imageWindow->windowDC = GetDC(imageWindow->windowHandle);
  if (imageWindow->windowDC == nullptr) {
    ShowCreationFailure("Couldn't create device context.");
    return nullptr;
  }
  imageWindow->memoryDC = CreateCompatibleDC(imageWindow->windowDC);
  if (imageWindow->memoryDC == nullptr) {
    ShowCreationFailure("Couldn't create compatible device context.");
    return nullptr;
  }
  return Append(std::move(imageWindow));
}

// The DIB section is made anew only when the size changes; otherwise the
// picture is converted into the clean copy and only its changed rows reach
// the bitmap and the screen. Returns false, showing nothing new, when the
// image has no pixels or no bitmap could be made for it.
bool CWin32MainWindow::SetImage(WidgetHandle widget, const CRasterImage &image) {
  if (widget == nullptr || FromHandle(widget)->kind != eImageWindow) return false;
  auto &imageWindow = static_cast<CWin32ImageWindow &>(*FromHandle(widget));
  if (image.pixels == nullptr) return false;

  const bool newBitmap =
      imageWindow.dibSection == nullptr || imageWindow.dibWidth != image.width || imageWindow.dibHeight != image.height;
  if (newBitmap && !MakeDibSection(imageWindow, image.width, image.height)) return false;
  ShowChangedRows(imageWindow, image, newBitmap);
  return true;
}

void CWin32MainWindow::PaintImageWindow(CWin32ImageWindow &imageWindow) {
  PAINTSTRUCT paint;
  HDC paintDC = BeginPaint(imageWindow.windowHandle, &paint);
  SelectionRectangle frame;
  if (imageWindow.selection.FrameToDraw(frame)) DrawFrameOverCleanPicture(imageWindow, ToRect(frame));
  BitBlt(paintDC, 0, 0, imageWindow.dibWidth, imageWindow.dibHeight, imageWindow.memoryDC, 0, 0, SRCCOPY);
  EndPaint(imageWindow.windowHandle, &paint);
}

// A dropped selection's frame leaves the bitmap without a repaint, so that a
// later repaint cannot bring back a frame that no selection owns.
void CWin32MainWindow::StartSelection(CWin32ImageWindow &imageWindow, int x, int y) {
  if (imageWindow.selection.PressAt(x, y, imageWindow.dibWidth, imageWindow.dibHeight) == CRubberBand::Press::eDropped)
    RestoreCleanPicture(imageWindow);
}

// Only the old and the new frame rectangles are repainted.
void CWin32MainWindow::UpdateSelection(CWin32ImageWindow &imageWindow, int x, int y) {
  SelectionRectangle oldFrame, newFrame;
  if (!imageWindow.selection.MoveTo(x, y, imageWindow.dibWidth, imageWindow.dibHeight, oldFrame, newFrame)) return;
  const RECT newRect = ToRect(newFrame), oldRect = ToRect(oldFrame);
  InvalidateRect(imageWindow.windowHandle, &newRect, FALSE);
  InvalidateRect(imageWindow.windowHandle, &oldRect, FALSE);
}

void CWin32MainWindow::EndSelection(CWin32ImageWindow &imageWindow) {
  SelectionRectangle selection;
  const CRubberBand::Release release = imageWindow.selection.ReleaseButton(selection);
  if (release == CRubberBand::Release::eNothing) return;
  if (eventCallback != nullptr) ReportSelection(*eventCallback, ToHandle(&imageWindow), release, selection);
  RestoreCleanPicture(imageWindow);
  InvalidateRect(imageWindow.windowHandle, nullptr, FALSE);
}

void CWin32MainWindow::ReleaseImageWindow(CWin32ImageWindow &imageWindow) {
  DropDibSection(imageWindow);
  if (imageWindow.memoryDC != nullptr && !DeleteDC(imageWindow.memoryDC))
    ShowShutdownFailure("Release Compatible Device Context Failed.");
  imageWindow.memoryDC = nullptr;
  if (imageWindow.windowDC != nullptr && !ReleaseDC(imageWindow.windowHandle, imageWindow.windowDC))
    ShowShutdownFailure("Release Device Context Failed.");
  imageWindow.windowDC = nullptr;
}
