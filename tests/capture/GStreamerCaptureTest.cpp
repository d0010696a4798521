/*
 * Runs a capture source on real GStreamer pipelines that produce a short stream of one known
 * colour, so no camera is needed. The tests open a pipeline description, pull frames until
 * CaptureImage returns false, and check their number and, for the direct stream, every pixel. One
 * test first records the stream to a video file with a pipeline of its own and reads that back.
 * Others follow the notifications of arriving frames and the refusal of bad pipelines and
 * unsuitable images.
 */
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kivo/capture/GStreamerCapture.h"
#include "tests/support/StandardOutput.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Must agree with the width and height written into the pipeline text below, since a caller image
// of another size is refused.
constexpr int frameWidth = 32, frameHeight = 24;
// Solid frames of red 0x10, green 0x20, blue 0x30.
const std::string solidFrames =
    "videotestsrc num-buffers=5 pattern=solid-color foreground-color=0xff102030 ! video/x-raw,width=32,height=24";

// Every pixel of an interleaved or planar frame has the colour of solidFrames.
bool IsSolidColour(const CRasterImage &frame) {
  // With 32 * 24 = 768 pixels, the planes of a planar frame start at bytes 0, 768 and 1536; an
  // interleaved pixel i starts at byte 3 * i.
  const int count = frame.width * frame.height;
  for (int i = 0; i < count; ++i) {
    const bool planar = frame.type == eRGB24Planar;
    const unsigned char red = planar ? frame.pixels[i] : frame.pixels[3 * i];
    const unsigned char green = planar ? frame.pixels[count + i] : frame.pixels[3 * i + 1];
    const unsigned char blue = planar ? frame.pixels[2 * count + i] : frame.pixels[3 * i + 2];
    if (red != 0x10 || green != 0x20 || blue != 0x30) return false;
  }
  return true;
}

// Captures until the stream ends; the number of frames, each checked.
int CountSolidFrames(CGStreamerCapture &capture, ImageType type) {
  CRasterImage frame(frameWidth, frameHeight, type);
  CRasterImage *images[] = {&frame};
  int frames = 0;
  // The end of the stream and a refused image both give false, so callers compare the returned
  // count with the expected one to tell them apart.
  while (capture.CaptureImage(images)) {
    EXPECT_TRUE(IsSolidColour(frame)) << "frame " << frames;
    ++frames;
  }
  return frames;
}

TEST(GStreamerCaptureTest, DeliversEveryFrameOfTheStreamOnce) {
  for (const ImageType type : {eRGB24Interleaved, eRGB24Planar}) {
    // Each layout gets a new capture because the first loop reads its stream to the end.
    CGStreamerCapture capture(solidFrames);
    EXPECT_EQ(capture.GetWidth(), -1);
    ASSERT_TRUE(capture.OpenCamera()) << capture.LastError();
    EXPECT_EQ(capture.GetWidth(), frameWidth);
    EXPECT_EQ(capture.GetHeight(), frameHeight);
    // The reported type stays interleaved in both passes, although the second asks for planar
    // frames.
    EXPECT_EQ(capture.GetType(), eRGB24Interleaved);
    EXPECT_EQ(capture.GetNumberOfCameras(), 1);
    EXPECT_EQ(CountSolidFrames(capture, type), 5) << "type " << type;
  }
}

// Runs a pipeline description to its end; false on an error.
bool RunToEnd(const std::string &description) {
  GstElement *pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (pipeline == nullptr) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus *bus = gst_element_get_bus(pipeline);
  // Waits up to 30 seconds. No message within that time gives null, which counts as failure just
  // as an error does. Waiting for the end of the stream lets the muxer finish the file before the
  // pipeline is stopped.
  GstMessage *message = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND,
                                                   static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ended = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  // GStreamer requires an element to be in the NULL state before its last reference is released;
  // the message and the bus are references of their own and are released separately.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ended;
}

class GStreamerVideoFileTest : public kivotest::TemporaryFolderTest {};

TEST_F(GStreamerVideoFileTest, DeliversEveryFrameOfTheFile) {
  // RunToEnd calls GStreamer directly, before this test has created any capture, so the library
  // has to be initialised here.
  gst_init(nullptr, nullptr);
  const std::string path = PathOf("solid.avi");
  ASSERT_TRUE(RunToEnd(solidFrames + " ! jpegenc ! avimux ! filesink location=\"" + path + "\""));
  CGStreamerCapture capture(CGStreamerCapture::VideoFileSource(path));
  ASSERT_TRUE(capture.OpenCamera()) << capture.LastError();
  EXPECT_EQ(capture.GetWidth(), frameWidth);
  CRasterImage frame(frameWidth, frameHeight, eRGB24Interleaved);
  CRasterImage *images[] = {&frame};
  // Only the number of frames is checked: JPEG compression is lossy, so the exact colour test
  // would not be reliable here.
  int frames = 0;
  while (capture.CaptureImage(images)) ++frames;
  EXPECT_EQ(frames, 5);
}

TEST(GStreamerCaptureTest, ReportsFramesAsTheyArrive) {
  CGStreamerCapture capture(solidFrames);
  // Atomic, so that the count holds even when the notification runs on a GStreamer thread while
  // the test reads it.
  std::atomic<int> notifications{0};
  // Installed before OpenCamera, because frames can begin to arrive during that call.
  capture.SetFrameNotification([&] { ++notifications; });
  ASSERT_TRUE(capture.OpenCamera()) << capture.LastError();
  EXPECT_TRUE(capture.ReadyToCapture());  // the first frame, taken by OpenCamera
  CRasterImage frame(frameWidth, frameHeight, eRGB24Interleaved);
  CRasterImage *images[] = {&frame};
  int frames = 0;
  // Each frame, and then the end, is announced and ready without waiting.
  for (;; ++frames) {
    // Polls for at most 500 * 10 ms = 5 seconds per frame, so a lost frame fails the assertion
    // instead of hanging the test.
    for (int i = 0; i < 500 && !capture.ReadyToCapture(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(capture.ReadyToCapture());
    // The end of the stream counts as ready too: after five frames the wait succeeds once more and
    // this call returns false, leaving frames at 5.
    if (!capture.CaptureImage(images)) break;
  }
  EXPECT_EQ(frames, 5);
  // A lower bound, as more notifications than frames are allowed, such as one for the end of the
  // stream.
  EXPECT_GE(notifications.load(), 5);
}

TEST(GStreamerCaptureTest, RefusesWhatItCannotServe) {
  CGStreamerCapture broken("no_such_element_anywhere");
  EXPECT_FALSE(broken.OpenCamera());
  EXPECT_FALSE(broken.LastError().empty());
  EXPECT_EQ(broken.GetWidth(), -1);
  EXPECT_FALSE(broken.ReadyToCapture());

  CGStreamerCapture capture(solidFrames);
  ASSERT_TRUE(capture.OpenCamera()) << capture.LastError();
  // Each image misses in one respect only: the first has the right size but is grey, the second
  // has the right type but is one pixel too narrow.
  CRasterImage grey(frameWidth, frameHeight, eGray8), small(frameWidth - 1, frameHeight, eRGB24Interleaved);
  CRasterImage *greyImages[] = {&grey}, *smallImages[] = {&small};
  EXPECT_EQ(kivotest::CapturedStdout([&] {
              EXPECT_FALSE(capture.CaptureImage(greyImages));
              EXPECT_FALSE(capture.CaptureImage(smallImages));
            }),
            "error: images are not compatible in CGStreamerCapture::CaptureImage\n"
            "error: images are not compatible in CGStreamerCapture::CaptureImage\n");
}

}  // namespace
