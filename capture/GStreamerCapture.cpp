/*
 * Runs a GStreamer pipeline that ends in an appsink and hands its frames out one at a time as RGB
 * images. OpenCamera builds and starts the pipeline, then waits for a first frame to learn the
 * size; that frame stays pending and is the first one delivered. CaptureImage and ReadyToCapture
 * both go through the pending slot, so a frame found by polling is not lost. Stop releases
 * everything and serves closing, reopening, failure and destruction alike.
 */
#include "kivo/capture/GStreamerCapture.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdio>
#include <cstring>

#include "kivo/processing/ImageProcessor.h"

namespace {

// The first frame gets a longer wait than later ones, since the pipeline must start up before it
// comes.
constexpr GstClockTime firstFrameTimeout = 10 * GST_SECOND;
constexpr GstClockTime frameTimeout = 5 * GST_SECOND;

// GStreamer is initialised once per process, on first use.
bool InitialiseGStreamer() {
  // The static keeps the first outcome, so a failed start is reported again on later calls, not
  // retried.
  static const bool initialised = gst_init_check(nullptr, nullptr, nullptr);
  return initialised;
}

// Keeps a path with spaces or quotes one value in the pipeline text: a"b becomes "a\"b".
std::string QuotedForPipeline(const std::string &text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// Holds the pipeline and what outlives it: Stop leaves error, source and notification alone, so a
// failure can still be read after closing and the source can be reopened. The appsink callbacks
// receive a pointer to this object.
struct CGStreamerCapture::State {
  std::string source;
  GstElement *pipeline = nullptr;
  GstAppSink *sink = nullptr;
  GstSample *pending = nullptr;  // pulled by FrameWaiting or OpenCamera, not yet delivered
  int width = -1, height = -1;
  bool opened = false;
  std::string error;
  std::function<void()> notification;

  // Empties the bus of error messages without waiting and keeps only the first text, as later
  // errors are often consequences of it. Needs a pipeline.
  void TakeBusError() {
    GstBus *bus = gst_element_get_bus(pipeline);
    while (GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      GError *failure = nullptr;
      gst_message_parse_error(message, &failure, nullptr);
      if (failure != nullptr && error.empty()) error = failure->message;
      g_clear_error(&failure);
      gst_message_unref(message);
    }
    gst_object_unref(bus);
  }

  // Can be called repeatedly or before any pipeline exists. The pipeline must reach the NULL state
  // before its last reference goes, and sink is a reference of its own, released separately.
  void Stop() {
    if (pending != nullptr) gst_sample_unref(pending);
    pending = nullptr;
    if (pipeline != nullptr) {
      gst_element_set_state(pipeline, GST_STATE_NULL);
      gst_object_unref(sink);
      gst_object_unref(pipeline);
    }
    pipeline = nullptr;
    sink = nullptr;
    opened = false;
  }

  // The stream is over once the sink has seen its end, or an error came.
  bool Finished() {
    if (gst_app_sink_is_eos(sink)) return true;
    TakeBusError();
    return !error.empty();
  }

  // Gives the caller ownership of the returned sample. A pending frame goes first, which keeps the
  // order and still delivers it after the stream has ended. Null means the end, an error or a
  // timeout; in the last case error may stay empty.
  GstSample *Pull(GstClockTime timeout) {
    if (pending != nullptr) {
      GstSample *sample = pending;
      pending = nullptr;
      return sample;
    }
    // Checked before waiting, so that an error already known does not cost the whole timeout.
    if (Finished()) return nullptr;
    GstSample *sample = gst_app_sink_try_pull_sample(sink, timeout);
    if (sample == nullptr) TakeBusError();
    return sample;
  }

  // Both callbacks run on a GStreamer streaming thread, not the caller's, so the notification does
  // too. Its first call can come before OpenCamera returns.
  static GstFlowReturn OnNewSample(GstAppSink * /*sink*/, gpointer data) {
    OnEndOfStream(nullptr, data);
    return GST_FLOW_OK;
  }
  static void OnEndOfStream(GstAppSink * /*sink*/, gpointer data) {
    auto *self = static_cast<State *>(data);
    if (self->notification) self->notification();
  }
};

CGStreamerCapture::CGStreamerCapture(std::string source) : state(std::make_unique<State>()) {
  state->source = std::move(source);
}

CGStreamerCapture::~CGStreamerCapture() { state->Stop(); }

std::string CGStreamerCapture::CameraSource(const std::string &device) {
  return "v4l2src device=" + QuotedForPipeline(device);
}

std::string CGStreamerCapture::VideoFileSource(const std::string &path) {
  return "filesrc location=" + QuotedForPipeline(path) + " ! decodebin";
}

// The sink holds one frame and makes the stream wait for the caller, so
// that every frame is delivered and none is dropped.
bool CGStreamerCapture::OpenCamera() {
  state->Stop();
  state->error.clear();
  if (!InitialiseGStreamer()) {
    state->error = "GStreamer cannot start";
    return false;
  }
  const std::string description =
      state->source + " ! videoconvert ! video/x-raw,format=RGB ! appsink name=kivo_sink max-buffers=1 drop=false";
  GError *failure = nullptr;
  state->pipeline = gst_parse_launch(description.c_str(), &failure);
  // The parser can report an error and still return a pipeline, so both are checked. It is
  // released here directly because sink has not been fetched yet.
  if (failure != nullptr) {
    state->error = failure->message;
    g_clear_error(&failure);
    if (state->pipeline != nullptr) gst_object_unref(state->pipeline);
    state->pipeline = nullptr;
    return false;
  }
  state->sink = GST_APP_SINK(gst_bin_get_by_name(GST_BIN(state->pipeline), "kivo_sink"));
  GstAppSinkCallbacks callbacks = {};
  callbacks.new_sample = State::OnNewSample;
  callbacks.eos = State::OnEndOfStream;
  // Installed before the pipeline starts, so that the first frame already triggers the
  // notification.
  gst_app_sink_set_callbacks(state->sink, &callbacks, state.get(), nullptr);
  gst_element_set_state(state->pipeline, GST_STATE_PLAYING);
  // Pull empties the slot and its result goes back in, so CaptureImage delivers this frame first.
  state->pending = state->Pull(firstFrameTimeout);
  GstVideoInfo info;
  if (state->pending == nullptr || !gst_video_info_from_caps(&info, gst_sample_get_caps(state->pending))) {
    if (state->error.empty()) state->error = "no frame came";
    state->Stop();
    return false;
  }
  state->width = GST_VIDEO_INFO_WIDTH(&info);
  state->height = GST_VIDEO_INFO_HEIGHT(&info);
  state->opened = true;
  return true;
}

void CGStreamerCapture::CloseCamera() { state->Stop(); }

// A frame of another size (a camera changing its mode) is refused like an
// image of the wrong size: the caller reopens.
bool CGStreamerCapture::CaptureImage(CRasterImage **images) {
  if (!state->opened) return false;
  CRasterImage &target = *images[0];
  const bool planar = target.type == eRGB24Planar;
  // The target is checked before a frame is pulled, so a refused image does not use one up.
  if (target.width != state->width || target.height != state->height || (target.type != eRGB24Interleaved && !planar)) {
    std::printf("error: images are not compatible in CGStreamerCapture::CaptureImage\n");
    return false;
  }
  GstSample *sample = state->Pull(frameTimeout);
  if (sample == nullptr) return false;
  GstVideoInfo info;
  GstMapInfo map;
  GstBuffer *buffer = gst_sample_get_buffer(sample);
  bool delivered = false;
  // Mapping comes last in the condition, so the buffer is mapped exactly when the branch that
  // unmaps it runs.
  if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && GST_VIDEO_INFO_WIDTH(&info) == state->width &&
      GST_VIDEO_INFO_HEIGHT(&info) == state->height && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    // Rows may be padded: at width 638 a row holds 1914 bytes, while GStreamer's default stride is
    // 1916. Hence the copy row by row.
    const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
    const size_t rowBytes = static_cast<size_t>(state->width) * 3;
    // Interleaved: the rows go straight into the caller's image, borrowed.
    CRasterImage interleaved(state->width, state->height, eRGB24Interleaved, /*headerOnly=*/!planar);
    if (!planar) interleaved.pixels = target.pixels;
    for (int y = 0; y < state->height; ++y)
      std::memcpy(interleaved.pixels + y * rowBytes, map.data + static_cast<size_t>(y) * stride, rowBytes);
    // A planar target needs the temporary image, which then owns its pixels, as the stream carries
    // interleaved RGB only.
    if (planar) ImageProcessor::ConvertImage(interleaved, target, false);
    gst_buffer_unmap(buffer, &map);
    delivered = true;
  }
  gst_sample_unref(sample);
  return delivered;
}

int CGStreamerCapture::GetWidth() { return state->opened ? state->width : -1; }

int CGStreamerCapture::GetHeight() { return state->opened ? state->height : -1; }

int CGStreamerCapture::GetType() { return state->opened ? eRGB24Interleaved : -1; }

int CGStreamerCapture::GetNumberOfCameras() { return state->opened ? 1 : -1; }

// Polls with a zero timeout and parks what it finds in pending. It is also true once the stream is
// over, so that the caller goes on to CaptureImage and learns of the end from its false.
bool CGStreamerCapture::ReadyToCapture() {
  if (!state->opened) return false;
  if (state->pending == nullptr) state->pending = gst_app_sink_try_pull_sample(state->sink, 0);
  return state->pending != nullptr || state->Finished();
}

// An empty function turns notifications off. The setting survives closing and reopening.
void CGStreamerCapture::SetFrameNotification(std::function<void()> notification) {
  state->notification = std::move(notification);
}

// Empty unless opening failed or the pipeline reported an error; the next OpenCamera clears it.
std::string CGStreamerCapture::LastError() const { return state->error; }
