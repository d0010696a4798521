// A program of the toolkit's users, built against an installed tree: reads an
// image through the frame source, opens its binarization as the demo does
// and checks the result; where the toolkit has image writers it also writes
// the result and reads it back.
//   ConsumeToolkit INPUT OUTPUT
#include <kivo/capture/BitmapCapture.h>
#include <kivo/image/MessageSink.h>
#include <kivo/image/RasterImage.h>
#include <kivo/processing/ImageProcessor.h>
#if __has_include(<kivo/image/SaveToFile.h>)
#include <kivo/image/SaveToFile.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::size_t ByteCount(const CRasterImage &image) {
  return static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height;
}

bool SameBytes(const CRasterImage &a, const CRasterImage &b) {
  return a.IsCompatible(b) && std::memcmp(a.pixels, b.pixels, ByteCount(a)) == 0;
}

// Writes the result with the toolkit's writer, as a member or a free
// function, and reads it back; a toolkit without writers leaves the check to
// memory. A template, so that the branch of the writer that is missing is
// never compiled.
template <typename Image>
bool WriteAndReadBack(Image &image, const char *fileName) {
  constexpr bool memberWriter = requires(Image & i) { i.SaveToFile(fileName); };
  constexpr bool freeWriter = requires(Image & i) { SaveToFile(i, fileName); };
  if constexpr (memberWriter || freeWriter) {
    bool written;
    if constexpr (memberWriter) {
      written = image.SaveToFile(fileName);
    } else {
      written = SaveToFile(image, fileName);
    }
    Image readBack;
    if (!written || !readBack.LoadFromFile(fileName) || !SameBytes(image, readBack)) {
      std::printf("FAIL: %s does not read back as the result\n", fileName);
      return false;
    }
    std::printf("wrote %s and read it back\n", fileName);
  } else {
    std::printf("no image writers: the result is checked in memory only\n");
  }
  return true;
}

// The toolkit's lines reach a sink the program sets, and standard output
// again once it is taken away.
bool LinesReachTheSink(const CRasterImage &image) {
  std::string lines;
  SetMessageSink([](const char *line, void *context) { *static_cast<std::string *>(context) += line; }, &lines);
  CRasterImage eroded(image.width, image.height, eGray8);
  ImageProcessor::Erode(image, eroded, 1);  // a mask too small: one line
  SetMessageSink(nullptr, nullptr);
  if (lines.find("mask") == std::string::npos) {
    std::printf("FAIL: the sink got '%s' instead of the erosion's line\n", lines.c_str());
    return false;
  }
  std::printf("the sink got: %s\n", lines.c_str());
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ConsumeToolkit INPUT OUTPUT\n");
    return 2;
  }
  CBitmapCapture capture(argv[1], nullptr);
  CRasterImage loaded;
  if (!capture.OpenCamera() || !loaded.LoadFromFile(argv[1])) {
    std::printf("FAIL: cannot read %s\n", argv[1]);
    return 1;
  }
  CRasterImage frame(capture.GetWidth(), capture.GetHeight(), static_cast<ImageType>(capture.GetType()));
  CRasterImage *frames[] = {&frame};
  if (!capture.CaptureImage(frames) || !SameBytes(frame, loaded)) {
    std::printf("FAIL: the captured frame differs from the file's image\n");
    return 1;
  }

  CRasterImage result(frame.width, frame.height, eGray8);
  CRasterImage eroded(frame.width, frame.height, eGray8);
  ImageProcessor::ConvertImage(frame, result, true);
  ImageProcessor::ThresholdBinarize(result, result, 39);
  ImageProcessor::Erode(result, eroded, 3);
  ImageProcessor::Dilate(eroded, result, 3);

  std::size_t set = 0;
  for (std::size_t i = 0; i < ByteCount(result); ++i) {
    if (result.pixels[i] != 0 && result.pixels[i] != 255) {
      std::printf("FAIL: byte %zu of the result is %d\n", i, result.pixels[i]);
      return 1;
    }
    set += result.pixels[i] == 255;
  }
  if (set == 0 || set == ByteCount(result)) {
    std::printf("FAIL: the result is uniform\n");
    return 1;
  }
  std::printf("binarized %dx%d: %zu of %zu pixels set\n", result.width, result.height, set, ByteCount(result));
  if (!LinesReachTheSink(result)) return 1;
  return WriteAndReadBack(result, argv[2]) ? 0 : 1;
}
