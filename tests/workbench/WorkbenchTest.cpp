#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScriptedWindowSystem.h"
#include "ScriptedWorkbenchWindow.h"
#include "kivo/codecs/ImageCodecs.h"
#include "kivo/image/SaveToFile.h"
#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/workbench/ThresholdMethods.h"
#include "kivo/workbench/Workbench.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The widgets in the order the workbench adds them.
enum WidgetIndex {
  eMethodList = 1,
  eLevelLabel = 2,
  eLevelTrackbar = 3,
  eMaskTrackbar = 5,
  eInvertBox = 6,
  eViewList = 8,
  eOpenButton = 9,
  eSaveButton = 10,
  eStatusLabel = 11,
  eHistogramWindow = 12,
  ePictureWindow = 13,
};

constexpr int pictureWidth = 40, pictureHeight = 30;

// A grey picture of two populations (dark ink near 50, light paper near
// 200) with a little noise, so that Otsu's level lies between them.
void WriteTwoToneScene(const std::string &path, int width, int height) {
  CRasterImage scene(width, height, eGray8);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-20, 20);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool ink = (x / 5 + y / 5) % 3 == 0;
      scene.pixels[y * width + x] = static_cast<unsigned char>((ink ? 50 : 200) + noise(rng));
    }
  ASSERT_TRUE(SaveToFile(scene, path.c_str()));
}

// What the toolkit's operations make of the picture, one after the other.
std::vector<unsigned char> ExpectedResult(const CRasterImage &picture, int level, int maskSize, bool invert) {
  CRasterImage result(picture.width, picture.height, eGray8), eroded(picture.width, picture.height, eGray8);
  ImageProcessor::ConvertImage(picture, result, true);
  ImageProcessor::ThresholdBinarize(result, result, static_cast<unsigned char>(level));
  if (maskSize >= 2) {
    ImageProcessor::Erode(result, eroded, maskSize);
    ImageProcessor::Dilate(eroded, result, maskSize);
  }
  std::vector<unsigned char> bytes(result.pixels, result.pixels + picture.width * picture.height);
  if (invert)
    for (unsigned char &byte : bytes) byte = static_cast<unsigned char>(255 - byte);
  return bytes;
}

class WorkbenchTest : public kivotest::TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    CScriptedWindowSystem::Instance().Reset({});  // before the window, which it would delete
    window = std::make_unique<CScriptedMainWindow>();
    scenePath = PathOf("scene.pgm");
    WriteTwoToneScene(scenePath, pictureWidth, pictureHeight);
  }

  // Opens path and builds the window with a view of viewWidth by viewHeight.
  void Start(const std::string &path, int viewWidth = 200, int viewHeight = 100) {
    ASSERT_TRUE(workbench.Open(path));
    workbench.Build(*window, {1106, 144 + viewHeight, viewWidth, viewHeight});
    workbench.Attach(&extension);
    workbench.Update();
  }

  WidgetHandle Widget(int index) const { return window->Handle(index); }
  // The user sets the control, which reports its new value.
  void Change(int index, int value) {
    window->SetValue(Widget(index), value);
    workbench.ValueChanged(Widget(index), value);
    workbench.Update();
  }
  void Press(int key, int modifiers = 0) {
    EXPECT_TRUE(extension.callback->WorkbenchKeyPressed(key, modifiers));
    workbench.Update();
  }

  // The image given last to the widget of that index.
  const ShownImage &LastShown(int index) const {
    const ShownImage *last = nullptr;
    size_t shown = 0;
    for (const RecordedCall &call : CScriptedWindowSystem::Instance().Calls()) {
      if (call.operation != "SetImage") continue;
      if (call.widget == Widget(index)) last = &window->ShownImages().at(shown);
      ++shown;
    }
    EXPECT_NE(last, nullptr) << "nothing was shown on widget " << index;
    return *last;
  }
  std::string Text(int index) const {
    char buffer[256] = {};
    window->GetText(Widget(index), buffer, sizeof buffer);
    return buffer;
  }
  int Value(int index) {
    int value = -2;
    window->GetValue(Widget(index), value);
    return value;
  }
  // The columns of the histogram picture that are red from top to bottom.
  std::vector<int> MarkerColumns() const {
    const ShownImage &histogram = LastShown(eHistogramWindow);
    std::vector<int> columns;
    for (int x = 0; x < histogram.width; ++x) {
      bool red = true;
      for (int y = 0; y < histogram.height && red; ++y) {
        const unsigned char *pixel = &histogram.pixels[3 * (y * histogram.width + x)];
        red = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
      }
      if (red) columns.push_back(x);
    }
    return columns;
  }

  std::string scenePath;
  CScriptedWorkbenchWindow extension;
  CWorkbench workbench;
  std::unique_ptr<CScriptedMainWindow> window;  // goes first: it calls the workbench back
};

TEST_F(WorkbenchTest, ShowsTheToolkitsResultAndMarksTheLevel) {
  Start(scenePath);
  const ShownImage &shown = LastShown(ePictureWindow);
  ASSERT_EQ(shown.width, pictureWidth);
  ASSERT_EQ(shown.height, pictureHeight);
  EXPECT_EQ(shown.pixels, ExpectedResult(*workbench.Picture(), 128, 3, false));
  EXPECT_EQ(MarkerColumns(), std::vector<int>{128});
  EXPECT_EQ(Text(eLevelLabel), "Level = 128");
  EXPECT_EQ(Text(eStatusLabel), "scene.pgm: 40 x 30");

  Change(eLevelTrackbar, 90);
  Change(eMaskTrackbar, 5);
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(*workbench.Picture(), 90, 5, false));
  EXPECT_EQ(MarkerColumns(), std::vector<int>{90});
  EXPECT_EQ(Text(eLevelLabel), "Level = 90");

  Change(eInvertBox, 1);
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(*workbench.Picture(), 90, 5, true));
}

// The trackbars repeat their position on every redraw, and the loop calls
// Update after every batch of events: only a change may cost a pass.
TEST_F(WorkbenchTest, ProcessesOncePerChange) {
  Start(scenePath);
  EXPECT_EQ(workbench.ProcessCount(), 1);
  const size_t shownBefore = window->ShownImages().size();
  for (int i = 0; i < 3; ++i) Change(eLevelTrackbar, 128);
  workbench.Update();
  EXPECT_EQ(workbench.ProcessCount(), 1);
  EXPECT_EQ(window->ShownImages().size(), shownBefore);

  workbench.ValueChanged(Widget(eLevelTrackbar), 100);
  workbench.ValueChanged(Widget(eLevelTrackbar), 101);
  workbench.Update();
  workbench.Update();
  EXPECT_EQ(workbench.ProcessCount(), 2);

  Change(eViewList, 1);  // another view shows, without binarizing again
  EXPECT_EQ(workbench.ProcessCount(), 2);
}

TEST_F(WorkbenchTest, OtsuSetsTheLevelAndDraggingTheLevelFixesIt) {
  Start(scenePath);
  Change(eMethodList, 1);
  CRasterImage grey(pictureWidth, pictureHeight, eGray8);
  ImageProcessor::ConvertImage(*workbench.Picture(), grey, true);
  const int otsu = ImageProcessor::OtsuThreshold(grey);
  ASSERT_GT(otsu, 70);
  ASSERT_LT(otsu, 180);
  EXPECT_EQ(workbench.Level(), otsu);
  EXPECT_EQ(Value(eLevelTrackbar), otsu);
  EXPECT_EQ(MarkerColumns(), std::vector<int>{otsu});
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(*workbench.Picture(), otsu, 3, false));

  Change(eLevelTrackbar, otsu);  // the trackbar's own report of the new position
  EXPECT_EQ(Value(eMethodList), 1);
  Change(eLevelTrackbar, 30);
  EXPECT_EQ(Value(eMethodList), 0);
  EXPECT_EQ(workbench.Level(), 30);
}

// Every automatic method of the list binarizes with the toolkit's level for
// it and marks that level.
TEST_F(WorkbenchTest, EachAutomaticMethodBinarizesWithItsLevel) {
  Start(scenePath);
  CRasterImage grey(pictureWidth, pictureHeight, eGray8);
  ImageProcessor::ConvertImage(*workbench.Picture(), grey, true);
  const GlobalLevelMethod toolkit[] = {
      GlobalLevelMethod::eOtsu, GlobalLevelMethod::eTriangle, GlobalLevelMethod::eIsoData, GlobalLevelMethod::eLi,
      GlobalLevelMethod::eYen,  GlobalLevelMethod::eMean,     GlobalLevelMethod::eMinimum};
  ASSERT_EQ(ThresholdMethods().size(), std::size(toolkit) + 1);
  for (size_t i = 0; i < std::size(toolkit); ++i) {
    Change(eLevelTrackbar, 128);  // back to the fixed level 128
    Change(eMethodList, static_cast<int>(i + 1));
    const int level = ImageProcessor::AutomaticLevel(grey, toolkit[i]);
    const int expected = level < 0 ? 128 : level;
    ASSERT_LT(expected, 256) << ThresholdMethods()[i + 1].name;
    EXPECT_EQ(workbench.Level(), expected) << ThresholdMethods()[i + 1].name;
    EXPECT_EQ(MarkerColumns(), std::vector<int>{expected}) << ThresholdMethods()[i + 1].name;
    EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(*workbench.Picture(), expected, 3, false))
        << ThresholdMethods()[i + 1].name;
  }
}

TEST_F(WorkbenchTest, OverlayPaintsTheInkRedOnTheOriginal) {
  Start(scenePath);
  Change(eViewList, 2);
  const ShownImage &shown = LastShown(ePictureWindow);
  ASSERT_EQ(shown.type, eRGB24Interleaved);
  const std::vector<unsigned char> result = ExpectedResult(*workbench.Picture(), 128, 3, false);
  int ink = 0;
  for (size_t i = 0; i < result.size(); ++i) {
    const unsigned char original = workbench.Picture()->pixels[i];
    const std::vector<unsigned char> expected = result[i] == 0
                                                    ? std::vector<unsigned char>{255, 0, 0}
                                                    : std::vector<unsigned char>{original, original, original};
    ASSERT_EQ(std::vector<unsigned char>(shown.pixels.begin() + 3 * i, shown.pixels.begin() + 3 * i + 3), expected)
        << "pixel " << i;
    ink += result[i] == 0;
  }
  EXPECT_GT(ink, 0);
  Change(eViewList, 1);
  EXPECT_EQ(LastShown(ePictureWindow).pixels,
            std::vector<unsigned char>(workbench.Picture()->pixels,
                                       workbench.Picture()->pixels + pictureWidth * pictureHeight));
}

TEST_F(WorkbenchTest, FitsAPictureLargerThanTheViewAndShowsItAtOneToOneOnKey1) {
  const std::string wide = PathOf("wide.pgm");
  WriteTwoToneScene(wide, 400, 50);
  Start(wide, 100, 100);
  const ShownImage &fitted = LastShown(ePictureWindow);
  EXPECT_EQ(fitted.width, 100);
  ASSERT_EQ(fitted.height, 13);  // 50 at a quarter, rounded
  const std::vector<unsigned char> result = ExpectedResult(*workbench.Picture(), 128, 3, false);
  // Each shown pixel is the result's pixel under its centre.
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(fitted.pixels[y * 100 + x], result[((2 * y + 1) * 50 / 26) * 400 + (2 * x + 1) * 400 / 200])
          << "pixel " << x << ", " << y;

  Press('1');
  const ShownImage &actual = LastShown(ePictureWindow);
  EXPECT_FALSE(workbench.ZoomedToFit());
  ASSERT_EQ(actual.width, 100);
  ASSERT_EQ(actual.height, 50);
  for (int y = 0; y < 50; ++y)
    ASSERT_EQ(std::vector<unsigned char>(actual.pixels.begin() + y * 100, actual.pixels.begin() + y * 100 + 100),
              std::vector<unsigned char>(result.begin() + y * 400, result.begin() + y * 400 + 100))
        << "row " << y;

  Press('0');
  EXPECT_EQ(LastShown(ePictureWindow).width, 100);
  EXPECT_TRUE(workbench.ZoomedToFit());
}

TEST_F(WorkbenchTest, SavesTheResultAndSaysWhatWasWritten) {
  Start(scenePath);
  Change(eLevelTrackbar, 90);
  const std::string target = PathOf("out.pgm");
  extension.answers = {target};
  workbench.ButtonPushed(Widget(eSaveButton));
  workbench.Update();
  ASSERT_EQ(extension.dialogs.size(), 1u);
  EXPECT_EQ(extension.dialogs[0].kind, FileDialogKind::eSave);
  EXPECT_EQ(extension.dialogs[0].suggestedName, "scene-binary.png");
  EXPECT_EQ(Text(eStatusLabel), "Saved out.pgm (40 x 30)");
  CRasterImage saved;
  ASSERT_TRUE(saved.LoadFromFile(target.c_str()));
  EXPECT_EQ(std::vector<unsigned char>(saved.pixels, saved.pixels + pictureWidth * pictureHeight),
            ExpectedResult(*workbench.Picture(), 90, 3, false));

  // The 1-bit formats take the binary result.
  for (const char *name : {"out.pbm", "out.png"}) {
    extension.answers = {PathOf(name)};
    Press('s', 2);
    CRasterImage read;
    ASSERT_EQ(ReadImage(PathOf(name), read), "") << name;
    EXPECT_EQ(std::vector<unsigned char>(read.pixels, read.pixels + pictureWidth * pictureHeight),
              ExpectedResult(*workbench.Picture(), 90, 3, false))
        << name;
  }
  extension.answers = {PathOf("out.unknown"), ""};
  Press('s', 2);  // Ctrl+S, into a format that cannot be written
  EXPECT_EQ(Text(eStatusLabel).rfind("Could not save out.unknown: ", 0), 0u) << Text(eStatusLabel);
  const std::string before = Text(eStatusLabel);
  Press('s', 2);  // cancelled: nothing changes
  EXPECT_EQ(Text(eStatusLabel), before);
  EXPECT_EQ(extension.dialogs.size(), 5u);
}

TEST_F(WorkbenchTest, OpensFromTheDialogAndFromADropAndKeepsThePictureOnFailure) {
  Start(scenePath);
  const std::string other = PathOf("other.pgm");
  WriteTwoToneScene(other, 20, 10);
  extension.answers = {PathOf("missing.pgm"), other};
  workbench.ButtonPushed(Widget(eOpenButton));
  workbench.Update();
  EXPECT_EQ(Text(eStatusLabel).rfind("Could not open missing.pgm: ", 0), 0u) << Text(eStatusLabel);
  EXPECT_EQ(workbench.Picture()->width, pictureWidth);

  Press('o', 2);  // Ctrl+O
  EXPECT_EQ(extension.dialogs.back().kind, FileDialogKind::eOpen);
  EXPECT_EQ(LastShown(ePictureWindow).width, 20);
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(*workbench.Picture(), 128, 3, false));

  extension.callback->FileDropped(scenePath.c_str());
  workbench.Update();
  EXPECT_EQ(LastShown(ePictureWindow).width, pictureWidth);
  EXPECT_EQ(Text(eStatusLabel), "scene.pgm: 40 x 30");
}

// A live source hands in frames one by one: each is processed once, with
// the controls as they are, and counted on the status line.
TEST_F(WorkbenchTest, ProcessesEachLiveFrameOnce) {
  Start(scenePath);
  Change(eLevelTrackbar, 90);
  const int passesBefore = workbench.ProcessCount();
  for (int frame = 1; frame <= 3; ++frame) {
    CRasterImage picture(pictureWidth, pictureHeight, eGray8);
    for (int i = 0; i < pictureWidth * pictureHeight; ++i)
      picture.pixels[i] = static_cast<unsigned char>((i * frame * 7) % 256);
    workbench.ShowFrame(picture, "camera");
    workbench.Update();
    workbench.Update();
    EXPECT_EQ(workbench.ProcessCount(), passesBefore + frame);
    EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(picture, 90, 3, false)) << "frame " << frame;
    EXPECT_EQ(Text(eStatusLabel), "camera: 40 x 30, frame " + std::to_string(frame));
  }
}

TEST_F(WorkbenchTest, KeysMAndVStepThroughTheMethodsAndTheViews) {
  Start(scenePath);
  Press('v');
  EXPECT_EQ(Value(eViewList), 1);
  EXPECT_EQ(LastShown(ePictureWindow).type, eGray8);  // the grey original
  Press('v');
  EXPECT_EQ(LastShown(ePictureWindow).type, eRGB24Interleaved);  // the overlay
  Press('v');
  EXPECT_EQ(Value(eViewList), 0);
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedResult(*workbench.Picture(), 128, 3, false));

  Press('m');
  EXPECT_EQ(Value(eMethodList), 1);
  EXPECT_NE(workbench.Level(), 128);  // Otsu's
  for (size_t i = 1; i < ThresholdMethods().size(); ++i) Press('m');
  EXPECT_EQ(Value(eMethodList), 0);
}

TEST_F(WorkbenchTest, EscapeClosesAndOtherKeysStayWithTheFocusedWidget) {
  Start(scenePath);
  EXPECT_FALSE(extension.callback->WorkbenchKeyPressed('x', 0));
  EXPECT_FALSE(extension.callback->WorkbenchKeyPressed('1', 2));
  EXPECT_FALSE(workbench.CloseRequested());
  Press(eKeyEscape);
  EXPECT_TRUE(workbench.CloseRequested());
}

}  // namespace
