#include <gtest/gtest.h>

#include <algorithm>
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
#include "kivo/processing/LocalThresholds.h"
#include "kivo/workbench/HistogramView.h"
#include "kivo/workbench/LocalParameters.h"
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
  eFirstParameterLabel = 14,  // then its trackbar, the next slot's label, ...
  eLogBox = 24,
};

int ParameterLabel(int slot) { return eFirstParameterLabel + 2 * slot; }
int ParameterTrackbar(int slot) { return eFirstParameterLabel + 2 * slot + 1; }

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

// What the toolkit's local threshold and opening make of the picture.
std::vector<unsigned char> ExpectedLocalResult(const CRasterImage &picture, const LocalThresholdParameters &parameters,
                                               int maskSize) {
  CRasterImage grey(picture.width, picture.height, eGray8), result(picture.width, picture.height, eGray8),
      eroded(picture.width, picture.height, eGray8);
  ImageProcessor::ConvertImage(picture, grey, true);
  ImageProcessor::LocalThreshold(grey, result, parameters);
  ImageProcessor::Erode(result, eroded, maskSize);
  ImageProcessor::Dilate(eroded, result, maskSize);
  return {result.pixels, result.pixels + picture.width * picture.height};
}

// The index of the method list's entry for a local method.
int ListIndexOf(LocalMethod local) {
  for (size_t i = 0; i < ThresholdMethods().size(); ++i)
    if (ThresholdMethods()[i].kind == MethodKind::eLocal && ThresholdMethods()[i].local == local)
      return static_cast<int>(i);
  ADD_FAILURE() << "no list entry for a local method";
  return 0;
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
    workbench.Build(*window, {1106, WorkbenchPlaces::stripHeight + viewHeight, viewWidth, viewHeight});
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
  // Whether the widget was last shown (or never hidden).
  bool Visible(int index) const {
    bool visible = true;
    for (const RecordedCall &call : CScriptedWindowSystem::Instance().Calls())
      if (call.widget == Widget(index) && (call.operation == "Show" || call.operation == "Hide"))
        visible = call.operation == "Show";
    return visible;
  }
  // The heights of the histogram picture's bars, from the bottom.
  std::vector<int> BarHeights() const {
    const ShownImage &histogram = LastShown(eHistogramWindow);
    std::vector<int> heights;
    for (int x = 0; x < 256; ++x) {
      int height = 0;
      while (height < histogram.height &&
             histogram.pixels[3 * ((histogram.height - 1 - height) * histogram.width + x)] == 64)
        ++height;
      heights.push_back(height);
    }
    return heights;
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
  ASSERT_EQ(ThresholdMethods()[std::size(toolkit) + 1].kind, MethodKind::eLocal);  // the first after them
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

// Each local method of the list binarizes as the toolkit's LocalThreshold
// and opening do, with its own defaults on trackbars that take the level's
// place; the slots it does not use are hidden, and no level is marked.
TEST_F(WorkbenchTest, EachLocalMethodShowsTheToolkitsResultAndItsParameters) {
  Start(scenePath);
  int localMethods = 0;
  for (const ThresholdMethod &each : ThresholdMethods()) {
    if (each.kind != MethodKind::eLocal) continue;
    ++localMethods;
    Change(eMethodList, ListIndexOf(each.local));
    const LocalThresholdParameters defaults = LocalThresholdDefaults(each.local);
    const std::span<const LocalParameter> parameters = ParametersOf(each.local);
    EXPECT_FALSE(Visible(eLevelTrackbar)) << each.name;
    for (int slot = 0; slot < parameterSlots; ++slot) {
      const bool used = slot < static_cast<int>(parameters.size());
      EXPECT_EQ(Visible(ParameterTrackbar(slot)), used) << each.name << ", slot " << slot;
      EXPECT_EQ(Visible(ParameterLabel(slot)), used) << each.name << ", slot " << slot;
      if (!used) continue;
      EXPECT_EQ(Text(ParameterLabel(slot)), ParameterText(parameters[slot], defaults)) << each.name;
      EXPECT_EQ(Value(ParameterTrackbar(slot)), PositionOf(parameters[slot], defaults)) << each.name;
    }
    EXPECT_EQ(Text(ParameterLabel(0)), "Window = " + std::to_string(defaults.window)) << each.name;
    EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedLocalResult(*workbench.Picture(), defaults, 3)) << each.name;
    EXPECT_TRUE(MarkerColumns().empty()) << each.name;
  }
  EXPECT_EQ(localMethods, 9);
  Change(eMethodList, 0);
  EXPECT_TRUE(Visible(eLevelTrackbar));
  for (int slot = 0; slot < parameterSlots; ++slot) EXPECT_FALSE(Visible(ParameterTrackbar(slot)));
  EXPECT_EQ(MarkerColumns(), std::vector<int>{128});
}

// A parameter trackbar sets its parameter and the picture follows; a
// position below the parameter's lowest is raised to it, and each method
// keeps its own settings while another is chosen.
TEST_F(WorkbenchTest, AParameterTrackbarSetsItsParameter) {
  Start(scenePath);
  Change(eMethodList, ListIndexOf(LocalMethod::eSauvola));
  Change(ParameterTrackbar(0), 3);
  Change(ParameterTrackbar(1), 250);
  LocalThresholdParameters expected = LocalThresholdDefaults(LocalMethod::eSauvola);
  expected.window = 7;
  expected.k = {50, 100};
  EXPECT_EQ(Text(ParameterLabel(0)), "Window = 7");
  EXPECT_EQ(Text(ParameterLabel(1)), "k = 0.50");
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedLocalResult(*workbench.Picture(), expected, 3));

  const int passes = workbench.ProcessCount();
  Change(ParameterTrackbar(1), 250);  // the trackbar's redraw: no new pass
  EXPECT_EQ(workbench.ProcessCount(), passes);

  Change(ParameterTrackbar(2), 0);  // R must stay above 0
  EXPECT_EQ(Value(ParameterTrackbar(2)), 1);
  EXPECT_EQ(Text(ParameterLabel(2)), "R = 1");
  expected.r = {1, 1};
  EXPECT_EQ(LastShown(ePictureWindow).pixels, ExpectedLocalResult(*workbench.Picture(), expected, 3));

  Change(eMethodList, ListIndexOf(LocalMethod::eNiblack));
  EXPECT_EQ(Text(ParameterLabel(1)), "k = -1.20");
  Change(eMethodList, ListIndexOf(LocalMethod::eSauvola));
  EXPECT_EQ(Value(ParameterTrackbar(0)), 3);
  EXPECT_EQ(Text(ParameterLabel(1)), "k = 0.50");
}

// Log draws log(1 + count) against log(1 + tallest): the tallest bar stays
// whole, no bar shrinks, and the short ones grow.
TEST_F(WorkbenchTest, TheLogBoxDrawsTheBarsLogarithmically) {
  Start(scenePath);
  const std::vector<int> linear = BarHeights();
  Change(eLogBox, 1);
  const std::vector<int> logarithmic = BarHeights();
  EXPECT_EQ(*std::max_element(logarithmic.begin(), logarithmic.end()), *std::max_element(linear.begin(), linear.end()));
  int grown = 0;
  for (int value = 0; value < 256; ++value) {
    ASSERT_GE(logarithmic[value], linear[value]) << "value " << value;
    EXPECT_EQ(logarithmic[value] == 0, linear[value] == 0) << "value " << value;
    grown += logarithmic[value] > linear[value];
  }
  EXPECT_GT(grown, 10);
  EXPECT_EQ(MarkerColumns(), std::vector<int>{128});
  Change(eLogBox, 0);
  EXPECT_EQ(BarHeights(), linear);
}

// The histogram of the picture's pixels under a rubber band, mapped back
// from the fitted view (each shown pixel a 4 x 4 cell here) and from the
// 1:1 view moved with the right button; a click shows the whole picture's.
TEST_F(WorkbenchTest, TheHistogramShowsTheSelectedRegion) {
  const std::string wide = PathOf("wide.pgm");
  WriteTwoToneScene(wide, 400, 50);
  Start(wide, 100, 100);
  CRasterImage grey(400, 50, eGray8);
  ImageProcessor::ConvertImage(*workbench.Picture(), grey, true);
  const auto expectHistogramOf = [&](int minX, int minY, int maxX, int maxY) {
    GreyHistogram counts = {};
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) ++counts[grey.pixels[y * 400 + x]];
    CRasterImage canvas(256, WorkbenchPlaces::histogram.height, eRGB24Interleaved);
    DrawHistogram(counts, 128, BarScale::eLinear, canvas);
    EXPECT_EQ(LastShown(eHistogramWindow).pixels,
              std::vector<unsigned char>(canvas.pixels, canvas.pixels + 3 * 256 * canvas.height));
    const RegionOfInterest region = workbench.HistogramRegion();
    EXPECT_EQ(std::vector<int>({region.minX, region.minY, region.maxX, region.maxY}),
              std::vector<int>({minX, minY, maxX, maxY}));
  };
  const std::vector<unsigned char> wholeHistogram = LastShown(eHistogramWindow).pixels;

  workbench.RectSelected(Widget(ePictureWindow), 2, 0, 6, 12);  // shown 100 x 13
  workbench.Update();
  expectHistogramOf(8, 0, 27, 49);
  EXPECT_EQ(Text(eStatusLabel), "Histogram of 8,0 to 27,49 (20 x 50)");
  EXPECT_NE(LastShown(eHistogramWindow).pixels, wholeHistogram);

  workbench.PointClicked(Widget(ePictureWindow), 3, 3);
  workbench.Update();
  EXPECT_EQ(LastShown(eHistogramWindow).pixels, wholeHistogram);
  EXPECT_EQ(Text(eStatusLabel), "Histogram of the whole picture");

  Press('1');
  workbench.MouseDown(Widget(ePictureWindow), 1, 60, 10);
  workbench.MouseMove(Widget(ePictureWindow), 10, 10);
  workbench.MouseUp(Widget(ePictureWindow), 1, 10, 10);
  workbench.Update();
  workbench.RectSelected(Widget(ePictureWindow), 0, 5, 9, 14);
  workbench.Update();
  expectHistogramOf(50, 5, 59, 14);
}

// At 1:1 a drag with the right button moves the picture in the view, as far
// as the picture reaches; fitted, it does nothing.
TEST_F(WorkbenchTest, ARightButtonDragScrollsThePictureAtOneToOne) {
  const std::string wide = PathOf("wide.pgm");
  WriteTwoToneScene(wide, 400, 50);
  Start(wide, 100, 100);
  const std::vector<unsigned char> result = ExpectedResult(*workbench.Picture(), 128, 3, false);
  const auto expectColumnsFrom = [&](int first) {
    const ShownImage &shown = LastShown(ePictureWindow);
    ASSERT_EQ(shown.width, 100);
    ASSERT_EQ(shown.height, 50);
    for (int y = 0; y < 50; ++y)
      ASSERT_EQ(std::vector<unsigned char>(shown.pixels.begin() + y * 100, shown.pixels.begin() + y * 100 + 100),
                std::vector<unsigned char>(result.begin() + y * 400 + first, result.begin() + y * 400 + first + 100))
          << "row " << y << " of the view from column " << first;
  };
  const auto drag = [&](int fromX, int toX) {
    workbench.MouseDown(Widget(ePictureWindow), 1, fromX, 20);
    workbench.MouseMove(Widget(ePictureWindow), (fromX + toX) / 2, 20);
    workbench.MouseMove(Widget(ePictureWindow), toX, 20);
    workbench.MouseUp(Widget(ePictureWindow), 1, toX, 20);
    workbench.Update();
  };
  drag(90, 10);  // fitted: nothing moves
  EXPECT_EQ(LastShown(ePictureWindow).width, 100);
  EXPECT_EQ(LastShown(ePictureWindow).height, 13);
  Press('1');
  expectColumnsFrom(0);
  drag(90, 10);
  expectColumnsFrom(80);
  drag(20, 30);  // back by 10
  expectColumnsFrom(70);
  for (int i = 0; i < 4; ++i) drag(99, 0);
  expectColumnsFrom(300);  // the picture's right edge at the view's
  drag(0, 99);
  expectColumnsFrom(201);

  // A smaller frame of a live source keeps the view inside it.
  CRasterImage frame(150, 50, eGray8);
  for (int i = 0; i < 150 * 50; ++i) frame.pixels[i] = static_cast<unsigned char>(i % 251);
  workbench.ShowFrame(frame, "camera");
  workbench.Update();
  const std::vector<unsigned char> frameResult = ExpectedResult(frame, 128, 3, false);
  const ShownImage &shown = LastShown(ePictureWindow);
  ASSERT_EQ(shown.width, 100);
  for (int y = 0; y < 50; ++y)
    ASSERT_EQ(std::vector<unsigned char>(shown.pixels.begin() + y * 100, shown.pixels.begin() + y * 100 + 100),
              std::vector<unsigned char>(frameResult.begin() + y * 150 + 50, frameResult.begin() + y * 150 + 150))
        << "row " << y;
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

// Tab reaches every control, row by row, and the picture view last; only
// the labels and the histogram are left out.
TEST_F(WorkbenchTest, TheTabOrderHoldsEveryControl) {
  Start(scenePath);
  std::vector<int> expected = {eMethodList, eLevelTrackbar, eMaskTrackbar, eInvertBox, eViewList};
  for (int slot = 0; slot < parameterSlots; ++slot) expected.push_back(ParameterTrackbar(slot));
  expected.insert(expected.end(), {eOpenButton, eSaveButton, eLogBox, ePictureWindow});
  std::vector<int> order;
  for (WidgetHandle widget : extension.tabOrder)
    for (int index = 0; index < window->WidgetCount(); ++index)
      if (Widget(index) == widget) order.push_back(index);
  EXPECT_EQ(order, expected);
  int controls = 0;
  for (const RecordedCall &call : CScriptedWindowSystem::Instance().Calls())
    controls += call.operation.rfind("Add", 0) == 0 && call.operation != "AddLabel";
  EXPECT_EQ(controls, static_cast<int>(expected.size()) + 1);  // and the histogram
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
