#include "kivo/app/BinarizeDemo.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "kivo/app/Stopwatch.h"
#include "kivo/capture/BitmapCapture.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

const WidgetHandle kMainWindow = nullptr;  // as a parent: the main window itself
const int kControlStripHeight = 100;       // the controls sit above the image

// The time as a single-precision float. Passing it through memory makes the
// rounding to float happen also where the x87 unit would keep the value at
// extended precision (32-bit x86).
double AsFloat(unsigned int microseconds) {
  volatile float t = static_cast<float>(microseconds);
  return t;
}

}  // namespace

void FormatTimeLabel(char *text, int size, unsigned int microseconds) {
  std::snprintf(text, size, "%.2f ms", AsFloat(microseconds) / 1000.0);
}

void FormatRateLabel(char *text, int size, unsigned int microseconds) {
  std::snprintf(text, size, "%.2f fps", 1000000.0 / AsFloat(microseconds));
}

CBinarizeDemo::CBinarizeDemo()
    : mainWindow(nullptr),
      thresholdTrackbar(nullptr),
      openSizeTrackbar(nullptr),
      toggleButton(nullptr),
      showCapturedFrame(false),
      threshold(39),
      openSize(3) {}

int CBinarizeDemo::Run() {
  CBitmapCapture capture("tool_scene.bmp", nullptr);
  return Run(capture);
}

// Allocated once, before the loop: a pass allocates nothing. They are
// released in reverse order (eroded, result, frame).
struct CBinarizeDemo::WorkingImages {
  WorkingImages(int width, int height, ImageType type)
      : frame(width, height, type, false), result(width, height, eGray8, false), eroded(width, height, eGray8, false) {}

  CRasterImage frame;
  CRasterImage result;
  CRasterImage eroded;
};

int CBinarizeDemo::Run(CVideoCaptureInterface &capture) {
  // A picture too large for the memory is bad input: loading it, or making
  // the working images of its size, fails before any window exists.
  std::unique_ptr<WorkingImages> images;
  try {
    if (!capture.OpenCamera()) {
      std::printf("error: could not open camera\n");
      return 1;
    }
    images = std::make_unique<WorkingImages>(capture.GetWidth(), capture.GetHeight(),
                                             static_cast<ImageType>(capture.GetType()));
  } catch (const std::bad_alloc &) {
    std::printf("error: the camera image is too large for the memory\n");
    return 1;
  }
  const int width = capture.GetWidth();
  const int height = capture.GetHeight();
  CRasterImage &frameImage = images->frame;
  CRasterImage &resultImage = images->result;
  CRasterImage &erodedImage = images->eroded;
  CRasterImage *frames[] = {&frameImage};

  // The handler comes first: it prepares the controls that the window creates.
  CApplicationHandlerInterface *appHandler = CreateApplicationHandler(0, nullptr);
  appHandler->Reset();
  mainWindow = CreateMainWindow(0, 0, width, height + kControlStripHeight, "Binarize Demo");
  mainWindow->SetEventCallback(this);
  DisplayWidgets widgets = AddWidgets(width, height);
  mainWindow->Show(kMainWindow);

  // Events arrive only inside ProcessEventsAndGetExit, so the parameters stay
  // fixed during a pass.
  while (!appHandler->ProcessEventsAndGetExit()) {
    if (!capture.CaptureImage(frames)) break;
    ProcessAndShow(widgets, frameImage, resultImage, erodedImage);
  }

  delete appHandler;
  return 0;
}

CBinarizeDemo::DisplayWidgets CBinarizeDemo::AddWidgets(int imageWidth, int imageHeight) {
  DisplayWidgets widgets{};
  widgets.imageWindow = mainWindow->AddImageWindow(0, kControlStripHeight, imageWidth, imageHeight, kMainWindow);
  widgets.thresholdLabel = AddShownLabel(10, 10, 150, 30, "Threshold");
  thresholdTrackbar = mainWindow->AddTrackbar(10, 50, 150, 40, 0, 255, 16, threshold, kMainWindow);
  widgets.openSizeLabel = AddShownLabel(170, 10, 150, 30, "Open Size");
  openSizeTrackbar = mainWindow->AddTrackbar(170, 50, 150, 40, 0, 10, 1, openSize, kMainWindow);
  toggleButton = mainWindow->AddButton(330, 30, 150, 40, "Show Original", kMainWindow);
  // Placeholders until the first frame has been processed.
  widgets.timeLabel = AddShownLabel(520, 20, 120, 20, "666 ms");
  widgets.rateLabel = AddShownLabel(520, 50, 120, 20, "666 fps");
  return widgets;
}

CBinarizeDemo::ShownLabel CBinarizeDemo::AddShownLabel(int x, int y, int width, int height, const char *text) {
  ShownLabel label{};
  label.handle = mainWindow->AddLabel(x, y, width, height, text, kMainWindow);
  std::snprintf(label.text, sizeof label.text, "%s", text);
  return label;
}

// Setting a label's text costs a repaint of the label even when the text is
// the same, so an unchanged text is not set again.
void CBinarizeDemo::UpdateLabel(ShownLabel &label, const char *text) {
  if (std::strcmp(label.text, text) == 0) return;
  std::snprintf(label.text, sizeof label.text, "%s", text);
  mainWindow->SetText(label.handle, text);
}

void CBinarizeDemo::ProcessAndShow(DisplayWidgets &widgets, CRasterImage &frameImage, CRasterImage &resultImage,
                                   CRasterImage &erodedImage) {
  // Only the four operations are timed, so the rate reflects the processing alone.
  const unsigned int t0 = ElapsedMicroseconds(true);
  ImageProcessor::ConvertImage(frameImage, resultImage, true);
  ImageProcessor::ThresholdBinarize(resultImage, resultImage, static_cast<unsigned char>(threshold));
  ImageProcessor::Erode(resultImage, erodedImage, openSize);
  ImageProcessor::Dilate(erodedImage, resultImage, openSize);
  const unsigned int t1 = ElapsedMicroseconds(false);
  const unsigned int t = t1 - t0;

  char text[sizeof widgets.timeLabel.text];
  std::snprintf(text, sizeof text, "Threshold = %d", static_cast<int>(threshold));
  UpdateLabel(widgets.thresholdLabel, text);
  std::snprintf(text, sizeof text, "Open Size = %d", static_cast<int>(openSize));
  UpdateLabel(widgets.openSizeLabel, text);
  FormatTimeLabel(text, sizeof text, t);
  UpdateLabel(widgets.timeLabel, text);
  FormatRateLabel(text, sizeof text, t);
  UpdateLabel(widgets.rateLabel, text);

  mainWindow->SetImage(widgets.imageWindow, showCapturedFrame ? frameImage : resultImage);
}

void CBinarizeDemo::ButtonPushed(WidgetHandle widget) {
  if (widget != toggleButton) return;
  showCapturedFrame = !showCapturedFrame;
  // The caption names the view that the next push selects.
  mainWindow->SetText(toggleButton, showCapturedFrame ? "Show Result" : "Show Original");
}

void CBinarizeDemo::ValueChanged(WidgetHandle widget, int value) {
  if (widget == thresholdTrackbar) {
    threshold = value;
  } else if (widget == openSizeTrackbar) {
    openSize = value;
  }
}
