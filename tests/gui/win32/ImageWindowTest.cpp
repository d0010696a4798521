// The image window on a real display: what SetImage puts on the screen, the
// rubber-band frame during a drag driven by real mouse messages and the
// reports at its end, the life of the DIB section, and every failure message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/gui/BgrPixel.h"
#include "tests/gui/win32/ImportPatch.h"
#include "tests/gui/win32/Win32TestSupport.h"

using namespace kivo::detail;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr Bgr kFrameBlue{255, 0, 0};

// The top-left width by height pixels that a window shows, copied from its
// device context into a top-down 32-bit bitmap of the test's own.
class WindowPixels {
 public:
  WindowPixels(HWND window, int width, int height) : width(width), pixels(static_cast<std::size_t>(width) * height) {
    HDC windowDC = GetDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memoryDC = CreateCompatibleDC(windowDC);
    HGDIOBJ previous = SelectObject(memoryDC, bitmap);
    BitBlt(memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    GdiFlush();
    const auto *bytes = static_cast<const unsigned char *>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]};
    SelectObject(memoryDC, previous);
    DeleteDC(memoryDC);
    DeleteObject(bitmap);
    ReleaseDC(window, windowDC);
  }

  Bgr At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

 private:
  int width;
  std::vector<Bgr> pixels;
};

CRasterImage *GreyImage(int width, int height, const std::function<int(int, int)> &value) {
  auto *image = new CRasterImage(width, height, eGray8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->pixels[y * width + x] = static_cast<unsigned char>(value(x, y));
  return image;
}

CWin32ImageWindow &RecordOf(WidgetHandle widget) { return static_cast<CWin32ImageWindow &>(*FromHandle(widget)); }

// Counts the bitmaps that are deleted while it lives, and those of them that
// were still selected into the watched memory DC at that moment (Windows
// refuses to delete those, so each would leak).
class BitmapDeletionWatch {
 public:
  explicit BitmapDeletionWatch(HDC memoryDC) : watchedDC(memoryDC) {
    current = this;
    patch = std::make_unique<ImportPatch>("gdi32.dll", "DeleteObject", reinterpret_cast<const void *>(&Spy));
  }
  ~BitmapDeletionWatch() {
    patch.reset();
    current = nullptr;
  }

  bool Installed() const { return patch->Installed(); }

  int deletions = 0;
  int deletionsWhileSelected = 0;

 private:
  typedef BOOL(WINAPI *DeleteObjectFunction)(HGDIOBJ);

  static BOOL WINAPI Spy(HGDIOBJ object) {
    BitmapDeletionWatch &watch = *current;
    if (GetObjectType(object) == OBJ_BITMAP) {
      ++watch.deletions;
      if (GetCurrentObject(watch.watchedDC, OBJ_BITMAP) == object) ++watch.deletionsWhileSelected;
    }
    return watch.patch->Original<DeleteObjectFunction>()(object);
  }

  static inline BitmapDeletionWatch *current = nullptr;
  HDC watchedDC;
  std::unique_ptr<ImportPatch> patch;
};

// A main window with one image window that fills most of it, with every
// event recorded. The window stays hidden: mouse messages reach it all the
// same, and a shown top-level window costs Wine two seconds to take down
// without a window manager.
class ImageWindowTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    window = MakeWindow(40, 50, 320, 240, "Image Window Test");
    window->SetEventCallback(&events);
    image = window->AddImageWindow(10, 10, 200, 150, nullptr);
    ASSERT_NE(image, nullptr);
    events.Name(image, "image");
  }

  void TearDown() override {
    window.reset();
    Win32WindowTest::TearDown();
  }

  // Gives the window a 40 by 60 grey picture of value 100 and pumps, which
  // paints it when the window is shown.
  void SetPlainPicture() {
    std::unique_ptr<CRasterImage> picture(GreyImage(40, 60, [](int, int) { return 100; }));
    ASSERT_TRUE(window->SetImage(image, *picture));
    Pump();
  }

  // The mouse messages as the system sends them, one after the other.
  void Mouse(UINT message, int x, int y) {
    const WPARAM keys = message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE ? MK_LBUTTON : 0;
    SendMessageA(WindowOf(image), message, keys, MAKELPARAM(static_cast<short>(x), static_cast<short>(y)));
  }

  // Checks that the 40 by 60 plain picture is on the screen with exactly the
  // frame of the pixel rectangle minX..maxX - 1, minY..maxY - 1 drawn in blue,
  // or without any frame when none is given.
  void ExpectPlainPictureWithFrame(const RECT *frame) {
    WindowPixels shown(WindowOf(image), 40, 60);
    int wrong = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 40; ++x) {
        bool onFrame = false;
        if (frame != nullptr) {
          const bool inColumns = x >= frame->left && x <= frame->right - 1;
          const bool inRows = y >= frame->top && y <= frame->bottom - 1;
          onFrame = (inColumns && (y == frame->top || y == frame->bottom - 1)) ||
                    (inRows && (x == frame->left || x == frame->right - 1));
        }
        const Bgr expected = onFrame ? kFrameBlue : Bgr{100, 100, 100};
        if (shown.At(x, y) != expected && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " shows " << ::testing::PrintToString(shown.At(x, y))
                        << ", expected " << ::testing::PrintToString(expected);
      }
    EXPECT_EQ(wrong, 0) << "pixels differing from the expected picture";
  }

  void ExpectBitmapHoldsPlainPicture() {
    const CWin32ImageWindow &record = RecordOf(image);
    ASSERT_NE(record.dibSection, nullptr);
    ASSERT_EQ(record.dibWidth, 40);
    ASSERT_EQ(record.dibHeight, 60);
    const std::vector<unsigned char> expected(40 * 3 * 60, 100);  // rows of 120 bytes need no padding
    EXPECT_EQ(std::vector<unsigned char>(record.dibBits, record.dibBits + expected.size()), expected);
  }

  std::unique_ptr<CMainWindowInterface> window;
  WidgetHandle image = nullptr;
  EventRecorder events;
};

// The same, shown on the display, for the tests that read the screen back.
class ImageWindowOnScreen : public ImageWindowTest {
 protected:
  void SetUp() override {
    ImageWindowTest::SetUp();
    window->Show(nullptr);
    Pump();
  }
};

TEST_F(ImageWindowOnScreen, ShowsGreyAndColourImagesUnscaledAtTheTopLeft) {
  // Odd widths, so that the rows of the bitmap carry padding.
  std::unique_ptr<CRasterImage> grey(GreyImage(7, 5, [](int x, int y) { return 200 - 9 * x - 31 * y; }));
  CRasterImage colour(7, 5, eRGB24Interleaved);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      unsigned char *pixel = colour.pixels + 3 * (y * 7 + x);
      pixel[0] = static_cast<unsigned char>(10 + 30 * x);           // red
      pixel[1] = static_cast<unsigned char>(20 + 40 * y);           // green
      pixel[2] = static_cast<unsigned char>(250 - 7 * x - 11 * y);  // blue
    }

  for (const CRasterImage *picture : {grey.get(), &colour, grey.get()}) {
    ASSERT_TRUE(window->SetImage(image, *picture));
    Pump();
    WindowPixels shown(WindowOf(image), 7, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        Bgr expected;
        if (picture->type == eGray8) {
          const unsigned char g = picture->pixels[y * 7 + x];
          expected = {g, g, g};
        } else {
          const unsigned char *rgb = picture->pixels + 3 * (y * 7 + x);
          expected = {rgb[2], rgb[1], rgb[0]};
        }
        EXPECT_EQ(shown.At(x, y), expected) << "pixel " << x << "," << y << " of image type " << picture->type;
      }
  }
}

TEST_F(ImageWindowOnScreen, DragShowsTheFrameAndReleaseReportsTheRectangleAndRemovesIt) {
  SetPlainPicture();
  Mouse(WM_LBUTTONDOWN, 10, 20);
  Mouse(WM_MOUSEMOVE, 5, 40);
  Pump();
  const RECT first = {5, 20, 10, 40};
  ExpectPlainPictureWithFrame(&first);

  // Moving on repaints the old frame's rectangle too, so only the new frame is left.
  Mouse(WM_MOUSEMOVE, 20, 30);
  Pump();
  const RECT second = {10, 20, 20, 30};
  ExpectPlainPictureWithFrame(&second);

  Mouse(WM_MOUSEMOVE, 5, 40);
  Mouse(WM_LBUTTONUP, 5, 40);
  Pump();
  ExpectPlainPictureWithFrame(nullptr);
  EXPECT_THAT(events.Take(),
              ElementsAre("MouseDown image 0 10 20", "MouseMove image 5 40", "MouseMove image 20 30",
                          "MouseMove image 5 40", "RectSelected image 5 20 10 40", "MouseUp image 0 5 40"));
}

TEST_F(ImageWindowTest, ClickWithoutMovingReportsThePoint) {
  SetPlainPicture();
  Mouse(WM_LBUTTONDOWN, 7, 8);
  Mouse(WM_MOUSEMOVE, 7, 8);
  Mouse(WM_LBUTTONUP, 7, 8);
  EXPECT_THAT(events.Take(), ElementsAre("MouseDown image 0 7 8", "MouseMove image 7 8", "PointClicked image 7 8",
                                         "MouseUp image 0 7 8"));
}

TEST_F(ImageWindowTest, PressOutsideThePictureStartsNoSelection) {
  SetPlainPicture();
  const POINT outside[] = {{40, 10}, {10, 60}, {150, 100}, {-1, 5}, {5, -1}};
  for (const POINT &press : outside) {
    Mouse(WM_LBUTTONDOWN, press.x, press.y);
    Mouse(WM_MOUSEMOVE, 20, 20);
    Mouse(WM_LBUTTONUP, 20, 20);
    const std::string at = std::to_string(press.x) + " " + std::to_string(press.y);
    EXPECT_THAT(events.Take(), ElementsAre("MouseDown image 0 " + at, "MouseMove image 20 20", "MouseUp image 0 20 20"))
        << "press at " << at;
  }
}

TEST_F(ImageWindowOnScreen, DragBeyondTheEdgeKeepsTheLastPointInside) {
  SetPlainPicture();
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_MOUSEMOVE, 30, 15);
  Mouse(WM_MOUSEMOVE, 45, 70);
  Mouse(WM_MOUSEMOVE, -3, 12);
  Pump();
  const RECT lastInside = {10, 10, 30, 15};
  ExpectPlainPictureWithFrame(&lastInside);
  Mouse(WM_LBUTTONUP, -3, 12);
  EXPECT_THAT(events.Take(),
              ElementsAre("MouseDown image 0 10 10", "MouseMove image 30 15", "MouseMove image 45 70",
                          "MouseMove image -3 12", "RectSelected image 10 10 30 15", "MouseUp image 0 -3 12"));
}

// A press while selecting means the release was missed; the selection is
// dropped without a report, and the press after it starts a new one.
TEST_F(ImageWindowOnScreen, SecondPressDropsTheSelectionUnreported) {
  SetPlainPicture();
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_MOUSEMOVE, 20, 20);
  Pump();  // paints the frame into the bitmap
  Mouse(WM_LBUTTONDOWN, 20, 20);
  ExpectBitmapHoldsPlainPicture();  // a later repaint shows no stale frame
  Mouse(WM_LBUTTONUP, 20, 20);
  Mouse(WM_LBUTTONDOWN, 3, 4);
  Mouse(WM_LBUTTONUP, 3, 4);
  EXPECT_THAT(events.Take(), ElementsAre("MouseDown image 0 10 10", "MouseMove image 20 20", "MouseDown image 0 20 20",
                                         "MouseUp image 0 20 20", "MouseDown image 0 3 4", "PointClicked image 3 4",
                                         "MouseUp image 0 3 4"));
}

TEST_F(ImageWindowTest, NoSelectionBeforeTheFirstImage) {
  Mouse(WM_LBUTTONDOWN, 0, 0);
  Mouse(WM_MOUSEMOVE, 5, 5);
  Mouse(WM_LBUTTONUP, 5, 5);
  EXPECT_THAT(events.Take(), ElementsAre("MouseDown image 0 0 0", "MouseMove image 5 5", "MouseUp image 0 5 5"));
}

TEST_F(ImageWindowOnScreen, SelectionGoesOnOverANewPicture) {
  SetPlainPicture();
  Mouse(WM_LBUTTONDOWN, 10, 20);
  Mouse(WM_MOUSEMOVE, 5, 40);
  Pump();
  std::unique_ptr<CRasterImage> picture(GreyImage(40, 60, [](int, int) { return 100; }));
  ASSERT_TRUE(window->SetImage(image, *picture));
  Pump();
  const RECT frame = {5, 20, 10, 40};
  ExpectPlainPictureWithFrame(&frame);
}

// Checks that the window shows picture, a 40 by 60 grey image, with the blue
// frame of the pixel rectangle frame (right and bottom exclusive) on top.
void ExpectPictureWithFrame(HWND window, const CRasterImage &picture, const RECT &frame) {
  WindowPixels shown(window, 40, 60);
  int wrong = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inColumns = x >= frame.left && x <= frame.right - 1;
      const bool inRows = y >= frame.top && y <= frame.bottom - 1;
      const bool onFrame = (inColumns && (y == frame.top || y == frame.bottom - 1)) ||
                           (inRows && (x == frame.left || x == frame.right - 1));
      const unsigned char g = picture.pixels[y * 40 + x];
      const Bgr expected = onFrame ? kFrameBlue : Bgr{g, g, g};
      if (shown.At(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " shows " << ::testing::PrintToString(shown.At(x, y))
                      << ", expected " << ::testing::PrintToString(expected);
    }
  EXPECT_EQ(wrong, 0) << "pixels differing from the expected picture";
}

// A picture equal to the one shown leaves nothing to repaint; one that differs
// in some rows invalidates exactly those rows, and afterwards the window shows
// the new picture exactly.
TEST_F(ImageWindowOnScreen, OnlyChangedRowsAreRepainted) {
  auto value = [](int x, int y) { return 3 * x + 2 * y; };
  std::unique_ptr<CRasterImage> first(GreyImage(40, 60, value));
  ASSERT_TRUE(window->SetImage(image, *first));
  Pump();
  // Whatever the display still asks to repaint (an expose after showing) is
  // dropped, so that the update region holds only what SetImage asks for.
  ValidateRect(WindowOf(image), nullptr);
  std::unique_ptr<CRasterImage> same(GreyImage(40, 60, value));
  ASSERT_TRUE(window->SetImage(image, *same));
  EXPECT_FALSE(GetUpdateRect(WindowOf(image), nullptr, FALSE)) << "an identical picture is repainted";

  std::unique_ptr<CRasterImage> changed(GreyImage(
      40, 60, [&](int x, int y) { return (y >= 10 && y <= 14) || (y == 30 && x == 39) ? 250 - x : value(x, y); }));
  ValidateRect(WindowOf(image), nullptr);
  ASSERT_TRUE(window->SetImage(image, *changed));
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(WindowOf(image), update, FALSE);
  for (int y = 0; y < 60; ++y) {
    const bool expected = (y >= 10 && y <= 14) || y == 30;
    EXPECT_EQ(PtInRegion(update, 0, y) != 0, expected) << "row " << y;
    EXPECT_EQ(PtInRegion(update, 39, y) != 0, expected) << "row " << y;
  }
  DeleteObject(update);
  Pump();
  const RECT noFrame = {-10, -10, -10, -10};
  ExpectPictureWithFrame(WindowOf(image), *changed, noFrame);

  // Back to the first picture, by another image of the other type and back.
  CRasterImage colour(40, 60, eRGB24Interleaved);
  for (int i = 0; i < 40 * 60; ++i) std::memset(colour.pixels + 3 * i, first->pixels[i], 3);
  ASSERT_TRUE(window->SetImage(image, colour));
  Pump();
  ExpectPictureWithFrame(WindowOf(image), *first, noFrame);
}

// A new picture during a drag changes only some rows, some of them under the
// frame: the window shows the new picture with the frame on top.
TEST_F(ImageWindowOnScreen, FrameStaysOverAPictureThatChangesInSomeRows) {
  SetPlainPicture();
  Mouse(WM_LBUTTONDOWN, 10, 20);
  Mouse(WM_MOUSEMOVE, 5, 40);
  Pump();
  std::unique_ptr<CRasterImage> picture(GreyImage(40, 60, [](int x, int y) {
    return y >= 18 && y <= 22 ? 40 + x : y == 50 ? 7 : 100;
  }));
  ASSERT_TRUE(window->SetImage(image, *picture));
  Pump();
  const RECT frame = {5, 20, 10, 40};
  ExpectPictureWithFrame(WindowOf(image), *picture, frame);
  Mouse(WM_LBUTTONUP, 5, 40);
  Pump();
  const RECT noFrame = {-10, -10, -10, -10};
  ExpectPictureWithFrame(WindowOf(image), *picture, noFrame);
}

// A drag over a picture that replaced an earlier one frames the new picture,
// and the release leaves the new picture without a frame.
TEST_F(ImageWindowOnScreen, DragOverAReplacedPictureFramesTheNewOne) {
  SetPlainPicture();
  std::unique_ptr<CRasterImage> picture(GreyImage(40, 60, [](int x, int y) { return 20 + x + 2 * y; }));
  ASSERT_TRUE(window->SetImage(image, *picture));
  Pump();
  Mouse(WM_LBUTTONDOWN, 30, 50);
  Mouse(WM_MOUSEMOVE, 12, 8);
  Pump();
  const RECT frame = {12, 8, 30, 50};
  ExpectPictureWithFrame(WindowOf(image), *picture, frame);
  Mouse(WM_LBUTTONUP, 12, 8);
  Pump();
  const RECT noFrame = {-10, -10, -10, -10};
  ExpectPictureWithFrame(WindowOf(image), *picture, noFrame);
}

TEST_F(ImageWindowTest, EqualSizeReusesTheBitmapAndAnotherSizeReplacesIt) {
  CWin32ImageWindow &record = RecordOf(image);
  std::unique_ptr<CRasterImage> small(GreyImage(4, 4, [](int x, int y) { return x + y; }));
  std::unique_ptr<CRasterImage> wide(GreyImage(5, 3, [](int x, int y) { return x * y; }));
  ASSERT_TRUE(window->SetImage(image, *small));
  const HBITMAP first = record.dibSection;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetCurrentObject(record.memoryDC, OBJ_BITMAP), first);

  BitmapDeletionWatch watch(record.memoryDC);
  ASSERT_TRUE(watch.Installed());
  ASSERT_TRUE(window->SetImage(image, *small));
  EXPECT_EQ(record.dibSection, first);
  EXPECT_EQ(watch.deletions, 0);

  ASSERT_TRUE(window->SetImage(image, *wide));
  EXPECT_NE(record.dibSection, first);
  EXPECT_EQ(record.dibWidth, 5);
  EXPECT_EQ(record.dibHeight, 3);
  EXPECT_EQ(GetCurrentObject(record.memoryDC, OBJ_BITMAP), record.dibSection);
  EXPECT_EQ(GetObjectType(first), 0u) << "the replaced bitmap still exists";
  EXPECT_EQ(watch.deletions, 1);
  EXPECT_EQ(watch.deletionsWhileSelected, 0);
}

// A bitmap left behind per replacement exhausts the process's GDI handles
// long before 40,000 calls.
TEST_F(ImageWindowTest, ManyReplacementsAllSucceedAndDeleteEveryOldBitmap) {
  CWin32ImageWindow &record = RecordOf(image);
  std::unique_ptr<CRasterImage> small(GreyImage(4, 4, [](int x, int y) { return 10 * x + y; }));
  std::unique_ptr<CRasterImage> wide(GreyImage(5, 3, [](int x, int y) { return 20 * x + y; }));
  BitmapDeletionWatch watch(record.memoryDC);
  ASSERT_TRUE(watch.Installed());
  constexpr int kCalls = 40000;
  int failures = 0;
  for (int call = 0; call < kCalls; ++call)
    if (!window->SetImage(image, call % 2 == 0 ? *small : *wide) && ++failures == 1)
      ADD_FAILURE() << "SetImage failed at call " << call;
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(watch.deletions, kCalls - 1);
  EXPECT_EQ(watch.deletionsWhileSelected, 0);
  EXPECT_EQ(record.dibWidth, 5);
  EXPECT_THAT(TakeMessageBoxes(), IsEmpty());
}

TEST_F(ImageWindowTest, ReleaseDeletesTheBitmapAfterDeselectingItAndBothContexts) {
  CWin32ImageWindow &record = RecordOf(image);
  SetPlainPicture();
  const HBITMAP dibSection = record.dibSection;
  const HDC memoryDC = record.memoryDC;
  {
    BitmapDeletionWatch watch(memoryDC);
    window.reset();
    EXPECT_EQ(watch.deletions, 1);
    EXPECT_EQ(watch.deletionsWhileSelected, 0);
  }
  EXPECT_EQ(GetObjectType(dibSection), 0u);
  EXPECT_EQ(GetObjectType(memoryDC), 0u);
}

TEST_F(ImageWindowTest, OnlyImageWindowsTakeImages) {
  std::unique_ptr<CRasterImage> picture(GreyImage(4, 4, [](int, int) { return 1; }));
  WidgetHandle label = window->AddLabel(220, 10, 60, 20, "label", nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(window->SetImage(nullptr, *picture));
  EXPECT_FALSE(window->SetImage(label, *picture));
  EXPECT_EQ(RecordOf(image).dibSection, nullptr);
}

// An image whose pixel buffer is missing is refused before anything changes.
TEST_F(ImageWindowTest, ImageWithoutPixelsChangesNothing) {
  SetPlainPicture();
  const HBITMAP dibSection = RecordOf(image).dibSection;
  CRasterImage headerOnly(8, 8, eGray8, true);
  EXPECT_FALSE(window->SetImage(image, headerOnly));
  EXPECT_EQ(RecordOf(image).dibSection, dibSection);
  EXPECT_EQ(RecordOf(image).dibWidth, 40);
}

// Without a bitmap nothing can be shown: the window is left with no DIB
// section, starts no selection, and the next image tries again.
TEST_F(ImageWindowTest, ImageWithoutBitmapReportsAndTheNextImageTriesAgain) {
  static unsigned char onePixel[3];
  struct Case {
    const char *name;
    int width, height;
  };
  // CreateDIBSection itself refuses "beyond memory": 2 GB find no room in a
  // 32-bit process, and 30 GB are more than a DIB section may hold. In a
  // 32-bit process 30 GB cannot even be addressed and are not asked for.
  const bool narrow = sizeof(void *) == 4;
  const Case cases[] = {{"zero width", 0, 5},
                        {"zero height", 5, 0},
                        {"negative height", 5, -3},
                        {"beyond memory", narrow ? 46000 : 100000, narrow ? 15000 : 100000},
                        {"beyond the address space", 100000, 100000}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetPlainPicture();
    // The buffer is never read: no bitmap exists to convert into.
    CRasterImage impossible(c.width, c.height, eGray8, true);
    impossible.pixels = onePixel;
    EXPECT_FALSE(window->SetImage(image, impossible));
    EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create DIB.")));
    const CWin32ImageWindow &record = RecordOf(image);
    EXPECT_EQ(record.dibSection, nullptr);
    EXPECT_EQ(record.dibBits, nullptr);
    EXPECT_EQ(record.dibWidth, 0);
    EXPECT_EQ(record.dibHeight, 0);
    EXPECT_EQ(record.displayCopy, nullptr);
    Pump();
    Mouse(WM_LBUTTONDOWN, 1, 1);
    Mouse(WM_LBUTTONUP, 1, 1);
    EXPECT_THAT(events.Take(), ElementsAre("MouseDown image 0 1 1", "MouseUp image 0 1 1"));
  }
  SetPlainPicture();
  ExpectBitmapHoldsPlainPicture();
}

// SetImage runs on every frame: a bitmap that cannot be made is reported once
// for its size, again only for another size or after a bitmap was made, and
// the program goes on.
TEST_F(ImageWindowTest, BitmapFailureIsReportedOncePerSize) {
  static unsigned char onePixel[3];
  CRasterImage huge(100000, 100000, eGray8, true), empty(0, 5, eGray8, true);
  huge.pixels = empty.pixels = onePixel;  // never read: no bitmap exists to convert into
  auto showRepeatedly = [&](const CRasterImage &picture, int times) {
    for (int i = 0; i < times; ++i) EXPECT_FALSE(window->SetImage(image, picture));
    return TakeMessageBoxes();
  };
  const auto once = ElementsAre(CreationFailure("Couldn't create DIB."));
  EXPECT_THAT(showRepeatedly(huge, 5), once);
  EXPECT_THAT(showRepeatedly(huge, 3), IsEmpty());
  EXPECT_THAT(showRepeatedly(empty, 3), once) << "another size";
  EXPECT_THAT(showRepeatedly(huge, 2), once) << "the first size again, after another";
  SetPlainPicture();
  EXPECT_THAT(showRepeatedly(huge, 2), once) << "after a bitmap was made";
  SetPlainPicture();
  ExpectBitmapHoldsPlainPicture();
}

// A bitmap cannot be selected into a device context of the display; with
// the window's own context in place of the memory one the selection fails.
TEST_F(ImageWindowTest, BitmapThatCannotBeSelectedIsDeletedAndTheNextImageTriesAgain) {
  CWin32ImageWindow &record = RecordOf(image);
  const HDC memoryDC = record.memoryDC;
  std::unique_ptr<CRasterImage> picture(GreyImage(40, 60, [](int, int) { return 100; }));
  record.memoryDC = record.windowDC;
  {
    BitmapDeletionWatch watch(record.windowDC);
    EXPECT_FALSE(window->SetImage(image, *picture));
    EXPECT_EQ(watch.deletions, 1) << "the bitmap that was made is not left behind";
    EXPECT_FALSE(window->SetImage(image, *picture));  // reported once for the size
    EXPECT_EQ(watch.deletions, 2);
  }
  record.memoryDC = memoryDC;
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't Select Object.")));
  EXPECT_EQ(record.dibSection, nullptr);
  EXPECT_EQ(record.dibWidth, 0);
  EXPECT_EQ(record.displayCopy, nullptr);

  SetPlainPicture();
  ExpectBitmapHoldsPlainPicture();
}

HDC WINAPI NoWindowDC(HWND) { return nullptr; }
HDC WINAPI NoCompatibleDC(HDC) { return nullptr; }

TEST_F(ImageWindowTest, CreationFailuresReturnNullAndAddNoWidget) {
  const std::size_t widgetCount = Win32(*window).WidgetCount();
  {
    WindowCreationBlocker blocker;
    EXPECT_EQ(window->AddImageWindow(0, 0, 10, 10, nullptr), nullptr);
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create image window.")));
  {
    ImportPatch patch("user32.dll", "GetDC", reinterpret_cast<const void *>(&NoWindowDC));
    ASSERT_TRUE(patch.Installed());
    EXPECT_EQ(window->AddImageWindow(0, 0, 10, 10, nullptr), nullptr);
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create device context.")));
  {
    ImportPatch patch("gdi32.dll", "CreateCompatibleDC", reinterpret_cast<const void *>(&NoCompatibleDC));
    ASSERT_TRUE(patch.Installed());
    EXPECT_EQ(window->AddImageWindow(0, 0, 10, 10, nullptr), nullptr);
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create compatible device context.")));
  EXPECT_EQ(Win32(*window).WidgetCount(), widgetCount);

  WidgetHandle next = window->AddImageWindow(220, 10, 50, 50, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(FromHandle(next)->index, static_cast<int>(widgetCount)) << "a failed Add uses up no index";
}

// Release failures are reported and the release goes on. The replacements
// call the real function first, so nothing is left behind.
ImportPatch *releasePatch = nullptr;
ImportPatch *secondReleasePatch = nullptr;
BOOL WINAPI DeleteDCThatFails(HDC dc) {
  releasePatch->Original<BOOL(WINAPI *)(HDC)>()(dc);
  return FALSE;
}
int WINAPI ReleaseDCThatFails(HWND window, HDC dc) {
  secondReleasePatch->Original<int(WINAPI *)(HWND, HDC)>()(window, dc);
  return 0;
}

TEST_F(ImageWindowTest, ReleaseFailuresAreReportedInOrder) {
  SetPlainPicture();
  ImportPatch deleteDC("gdi32.dll", "DeleteDC", reinterpret_cast<const void *>(&DeleteDCThatFails));
  ImportPatch releaseDC("user32.dll", "ReleaseDC", reinterpret_cast<const void *>(&ReleaseDCThatFails));
  ASSERT_TRUE(deleteDC.Installed() && releaseDC.Installed());
  releasePatch = &deleteDC;
  secondReleasePatch = &releaseDC;
  window.reset();
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShutdownFailure("Release Compatible Device Context Failed."),
                                              ShutdownFailure("Release Device Context Failed.")));
}

}  // namespace
