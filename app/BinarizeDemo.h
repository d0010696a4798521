#pragma once
// The binarization demo: serves "tool_scene.bmp" as frames, converts each to
// grey, binarizes it with the "Threshold" trackbar's value, opens it (erosion,
// then dilation) with the "Open Size" trackbar's mask size, and shows the
// result, or the captured frame when the button asks for it, together with
// the processing time and the frame rate it allows.

#include <cstdint>

#include "kivo/capture/VideoCaptureInterface.h"
#include "kivo/gui/MainWindowEventInterface.h"
#include "kivo/gui/MainWindowInterface.h"
#include "kivo/image/RasterImage.h"

class CBinarizeDemo : public CMainWindowEventInterface {
 public:
  CBinarizeDemo();

  // Runs the demo until its window is closed and returns 0; returns 1 at once,
  // before any window exists, when "tool_scene.bmp" cannot be opened or its
  // picture does not fit in the memory.
  int Run();

  // The button flips between the result and the captured frame.
  void ButtonPushed(WidgetHandle widget) override;
  // The trackbars set the threshold and the mask size of the opening.
  void ValueChanged(WidgetHandle widget, int value) override;

 protected:
  // Run on a frame source that has not been opened yet; the caller destroys
  // it afterwards. Run() passes the bitmap capture of "tool_scene.bmp".
  int Run(CVideoCaptureInterface &capture);

 private:
  // A label with the text it shows, so that an unchanged text is not set again.
  struct ShownLabel {
    WidgetHandle handle;
    char text[64];
  };

  // Widgets that only the frame loop writes to.
  struct DisplayWidgets {
    WidgetHandle imageWindow;
    ShownLabel thresholdLabel;
    ShownLabel openSizeLabel;
    ShownLabel timeLabel;
    ShownLabel rateLabel;
  };

  struct WorkingImages;

  DisplayWidgets AddWidgets(int imageWidth, int imageHeight);
  ShownLabel AddShownLabel(int x, int y, int width, int height, const char *text);
  void UpdateLabel(ShownLabel &label, const char *text);
  // One pass of the frame loop after the frame was captured.
  void ProcessAndShow(DisplayWidgets &widgets, CRasterImage &frameImage, CRasterImage &resultImage,
                      CRasterImage &erodedImage);

  CMainWindowInterface *mainWindow;  // never deleted: it lives until the process ends
  WidgetHandle thresholdTrackbar;
  WidgetHandle openSizeTrackbar;
  WidgetHandle toggleButton;
  bool showCapturedFrame;
  std::int32_t threshold;
  std::int32_t openSize;
};

// Label texts for a processing time in microseconds: the time, "%.2f ms", and
// the frame rate that it allows, "%.2f fps" (an infinite rate for a time of 0,
// printed as the standard formatter prints it).
void FormatTimeLabel(char *text, int size, unsigned int microseconds);
void FormatRateLabel(char *text, int size, unsigned int microseconds);
