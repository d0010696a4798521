#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "kivo/app/BinarizeDemo.h"
#include "kivo/capture/BitmapCapture.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/app/AllocationBudget.h"
#include "tests/app/ScriptedWindowSystem.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/StandardOutput.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace kivotest;

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Bytes = std::vector<unsigned char>;

// Creation indices of the demo's widgets.
enum DemoWidget {
  kImageWindow,
  kThresholdLabel,
  kThresholdTrackbar,
  kOpenSizeLabel,
  kOpenSizeTrackbar,
  kToggleButton,
  kTimeLabel,
  kRateLabel,
  kWidgetCount
};

PumpStep Idle() { return {}; }
PumpStep Exit() { return {{}, true}; }
PumpStep Push(int widget) { return {{{ScriptedEvent::eButtonPushed, widget, 0}}, false}; }
PumpStep Move(int widget, int value) { return {{{ScriptedEvent::eValueChanged, widget, value}}, false}; }

std::string Token(WidgetHandle widget) { return widget == nullptr ? "null" : "#" + std::to_string(widget->index); }

// One line per call, e.g. "AddLabel #1 10 10 150 30 'Threshold' parent=null".
std::string Describe(const RecordedCall &call) {
  const bool add = call.operation.rfind("Add", 0) == 0;
  const bool onWidget = add || call.widget != nullptr || call.operation == "Show" || call.operation == "Hide" ||
                        call.operation == "SetText" || call.operation == "SetImage";
  std::string line = call.operation;
  if (onWidget) line += " " + Token(call.widget);
  for (long long number : call.numbers) line += " " + std::to_string(number);
  if (!call.text.empty()) line += " '" + call.text + "'";
  if (add) line += " parent=" + Token(call.parent);
  return line;
}

// The result that the toolkit's own operations give for the scene: quarter-
// weight grey, threshold, and an opening unless the mask is too small.
Bytes ExpectedResult(const CRasterImage &scene, unsigned char threshold, int openSize) {
  CRasterImage result(scene.width, scene.height, eGray8, false);
  ImageProcessor::ConvertImage(scene, result, true);
  ImageProcessor::ThresholdBinarize(result, result, threshold);
  if (openSize >= 2) {
    CRasterImage eroded(scene.width, scene.height, eGray8, false);
    ImageProcessor::Erode(result, eroded, openSize);
    ImageProcessor::Dilate(eroded, result, openSize);
  }
  return PixelBytes(result);
}

// The demo with its frame-source entry opened up for tests.
class CTestableDemo : public CBinarizeDemo {
 public:
  using CBinarizeDemo::Run;
};

// A bitmap capture that fails from its failAt-th frame on and records its
// frames and its destruction among the window system's calls.
class CFailingCapture : public CVideoCaptureInterface {
 public:
  CFailingCapture(const char *fileName, int failAt) : source(fileName, nullptr), failAt(failAt) {}
  ~CFailingCapture() override { Log("~Capture"); }
  bool OpenCamera() override { return source.OpenCamera(); }
  void CloseCamera() override { source.CloseCamera(); }
  bool CaptureImage(CRasterImage **images) override {
    Log("CaptureImage");
    return ++frames < failAt && source.CaptureImage(images);
  }
  int GetWidth() override { return source.GetWidth(); }
  int GetHeight() override { return source.GetHeight(); }
  int GetType() override { return source.GetType(); }
  int GetNumberOfCameras() override { return source.GetNumberOfCameras(); }

 private:
  static void Log(const char *what) {
    CScriptedWindowSystem::Instance().Record({what, nullptr, nullptr, {}, "", nullptr});
  }
  CBitmapCapture source;
  int failAt;
  int frames = 0;
};

// Each test runs in a folder of its own holding a copy of the scene, since
// the demo opens "tool_scene.bmp" from the working directory.
class BinarizeDemoTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    previousFolder = fs::current_path();
    TemporaryFolderTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string scenePath = std::string(KIVO_SOURCE_DIR) + "/data/tool_scene.bmp";
    ASSERT_TRUE(scene.LoadFromFile(scenePath.c_str()));
    // Copied by content: the checked-in file is read-only, which would stop
    // the folder's removal on Windows.
    std::ifstream from(scenePath, std::ios::binary);
    std::ofstream(folder / "tool_scene.bmp", std::ios::binary) << from.rdbuf();
    fs::current_path(folder);
  }
  void TearDown() override {
    CScriptedWindowSystem::Instance().Reset({});
    fs::current_path(previousFolder);
    TemporaryFolderTest::TearDown();
  }

  struct Outcome {
    int status;
    std::string output;
  };
  Outcome RunDemo(std::vector<PumpStep> script) {
    return RunCaptured(std::move(script), [this] { return demo.Run(); });
  }
  Outcome RunDemoOn(CVideoCaptureInterface &capture, std::vector<PumpStep> script) {
    return RunCaptured(std::move(script), [&] { return demo.Run(capture); });
  }
  template <typename Body>
  Outcome RunCaptured(std::vector<PumpStep> script, Body body) {
    CScriptedWindowSystem::Instance().Reset(std::move(script));
    int status = -1;
    const std::string output = CapturedStdout([&] { status = body(); });
    return {status, output};
  }

  static std::vector<std::string> Calls() {
    std::vector<std::string> lines;
    for (const RecordedCall &call : CScriptedWindowSystem::Instance().Calls()) lines.push_back(Describe(call));
    return lines;
  }
  // The one window the demo made; the demo never deletes it.
  static CScriptedMainWindow &Window() {
    const auto &windows = CScriptedWindowSystem::Instance().LiveWindows();
    EXPECT_EQ(windows.size(), 1u);
    return *windows.back();
  }
  // Widget texts as they were when the pump was called for the n-th time
  // (n = 0 before the first pass, n = k after the k-th pass).
  static std::vector<std::string> TextsAtPump(int n) { return Window().TextsAtPumpCalls().at(n); }
  static const ShownImage &ShownAfterPass(int pass) { return Window().ShownImages().at(pass - 1); }

  CTestableDemo demo;
  CRasterImage scene;
  fs::path previousFolder;
};

TEST_F(BinarizeDemoTest, BuildsTheWindowThenPumpsAndTearsDown) {
  const Outcome outcome = RunDemo({Exit()});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, "");
  const std::vector<std::string> expected = {
      "CreateApplicationHandler 0",
      "Reset",
      "CreateMainWindow 0 0 640 580 'Binarize Demo'",
      "SetEventCallback",
      "AddImageWindow #0 0 100 640 480 parent=null",
      "AddLabel #1 10 10 150 30 'Threshold' parent=null",
      "AddTrackbar #2 10 50 150 40 0 255 16 39 parent=null",
      "AddLabel #3 170 10 150 30 'Open Size' parent=null",
      "AddTrackbar #4 170 50 150 40 0 10 1 3 parent=null",
      "AddButton #5 330 30 150 40 'Show Original' parent=null",
      "AddLabel #6 520 20 120 20 '666 ms' parent=null",
      "AddLabel #7 520 50 120 20 '666 fps' parent=null",
      "Show null",
      "ProcessEventsAndGetExit",
      "~ApplicationHandler",
  };
  EXPECT_EQ(Calls(), expected);
  const auto &calls = CScriptedWindowSystem::Instance().Calls();
  EXPECT_EQ(calls[0].pointer, nullptr) << "the second argument of CreateApplicationHandler";
  EXPECT_EQ(calls[3].pointer, static_cast<CMainWindowEventInterface *>(&demo));
  // The window outlives the run; nothing else was shown.
  EXPECT_EQ(Window().WidgetCount(), kWidgetCount);
  EXPECT_TRUE(Window().ShownImages().empty());
}

TEST_F(BinarizeDemoTest, PassWritesTheFourLabelsThenShowsTheImage) {
  RunDemo({Idle(), Idle(), Exit()});
  const std::vector<std::string> calls = Calls();
  const auto firstPump = std::find(calls.begin(), calls.end(), "ProcessEventsAndGetExit");
  ASSERT_EQ(std::count(calls.begin(), calls.end(), "ProcessEventsAndGetExit"), 3);
  const std::vector<std::string> pass(firstPump + 1, firstPump + 6);
  EXPECT_EQ(pass[0], "SetText #1 'Threshold = 39'");
  EXPECT_EQ(pass[1], "SetText #3 'Open Size = 3'");
  EXPECT_EQ(pass[2].rfind("SetText #6 '", 0), 0u) << pass[2];
  EXPECT_EQ(pass[3].rfind("SetText #7 '", 0), 0u) << pass[3];
  EXPECT_EQ(pass[4], "SetImage #0");
  EXPECT_EQ(pass.size() + 1,
            static_cast<size_t>(std::find(firstPump + 1, calls.end(), "ProcessEventsAndGetExit") - firstPump));
  EXPECT_EQ(calls.back(), "~ApplicationHandler");
  EXPECT_EQ(Window().ShownImages().size(), 2u);
}

// A label is set only when its text changes: the threshold's label again after
// the trackbar moved, the mask size's never after the first pass, and the
// time labels never twice in a row with the same text.
TEST_F(BinarizeDemoTest, UnchangedLabelTextsAreNotSetAgain) {
  RunDemo({Idle(), Idle(), {{{ScriptedEvent::eValueChanged, kThresholdTrackbar, 100}}, false}, Idle(), Exit()});
  std::vector<std::string> thresholdTexts, openSizeTexts;
  std::map<std::string, std::string> lastText;
  for (const std::string &call : Calls()) {
    if (call.rfind("SetText #1 ", 0) == 0) thresholdTexts.push_back(call);
    if (call.rfind("SetText #3 ", 0) == 0) openSizeTexts.push_back(call);
    if (call.rfind("SetText #6 ", 0) == 0 || call.rfind("SetText #7 ", 0) == 0) {
      const std::string label = call.substr(0, 10);
      EXPECT_NE(lastText[label], call) << "set twice in a row with the same text";
      lastText[label] = call;
    }
  }
  EXPECT_THAT(thresholdTexts, ElementsAre("SetText #1 'Threshold = 39'", "SetText #1 'Threshold = 100'"));
  EXPECT_THAT(openSizeTexts, ElementsAre("SetText #3 'Open Size = 3'"));
  EXPECT_EQ(TextsAtPump(4)[kThresholdLabel], "Threshold = 100");
  EXPECT_EQ(TextsAtPump(4)[kOpenSizeLabel], "Open Size = 3");
}

// The placeholders stand until the first pass; then the defaults and the
// measured time, with the rate that time allows.
TEST_F(BinarizeDemoTest, LabelsShowPlaceholdersThenMeasuredValues) {
  RunDemo({Idle(), Exit()});
  const std::vector<std::string> before = TextsAtPump(0);
  EXPECT_EQ(before[kThresholdLabel], "Threshold");
  EXPECT_EQ(before[kOpenSizeLabel], "Open Size");
  EXPECT_EQ(before[kTimeLabel], "666 ms");
  EXPECT_EQ(before[kRateLabel], "666 fps");

  const std::vector<std::string> after = TextsAtPump(1);
  EXPECT_EQ(after[kThresholdLabel], "Threshold = 39");
  EXPECT_EQ(after[kOpenSizeLabel], "Open Size = 3");
  std::smatch time;
  ASSERT_TRUE(std::regex_match(after[kTimeLabel], time, std::regex("([0-9]+\\.[0-9]{2}) ms"))) << after[kTimeLabel];
  const double ms = std::stod(time[1]);
  char infiniteRate[64];
  FormatRateLabel(infiniteRate, sizeof infiniteRate, 0);
  if (after[kRateLabel] == infiniteRate) {
    EXPECT_EQ(after[kTimeLabel], "0.00 ms");
    return;
  }
  std::smatch rate;
  ASSERT_TRUE(std::regex_match(after[kRateLabel], rate, std::regex("([0-9]+\\.[0-9]{2}) fps"))) << after[kRateLabel];
  // The time label is rounded to 10 microseconds; the rate must fit a time
  // within that rounding.
  const double longest = ms * 1000.0 + 5.0, shortest = std::max(1.0, ms * 1000.0 - 5.0);
  EXPECT_GE(std::stod(rate[1]), 1000000.0 / longest - 0.005) << after[kTimeLabel] << " " << after[kRateLabel];
  EXPECT_LE(std::stod(rate[1]), 1000000.0 / shortest + 0.005) << after[kTimeLabel] << " " << after[kRateLabel];
}

TEST_F(BinarizeDemoTest, ShowsTheOpenedBinaryImage) {
  RunDemo({Idle(), Exit()});
  const ShownImage &shown = ShownAfterPass(1);
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.height, 480);
  EXPECT_EQ(shown.type, eGray8);
  const Bytes expected = ExpectedResult(scene, 39, 3);
  EXPECT_TRUE(shown.pixels == expected);
  // The scene holds both sides of the threshold, so the comparison means something.
  EXPECT_NE(std::count(expected.begin(), expected.end(), 0), 0);
  EXPECT_NE(std::count(expected.begin(), expected.end(), 255), 0);
}

TEST_F(BinarizeDemoTest, ButtonTogglesBetweenResultAndCapturedFrame) {
  RunDemo({Idle(), Push(kToggleButton), Push(kToggleButton), Exit()});
  EXPECT_EQ(ShownAfterPass(1).pixels, ExpectedResult(scene, 39, 3));
  EXPECT_EQ(TextsAtPump(1)[kToggleButton], "Show Original");

  const ShownImage &frame = ShownAfterPass(2);
  EXPECT_EQ(frame.type, eRGB24Interleaved);
  EXPECT_TRUE(frame.pixels == PixelBytes(scene)) << "the captured colour frame";
  EXPECT_EQ(TextsAtPump(2)[kToggleButton], "Show Result");

  EXPECT_EQ(ShownAfterPass(3).type, eGray8);
  EXPECT_EQ(ShownAfterPass(3).pixels, ExpectedResult(scene, 39, 3));
  EXPECT_EQ(TextsAtPump(3)[kToggleButton], "Show Original");
}

TEST_F(BinarizeDemoTest, EventsOfOtherWidgetsChangeNothing) {
  std::vector<ScriptedEvent> others;
  for (int widget : {kImageWindow, kThresholdLabel, kOpenSizeLabel, kToggleButton, kTimeLabel, kRateLabel})
    others.push_back({ScriptedEvent::eValueChanged, widget, 200});
  for (int widget :
       {kImageWindow, kThresholdLabel, kThresholdTrackbar, kOpenSizeLabel, kOpenSizeTrackbar, kTimeLabel, kRateLabel})
    others.push_back({ScriptedEvent::eButtonPushed, widget, 0});
  others.push_back({ScriptedEvent::eValueChanged, -1, 7});  // a null handle
  others.push_back({ScriptedEvent::eButtonPushed, -1, 0});
  const Outcome outcome = RunDemo({{others, false}, Exit()});
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(TextsAtPump(1)[kThresholdLabel], "Threshold = 39");
  EXPECT_EQ(TextsAtPump(1)[kOpenSizeLabel], "Open Size = 3");
  EXPECT_EQ(TextsAtPump(1)[kToggleButton], "Show Original");
  EXPECT_EQ(ShownAfterPass(1).pixels, ExpectedResult(scene, 39, 3));
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const std::string &c) { return c.rfind("SetText #5", 0) == 0; }), 0);
}

struct SettingCase {
  const char *name;
  int threshold;  // the value the trackbar reports
  int openSize;
  int repeats;  // how often each value is reported in a row
};

const SettingCase kSettingCases[] = {
    {"DefaultsReportedAgain", 39, 3, 3},
    {"Threshold0", 0, 3, 1},
    {"Threshold255", 255, 3, 1},
    {"Threshold128OpenSize5", 128, 5, 1},
    {"OpenSize0", 39, 0, 1},
    {"OpenSize1", 39, 1, 2},
    {"OpenSize2", 39, 2, 1},
    {"OpenSize10", 39, 10, 1},
    {"ThresholdBeyondAByte", 300, 3, 1},
};

class DemoSettingTest : public BinarizeDemoTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(DemoSettingTest, ResultFollowsTheTrackbars) {
  const SettingCase &c = GetParam();
  PumpStep settings;
  for (int i = 0; i < c.repeats; ++i) {
    settings.events.push_back({ScriptedEvent::eValueChanged, kThresholdTrackbar, c.threshold});
    settings.events.push_back({ScriptedEvent::eValueChanged, kOpenSizeTrackbar, c.openSize});
  }
  const Outcome outcome = RunDemo({settings, Idle(), Exit()});
  EXPECT_EQ(outcome.status, 0);

  // A mask below 2 is refused by both halves of the opening, on every pass,
  // and the thresholded image is shown as it is.
  const std::string refused =
      "error: mask size is too small for ImageProcessor::Erode\n"
      "error: mask size is too small for ImageProcessor::Dilate\n";
  EXPECT_EQ(outcome.output, c.openSize < 2 ? refused + refused : "");

  const Bytes expected = ExpectedResult(scene, static_cast<unsigned char>(c.threshold), c.openSize);
  for (int pass : {1, 2}) {
    EXPECT_EQ(ShownAfterPass(pass).type, eGray8);
    EXPECT_TRUE(ShownAfterPass(pass).pixels == expected) << "pass " << pass;
    EXPECT_EQ(TextsAtPump(pass)[kThresholdLabel], "Threshold = " + std::to_string(c.threshold));
    EXPECT_EQ(TextsAtPump(pass)[kOpenSizeLabel], "Open Size = " + std::to_string(c.openSize));
  }
}

INSTANTIATE_TEST_SUITE_P(Trackbars, DemoSettingTest, ::testing::ValuesIn(kSettingCases), CaseName());

TEST_F(BinarizeDemoTest, ThresholdZeroSetsTheWholeResult) {
  RunDemo({Move(kThresholdTrackbar, 0), Exit()});
  const Bytes &shown = ShownAfterPass(1).pixels;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 255), 640 * 480);
}

TEST_F(BinarizeDemoTest, MissingSceneEndsWithStatusOneBeforeAnyWindow) {
  fs::remove(folder / "tool_scene.bmp");
  const Outcome outcome = RunDemo({Idle(), Exit()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "error: could not open camera\n");
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(CScriptedWindowSystem::Instance().LiveWindows().empty());
}

TEST_F(BinarizeDemoTest, FailedCaptureEndsTheLoopAndTearsDown) {
  {
    CFailingCapture capture("tool_scene.bmp", 3);
    const Outcome outcome = RunDemoOn(capture, std::vector<PumpStep>(10, Idle()));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "");
  }
  std::vector<std::string> calls = Calls();
  const auto firstPump = std::find(calls.begin(), calls.end(), "ProcessEventsAndGetExit");
  calls.erase(calls.begin(), firstPump);
  std::erase_if(calls, [](const std::string &c) { return c.rfind("SetText", 0) == 0; });
  const std::vector<std::string> expected = {
      "ProcessEventsAndGetExit",
      "CaptureImage",
      "SetImage #0",
      "ProcessEventsAndGetExit",
      "CaptureImage",
      "SetImage #0",
      "ProcessEventsAndGetExit",
      "CaptureImage",
      "~ApplicationHandler",
      "~Capture",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(Window().ShownImages().size(), 2u);
}

TEST_F(BinarizeDemoTest, FailedOpenOfAnotherSourceEndsWithStatusOne) {
  CFailingCapture capture("absent.bmp", 1);
  const Outcome outcome = RunDemoOn(capture, {Idle(), Exit()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "error: could not open camera\n");
  EXPECT_TRUE(Calls().empty());
}

// A grey source: the frame is grey, so the grey conversion is a plain copy and
// the button brings up the grey frame itself.
TEST_F(BinarizeDemoTest, GreySourceIsShownAsItIs) {
  const int width = 40, height = 30;
  Bytes pixels(width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = (x / 6 + y / 5) % 3 == 0 ? 200 : (x * 7 + y * 3) % 40;
  {
    std::ofstream file("grey.pgm", std::ios::binary);
    file << "P5\n" << width << " " << height << "\n255\n";
    file.write(reinterpret_cast<const char *>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  }
  CRasterImage grey;
  ASSERT_TRUE(grey.LoadFromFile("grey.pgm"));
  CFailingCapture capture("grey.pgm", 100);
  RunDemoOn(capture, {Idle(), Push(kToggleButton), Exit()});

  EXPECT_EQ(Describe(CScriptedWindowSystem::Instance().Calls()[2]), "CreateMainWindow 0 0 40 130 'Binarize Demo'");
  EXPECT_EQ(Describe(CScriptedWindowSystem::Instance().Calls()[4]), "AddImageWindow #0 0 100 40 30 parent=null");
  EXPECT_EQ(ShownAfterPass(1).pixels, ExpectedResult(grey, 39, 3));
  EXPECT_EQ(ShownAfterPass(2).type, eGray8);
  EXPECT_EQ(ShownAfterPass(2).pixels, pixels);
}

// A scene too large for the memory: one line naming the cause and status 1,
// before any window exists, whether the picture itself cannot be held or the
// working images of its size no longer fit.
struct TooLargeCase {
  const char *name;
  std::size_t budget;  // bytes that array allocations may take during the run
};

constexpr int kLargeWidth = 600, kLargeHeight = 400;
constexpr std::size_t kLargePixels = std::size_t{kLargeWidth} * kLargeHeight;

const TooLargeCase kTooLargeCases[] = {
    {"PictureDoesNotFit", kLargePixels},
    // The picture and its planar copy fit; the colour frame image does not.
    {"WorkingImagesDoNotFit", 2 * (3 * kLargePixels + 1) + 3 * kLargeWidth + 4096},
};

class DemoTooLargeTest : public BinarizeDemoTest, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(DemoTooLargeTest, EndsWithOneLineAndStatusOneBeforeAnyWindow) {
  // A 24-bit bottom-up scene whose rows (no padding at this width) are all 0.
  Bytes header(54, 0);
  auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  header[0] = 'B', header[1] = 'M';
  put32(10, 54), put32(14, 40), put32(18, kLargeWidth), put32(22, kLargeHeight);
  header[26] = 1, header[28] = 24;
  {
    std::ofstream file("tool_scene.bmp", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(header.data()), static_cast<std::streamsize>(header.size()));
  }
  fs::resize_file("tool_scene.bmp", 54 + 3 * kLargePixels);

  CScriptedWindowSystem::Instance().Reset({Idle(), Exit()});
  ::testing::internal::CaptureStdout();
  int status = -1, refusals = 0;
  {
    CAllocationBudget budget(GetParam().budget);
    status = demo.Run();
    refusals = budget.Refusals();
  }
  const std::string output = WithoutCarriageReturns(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(output, "error: the camera image is too large for the memory\n");
  EXPECT_EQ(refusals, 1) << "the budget stopped the run";
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(CScriptedWindowSystem::Instance().LiveWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, DemoTooLargeTest, ::testing::ValuesIn(kTooLargeCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TimingCase {
  const char *name;
  unsigned int microseconds;
  const char *time;
  const char *rate;  // null: the infinite rate, as the platform's formatter prints it
};

const TimingCase kTimingCases[] = {
    {"Zero", 0, "0.00 ms", nullptr},
    {"OneMicrosecond", 1, "0.00 ms", "1000000.00 fps"},
    {"Typical", 1234, "1.23 ms", "810.37 fps"},
    {"OneSecond", 1000000, "1000.00 ms", "1.00 fps"},
    // Taken as a float, 134217736 becomes 134217728: 134217.73, not .74.
    {"BeyondFloatPrecision", 134217736u, "134217.73 ms", "0.01 fps"},
};

class TimingLabelTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingLabelTest, FormatsTimeAndRate) {
  const TimingCase &c = GetParam();
  char time[64], rate[64], infinite[64];
  FormatTimeLabel(time, sizeof time, c.microseconds);
  FormatRateLabel(rate, sizeof rate, c.microseconds);
  std::snprintf(infinite, sizeof infinite, "%.2f fps", std::numeric_limits<double>::infinity());
  EXPECT_STREQ(time, c.time);
  EXPECT_STREQ(rate, c.rate != nullptr ? c.rate : infinite);
}

INSTANTIATE_TEST_SUITE_P(Labels, TimingLabelTest, ::testing::ValuesIn(kTimingCases), CaseName());

}  // namespace
