// What reaches the screen: pictures given to SetImage, shown 1:1 at the top
// left with the same pixels on every window system, the selection frame
// while a drag goes on, and what a client renders into an OpenGL window.
// Also the close rule and the failure reports.

#include <GL/gl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/gui/contract/ContractFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int kWidth = 61, kHeight = 37;  // an odd width: rows need padding in some display buffers

// What the screen shows for an image: grey g as (g, g, g); every other type
// read as interleaved red, green, blue triples, planar included.
std::vector<unsigned char> Expected(const CRasterImage &image) {
  std::vector<unsigned char> rgb;
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  for (std::size_t i = 0; i < count; ++i) {
    if (image.type == eGray8) {
      rgb.insert(rgb.end(), 3, image.pixels[i]);
    } else {
      rgb.insert(rgb.end(), image.pixels + 3 * i, image.pixels + 3 * i + 3);
    }
  }
  return rgb;
}

void Fill(CRasterImage &image, unsigned seed) {
  std::mt19937 random(seed);
  const std::size_t bytes = static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height;
  for (std::size_t i = 0; i < bytes; ++i) image.pixels[i] = static_cast<unsigned char>(random());
}

// Paints a pixel of an RGB picture pure blue.
void Blue(std::vector<unsigned char> &rgb, int width, int x, int y) {
  unsigned char *pixel = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
  pixel[0] = 0;
  pixel[1] = 0;
  pixel[2] = 255;
}

class Display : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    window = &MakeWindow(200, 150);
    image = window->AddImageWindow(20, 30, 120, 100, nullptr);
    ShowAndWait(*window);
  }
  std::vector<unsigned char> Shown(int width = kWidth, int height = kHeight) {
    contract::ScreenRect area = contract::ClientRectOnScreen(*window, image);
    area.width = width;
    area.height = height;
    return contract::ReadScreen(area);
  }
  // Pumps until the picture's area of the screen shows expected.
  bool Shows(const std::vector<unsigned char> &expected, int width = kWidth, int height = kHeight) {
    return PumpUntil([&] { return Shown(width, height) == expected; });
  }
  void PointAt(int x, int y) {
    const contract::ScreenRect area = contract::ClientRectOnScreen(*window, image);
    contract::MovePointer(area.x + x, area.y + y);
  }

  CMainWindowInterface *window = nullptr;
  WidgetHandle image = nullptr;
};

struct TypeCase {
  const char *name;
  ImageType type;
};
void PrintTo(const TypeCase &type, std::ostream *out) { *out << type.name; }

class EveryImageType : public Display, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EveryImageType, PictureReachesTheScreenUnchanged) {
  CRasterImage picture(kWidth, kHeight, GetParam().type);
  for (unsigned seed : {1u, 2u}) {  // the second picture reuses the display buffer
    Fill(picture, seed);
    ASSERT_TRUE(window->SetImage(image, picture));
    EXPECT_TRUE(Shows(Expected(picture))) << "picture " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Contract, EveryImageType,
                         ::testing::Values(TypeCase{"Grey", eGray8}, TypeCase{"Interleaved", eRGB24Interleaved},
                                           TypeCase{"Planar", eRGB24Planar}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Display, PictureOfAnotherSizeReplacesTheFirst) {
  CRasterImage small(kWidth, kHeight, eGray8), large(100, 80, eRGB24Interleaved);
  Fill(small, 3);
  Fill(large, 4);
  window->SetImage(image, small);
  ASSERT_TRUE(Shows(Expected(small)));
  window->SetImage(image, large);
  EXPECT_TRUE(Shows(Expected(large), 100, 80));
}

// During a drag from (10, 20) to (5, 30) the frame covers columns 5 to 9 of
// rows 20 and 29 and rows 21 to 28 of columns 5 and 9; after the release it
// is gone.
TEST_F(Display, SelectionFrameIsShownDuringTheDragOnly) {
  CRasterImage picture(kWidth, kHeight, eGray8);
  Fill(picture, 5);
  window->SetImage(image, picture);
  const std::vector<unsigned char> clean = Expected(picture);
  ASSERT_TRUE(Shows(clean));
  std::vector<unsigned char> framed = clean;
  for (int x = 5; x <= 9; ++x) Blue(framed, kWidth, x, 20), Blue(framed, kWidth, x, 29);
  for (int y = 21; y <= 28; ++y) Blue(framed, kWidth, 5, y), Blue(framed, kWidth, 9, y);

  PointAt(10, 20);
  PumpFor(50);
  contract::PressButton(0);
  PumpFor(50);
  PointAt(7, 25);
  PumpFor(50);
  PointAt(5, 30);
  EXPECT_TRUE(Shows(framed)) << "the frame during the drag";
  contract::ReleaseButton(0);
  ASSERT_TRUE(PumpUntil(
      [&] { return !events.WithoutMoves().empty() && events.WithoutMoves().back().rfind("MouseUp", 0) == 0; }));
  EXPECT_THAT(events.WithoutMoves(),
              ElementsAre("MouseDown ? 0 10 20", "RectSelected ? 5 20 10 30", "MouseUp ? 0 5 30"));
  EXPECT_TRUE(Shows(clean)) << "the frame after the release";
}

// Hiding one widget takes it off the screen and leaves the window shown.
TEST_F(Display, HideAndShowOfOneWidgetAffectOnlyIt) {
  CRasterImage picture(kWidth, kHeight, eGray8);
  Fill(picture, 8);
  window->SetImage(image, picture);
  const std::vector<unsigned char> shown = Expected(picture);
  ASSERT_TRUE(Shows(shown));
  window->Hide(image);
  EXPECT_TRUE(PumpUntil([&] { return Shown() != shown; })) << "the hidden picture is still shown";
  EXPECT_TRUE(contract::IsOnScreen(*window));
  window->Show(image);
  EXPECT_TRUE(Shows(shown));
}

struct FailureCase {
  const char *name;
  int width, height;
};
void PrintTo(const FailureCase &failure, std::ostream *out) { *out << failure.name; }

class ImpossiblePicture : public Display, public ::testing::WithParamInterface<FailureCase> {};

// No display buffer can be made: the failure is reported, nothing is shown,
// and the next picture is shown again.
TEST_P(ImpossiblePicture, IsReportedAndTheWindowGoesOn) {
  unsigned char onePixel[3] = {};
  CRasterImage impossible(GetParam().width, GetParam().height, eGray8, true);
  impossible.pixels = onePixel;  // never read: no buffer exists to convert into
  EXPECT_FALSE(window->SetImage(image, impossible));
  EXPECT_THAT(contract::TakeFailures(), ElementsAre(contract::Failure{"Couldn't create DIB.", "ERROR"}));
  CRasterImage picture(kWidth, kHeight, eGray8);
  Fill(picture, 6);
  EXPECT_TRUE(window->SetImage(image, picture));
  EXPECT_TRUE(Shows(Expected(picture)));
}

INSTANTIATE_TEST_SUITE_P(Contract, ImpossiblePicture,
                         ::testing::Values(FailureCase{"ZeroWidth", 0, 5}, FailureCase{"ZeroHeight", 5, 0},
                                           FailureCase{"NegativeHeight", 5, -3},
                                           FailureCase{"BeyondTheAddressSpace", 100000, 100000}),
                         [](const auto &info) { return std::string(info.param.name); });

// What the client renders goes into the window's own buffer, and what
// SwapBuffers presents is what the screen shows.
TEST_F(ContractTest, OpenGLDrawingReachesTheScreen) {
  CMainWindowInterface &window = MakeWindow(200, 150);
  WidgetHandle openGL = window.AddOpenGLWindow(30, 20, 64, 48, nullptr);
  ASSERT_NE(openGL, nullptr);
  ShowAndWait(window);
  const contract::ScreenRect area = contract::ClientRectOnScreen(window, openGL);
  ASSERT_TRUE(window.MakeCurrent(openGL));
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(area.width / 2, area.height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_THAT(std::vector<unsigned char>(pixel, pixel + 3), ElementsAre(255, 0, 0)) << "the rendered buffer";
  ASSERT_TRUE(window.SwapBuffers(openGL));
  std::string reason;
  if (!contract::PresentedOpenGLIsReadable(reason)) GTEST_SKIP() << reason;
  std::vector<unsigned char> red;
  for (int i = 0; i < area.width * area.height; ++i) red.insert(red.end(), {255, 0, 0});
  EXPECT_TRUE(PumpUntil([&] { return contract::ReadScreen(area) == red; }));
}

TEST_F(ContractTest, ClosingTheOnlyWindowEndsTheLoop) {
  CMainWindowInterface &window = MakeWindow();
  ShowAndWait(window);
  contract::RequestClose(window);
  EXPECT_TRUE(PumpFor(30000));
  EXPECT_FALSE(Pump()) << "the request is met once";
}

// With two windows the first close only hides its window.
TEST_F(ContractTest, ClosingOneOfTwoWindowsHidesIt) {
  CMainWindowInterface &first = MakeWindow();
  CMainWindowInterface &second = MakeWindow(200, 100, "Second");
  ShowAndWait(first);
  ShowAndWait(second);
  contract::RequestClose(first);
  EXPECT_FALSE(PumpFor(1000));
  EXPECT_TRUE(PumpUntil([&] { return !contract::IsOnScreen(first); }));
  EXPECT_TRUE(contract::IsOnScreen(second));
  contract::RequestClose(second);
  EXPECT_TRUE(PumpFor(30000));
}

// Hiding is not a close request, and a hidden window shows again.
TEST_F(ContractTest, HideAndShowDoNotEndTheLoop) {
  CMainWindowInterface &window = MakeWindow();
  ShowAndWait(window);
  window.Hide(nullptr);
  EXPECT_FALSE(PumpFor(300));
  EXPECT_TRUE(PumpUntil([&] { return !contract::IsOnScreen(window); }));
  ShowAndWait(window);
  EXPECT_TRUE(contract::IsOnScreen(window));
}

}  // namespace
