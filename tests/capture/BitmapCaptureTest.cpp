/*
 * Exercises a capture source that serves the same still picture from a file at every call, with
 * one file or two standing for the cameras. The tests write small PGM and PPM files with known
 * bytes, open them through CBitmapCapture and compare what arrives in caller images with those
 * bytes. Caller images start out filled with a marker, so a refusal can be told from a partial
 * write. Standard output is captured around the calls because a refused image is reported there,
 * while a closed source stays silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kivo/capture/BitmapCapture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/StandardOutput.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace kivotest;

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The complete output of one refused call, final newline included. The tests compare for equality,
// so a repeated or an additional message fails them.
const char kNotCompatible[] = "error: images are not compatible in CBitmapCapture::CaptureImage\n";

// Interleaved red, green, blue to three planes, written out by hand.
Bytes ToPlanar(const Bytes &interleaved) {
  // For two pixels, R0 G0 B0 R1 G1 B1 becomes R0 R1 G0 G1 B0 B1: the green of pixel 1 moves from
  // byte 3 * 1 + 1 = 4 to byte 1 * 2 + 1 = 3.
  const size_t count = interleaved.size() / 3;
  Bytes planar(interleaved.size());
  for (size_t i = 0; i < count; ++i)
    for (size_t k = 0; k < 3; ++k) planar[k * count + i] = interleaved[3 * i + k];
  return planar;
}

// Values step by 37 and wrap at 256, so Ramp(3, 1) is 1, 38, 75. As 37 is odd, no value repeats
// within 256 bytes, which makes swapped channels or shifted pixels visible in small images.
// Different starts tell two pictures apart.
Bytes Ramp(size_t count, int start) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(start + 37 * i);
  return bytes;
}

// Each test works in a folder of its own, so that files can be written,
// changed and removed between calls.
class BitmapCaptureTest : public TemporaryFolderTest {
 protected:
  // A binary PGM (grey) or PPM (colour) file; the name's ending picks the reader.
  std::string WritePnm(const std::string &name, bool colour, int width, int height, const Bytes &pixels) {
    // Binary mode matters here: a translated newline would change the header and any pixel byte
    // equal to 10. Writing to a name already used replaces that file, which the reopening tests
    // rely on.
    const std::string path = PathOf(name);
    std::ofstream file(path, std::ios::binary);
    file << (colour ? "P6" : "P5") << "\n" << width << " " << height << "\n255\n";
    file.write(reinterpret_cast<const char *>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return path;
  }
  std::string WriteColour(const std::string &name, int width, int height, int start = 1) {
    return WritePnm(name, true, width, height, Ramp(3 * width * height, start));
  }
  std::string WriteGrey(const std::string &name, int width, int height, int start = 1) {
    return WritePnm(name, false, width, height, Ramp(width * height, start));
  }
};

// A caller image filled with a marker, to see whether anything was written.
struct CallerImage {
  // The image's size and type are what CaptureImage has to accept or refuse, so each test chooses
  // them to fit or to miss the file.
  CallerImage(int width, int height, ImageType type) : image(width, height, type, false) {
    std::fill(image.pixels, image.pixels + image.bytesPerPixel * width * height, 0xAB);
  }
  bool Untouched() const {
    const Bytes bytes = PixelBytes(image);
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0xAB; });
  }
  CRasterImage image;
};

// Passes an array with one image, so it suits captures with a single file; the tests with two
// cameras build their own array. The result leaves the lambda through a captured variable because
// CapturedStdout returns the printed text.
bool Capture(CBitmapCapture &capture, CRasterImage &first, std::string &output) {
  CRasterImage *images[] = {&first};
  bool delivered = false;
  output = CapturedStdout([&] { delivered = capture.CaptureImage(images); });
  return delivered;
}

// The state before the first successful open and after a failed one: every getter gives -1, and a
// capture fails without printing or writing anything. The missing message sets this apart from the
// refusal of an unsuitable image.
void ExpectClosed(CBitmapCapture &capture) {
  EXPECT_EQ(capture.GetWidth(), -1);
  EXPECT_EQ(capture.GetHeight(), -1);
  EXPECT_EQ(capture.GetType(), -1);
  CallerImage frame(3, 2, eRGB24Interleaved);
  std::string output;
  EXPECT_FALSE(Capture(capture, frame.image, output));
  EXPECT_EQ(output, "");
  EXPECT_TRUE(frame.Untouched());
}

TEST_F(BitmapCaptureTest, ColourFileServesInterleavedAndPlanarFrames) {
  // Three bytes for each of 3 * 2 pixels, 18 in all.
  const Bytes pixels = Ramp(3 * 3 * 2, 1);
  CBitmapCapture capture(WritePnm("colour.ppm", true, 3, 2, pixels).c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());
  EXPECT_EQ(capture.GetWidth(), 3);
  EXPECT_EQ(capture.GetHeight(), 2);
  EXPECT_EQ(capture.GetType(), eRGB24Interleaved);

  // Asking for both layouts in turn, and then again, shows that serving a planar frame does not
  // disturb the pixels behind the next interleaved one.
  CallerImage interleaved(3, 2, eRGB24Interleaved), planar(3, 2, eRGB24Planar);
  std::string output;
  for (int frame = 0; frame < 2; ++frame) {  // every call delivers the same pixels again
    EXPECT_TRUE(Capture(capture, interleaved.image, output));
    EXPECT_EQ(PixelBytes(interleaved.image), pixels);
    EXPECT_TRUE(Capture(capture, planar.image, output));
    EXPECT_EQ(PixelBytes(planar.image), ToPlanar(pixels));
    EXPECT_EQ(output, "");
  }
}

TEST_F(BitmapCaptureTest, TwentyFourBitBitmapIsInterleavedColour) {
  const std::string scene = std::string(KIVO_SOURCE_DIR) + "/data/tool_scene.bmp";
  // The expected pixels come from the library's own loader, so this checks that the capture
  // delivers what LoadFromFile gives. The planar frame is checked against the test's own
  // conversion.
  CRasterImage expected;
  ASSERT_TRUE(expected.LoadFromFile(scene.c_str()));
  CBitmapCapture capture(scene.c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());
  EXPECT_EQ(capture.GetType(), eRGB24Interleaved);
  EXPECT_EQ(capture.GetWidth(), 640);
  EXPECT_EQ(capture.GetHeight(), 480);

  CallerImage interleaved(640, 480, eRGB24Interleaved), planar(640, 480, eRGB24Planar);
  std::string output;
  EXPECT_TRUE(Capture(capture, interleaved.image, output));
  EXPECT_TRUE(Capture(capture, planar.image, output));
  EXPECT_EQ(PixelBytes(interleaved.image), PixelBytes(expected));
  EXPECT_EQ(PixelBytes(planar.image), ToPlanar(PixelBytes(expected)));
}

TEST_F(BitmapCaptureTest, GreyFileRefusesColourCallerImages) {
  const Bytes pixels = Ramp(4 * 3, 5);
  CBitmapCapture capture(WritePnm("grey.pgm", false, 4, 3, pixels).c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());
  EXPECT_EQ(capture.GetType(), eGray8);

  CallerImage grey(4, 3, eGray8);
  std::string output;
  EXPECT_TRUE(Capture(capture, grey.image, output));
  EXPECT_EQ(PixelBytes(grey.image), pixels);
  EXPECT_EQ(output, "");
  // The size fits, so the type alone is the reason for the refusal: grey pixels are not expanded
  // to colour.
  for (ImageType type : {eRGB24Interleaved, eRGB24Planar}) {
    CallerImage colour(4, 3, type);
    EXPECT_FALSE(Capture(capture, colour.image, output)) << "type " << type;
    EXPECT_EQ(output, kNotCompatible);
    EXPECT_TRUE(colour.Untouched());
  }
}

TEST_F(BitmapCaptureTest, CallerImageOfAnotherSizeIsRefused) {
  CBitmapCapture capture(WriteColour("colour.ppm", 3, 2).c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());
  for (ImageType type : {eRGB24Interleaved, eRGB24Planar, eGray8}) {
    // 2 by 3 has as many pixels as the file's 3 by 2, so comparing the buffer sizes alone would
    // let the colour images through. Width and height have to be compared separately.
    CallerImage wrong(2, 3, type);
    std::string output;
    EXPECT_FALSE(Capture(capture, wrong.image, output)) << "type " << type;
    EXPECT_EQ(output, kNotCompatible);
    EXPECT_TRUE(wrong.Untouched());
  }
}

TEST_F(BitmapCaptureTest, ClosedUntilOpenedAndAfterAFailedOpen) {
  CBitmapCapture capture(WriteColour("colour.ppm", 3, 2).c_str(), nullptr);
  // The file exists and the probe image in ExpectClosed has its size and type, so only the missing
  // OpenCamera call can make the capture fail.
  ExpectClosed(capture);

  CBitmapCapture missing(PathOf("missing.ppm").c_str(), nullptr);
  EXPECT_FALSE(missing.OpenCamera());
  ExpectClosed(missing);
}

TEST_F(BitmapCaptureTest, CloseCameraKeepsTheSourceOpen) {
  CBitmapCapture capture(WriteColour("colour.ppm", 3, 2).c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());
  // CloseCamera does not bring back the closed state that ExpectClosed describes: the size is
  // still reported and frames are still delivered.
  capture.CloseCamera();
  EXPECT_EQ(capture.GetWidth(), 3);
  CallerImage frame(3, 2, eRGB24Interleaved);
  std::string output;
  EXPECT_TRUE(Capture(capture, frame.image, output));
}

TEST_F(BitmapCaptureTest, ReopeningReloadsTheFile) {
  const std::string path = WriteColour("scene.ppm", 3, 2, 1);
  CBitmapCapture capture(path.c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());

  // A ramp from 100 instead of 1 differs from the first picture in every byte, so a stale frame
  // cannot pass.
  const Bytes changed = Ramp(3 * 3 * 2, 100);
  WritePnm("scene.ppm", true, 3, 2, changed);
  // The second open follows without a CloseCamera between them. Both layouts are then requested,
  // since each has to come from the new file.
  ASSERT_TRUE(capture.OpenCamera());
  CallerImage interleaved(3, 2, eRGB24Interleaved), planar(3, 2, eRGB24Planar);
  std::string output;
  EXPECT_TRUE(Capture(capture, interleaved.image, output));
  EXPECT_TRUE(Capture(capture, planar.image, output));
  EXPECT_EQ(PixelBytes(interleaved.image), changed);
  EXPECT_EQ(PixelBytes(planar.image), ToPlanar(changed));

  fs::remove(path);
  // A failed reopen also gives up the picture that was loaded before, rather than going on serving
  // it.
  EXPECT_FALSE(capture.OpenCamera());
  ExpectClosed(capture);
}

// A planar copy belongs to the image it was made from: once the file holds
// grey pixels, a planar caller image must not receive the earlier colour frame.
TEST_F(BitmapCaptureTest, ReopeningAsGreyDropsTheEarlierPlanarCopy) {
  const std::string path = WriteColour("scene.ppm", 3, 2);
  CBitmapCapture capture(path.c_str(), nullptr);
  ASSERT_TRUE(capture.OpenCamera());
  WritePnm("scene.ppm", false, 3, 2, Ramp(3 * 2, 9));  // grey pixels under the same name
  ASSERT_TRUE(capture.OpenCamera());
  // The type follows the content, which is now marked P5, although the name still ends in .ppm.
  EXPECT_EQ(capture.GetType(), eGray8);

  CallerImage planar(3, 2, eRGB24Planar);
  std::string output;
  EXPECT_FALSE(Capture(capture, planar.image, output));
  EXPECT_EQ(output, kNotCompatible);
  EXPECT_TRUE(planar.Untouched());
}

TEST_F(BitmapCaptureTest, NumberOfCamerasFollowsTheConstructor) {
  const std::string first = WriteColour("a.ppm", 3, 2);
  CBitmapCapture one(first.c_str(), nullptr);
  CBitmapCapture two(first.c_str(), first.c_str());
  // The count depends on whether a second path was given, so it is known before any file is opened
  // and stays the same afterwards.
  EXPECT_EQ(one.GetNumberOfCameras(), 1);
  EXPECT_EQ(two.GetNumberOfCameras(), 2);
  ASSERT_TRUE(one.OpenCamera());
  ASSERT_TRUE(two.OpenCamera());
  EXPECT_EQ(one.GetNumberOfCameras(), 1);
  EXPECT_EQ(two.GetNumberOfCameras(), 2);
}

// Describes the file of camera 2. With present false the file is never written and its path leads
// nowhere; opens is the expected result of OpenCamera for the pair.
struct SecondFileCase {
  const char *name;
  int width, height;
  bool colour;
  bool present;
  bool opens;
};

// Camera 1 is always a 4 by 3 colour file.
const SecondFileCase kSecondFileCases[] = {
    {"SameSizeSameType", 4, 3, true, true, true}, {"SameSizeGrey", 4, 3, false, true, true},
    {"OtherWidth", 5, 3, true, true, false},      {"OtherHeight", 4, 2, false, true, false},
    {"Missing", 4, 3, true, false, false},
};

class TwoCameraOpenTest : public BitmapCaptureTest, public ::testing::WithParamInterface<SecondFileCase> {};

TEST_P(TwoCameraOpenTest, OpensOnlyWithEqualSizes) {
  const SecondFileCase &c = GetParam();
  const std::string first = WriteColour("first.ppm", 4, 3, 1);
  // Starting at 50 while camera 1 starts at 1 makes the pictures differ, so frames delivered to
  // the wrong camera would be noticed.
  const Bytes secondPixels = Ramp((c.colour ? 3 : 1) * c.width * c.height, 50);
  const std::string second =
      c.present ? WritePnm(c.colour ? "second.ppm" : "second.pgm", c.colour, c.width, c.height, secondPixels)
                : PathOf("second.ppm");
  CBitmapCapture capture(first.c_str(), second.c_str());

  bool opened = false;
  // A pair that cannot be opened is reported by the return value alone; nothing may be printed.
  EXPECT_EQ(CapturedStdout([&] { opened = capture.OpenCamera(); }), "");
  ASSERT_EQ(opened, c.opens);
  if (!c.opens) {
    // One unsuitable file closes the whole source: camera 1 is not served alone, though its file
    // is valid.
    ExpectClosed(capture);
    return;
  }
  EXPECT_EQ(capture.GetType(), eRGB24Interleaved);  // the getters describe camera 1
  // Images go in camera order and each is matched against its own file, so one call can fill a
  // planar colour frame and a grey one.
  CallerImage frame1(4, 3, eRGB24Planar), frame2(4, 3, c.colour ? eRGB24Planar : eGray8);
  CRasterImage *images[] = {&frame1.image, &frame2.image};
  EXPECT_TRUE(capture.CaptureImage(images));
  EXPECT_EQ(PixelBytes(frame1.image), ToPlanar(Ramp(3 * 4 * 3, 1)));
  EXPECT_EQ(PixelBytes(frame2.image), c.colour ? ToPlanar(secondPixels) : secondPixels);
}

INSTANTIATE_TEST_SUITE_P(SecondFile, TwoCameraOpenTest, ::testing::ValuesIn(kSecondFileCases), CaseName());

TEST_F(BitmapCaptureTest, SecondCameraRefusedAfterTheFirstWasDelivered) {
  const std::string first = WriteColour("first.ppm", 4, 3);
  const std::string second = WriteGrey("second.pgm", 4, 3);
  CBitmapCapture capture(first.c_str(), second.c_str());
  ASSERT_TRUE(capture.OpenCamera());

  CallerImage frame1(4, 3, eRGB24Interleaved), frame2(4, 3, eRGB24Interleaved);
  CRasterImage *images[] = {&frame1.image, &frame2.image};
  // Starts as true so that the false expected below can only come from the call.
  bool delivered = true;
  EXPECT_EQ(CapturedStdout([&] { delivered = capture.CaptureImage(images); }), kNotCompatible);
  EXPECT_FALSE(delivered);
  // A false result does not mean that nothing was written: camera 1 is served before camera 2 is
  // examined, and its image keeps the new frame.
  EXPECT_EQ(PixelBytes(frame1.image), Ramp(3 * 4 * 3, 1));
  EXPECT_TRUE(frame2.Untouched());
}

}  // namespace
