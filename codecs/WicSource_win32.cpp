// PNG, JPEG and TIFF on Windows through the Windows Imaging Component: the
// file's bytes are handed to WIC's decoder in memory, each row is converted
// to 32-bit BGRA (the one conversion that every WIC, Wine's included, makes
// from every source format) and from there to grey or RGB here. Grey files
// (and palettes of greys) give grey images, as in the other builds.

#include <windows.h>

#include <wincodec.h>

#include <cmath>
#include <vector>

#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

namespace {

// Releases a COM interface when it goes.
template <class Interface>
class CComPointer {
 public:
  CComPointer() = default;
  ~CComPointer() {
    if (pointer != nullptr) pointer->Release();
  }
  CComPointer(const CComPointer &) = delete;
  CComPointer &operator=(const CComPointer &) = delete;
  Interface **Out() { return &pointer; }
  Interface *operator->() const { return pointer; }
  Interface *Get() const { return pointer; }

 private:
  Interface *pointer = nullptr;
};

// COM on the calling thread for as long as the reader lives; a thread that
// has COM already keeps it as it is.
class CComApartment {
 public:
  CComApartment() : started(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~CComApartment() {
    if (started) CoUninitialize();
  }
  CComApartment(const CComApartment &) = delete;
  CComApartment &operator=(const CComApartment &) = delete;

 private:
  bool started;
};

std::uint32_t BigEndian16(const unsigned char *b) { return (std::uint32_t{b[0]} << 8) | b[1]; }
std::uint32_t BigEndian32(const unsigned char *b) { return (BigEndian16(b) << 16) | BigEndian16(b + 2); }

// The size a PNG or JPEG header claims, read before any decoder sees the
// file; false when it is not found (the decoder then refuses the file).
bool ClaimedSize(const std::vector<unsigned char> &file, CodecFormat format, std::int64_t &width,
                 std::int64_t &height) {
  if (format == CodecFormat::ePng) {
    if (file.size() < 24) return false;
    width = BigEndian32(file.data() + 16);
    height = BigEndian32(file.data() + 20);
    return true;
  }
  // JPEG: the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
  for (std::size_t at = 2; at + 9 < file.size();) {
    if (file[at] != 0xFF) return false;
    const unsigned char marker = file[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      height = BigEndian16(file.data() + at + 5);
      width = BigEndian16(file.data() + at + 7);
      return true;
    }
    at += 2 + BigEndian16(file.data() + at + 2);
  }
  return false;
}

bool IsGreyFormat(const WICPixelFormatGUID &format) {
  return IsEqualGUID(format, GUID_WICPixelFormatBlackWhite) || IsEqualGUID(format, GUID_WICPixelFormat2bppGray) ||
         IsEqualGUID(format, GUID_WICPixelFormat4bppGray) || IsEqualGUID(format, GUID_WICPixelFormat8bppGray) ||
         IsEqualGUID(format, GUID_WICPixelFormat16bppGray);
}

class CWicSource : public CRowSource {
 public:
  CWicSource(ByteSourcePointer bytes, CodecFormat format) : bytes(std::move(bytes)), format(format) {}

  std::string Open(const ReadOptions &options) {
    const char *name = NameOf(format);
    file.resize(static_cast<std::size_t>(bytes->Size()));
    if (!bytes->ReadExactly(file.data(), file.size())) return std::string(name) + ": cannot read the file";
    std::int64_t width = 0, height = 0;
    if (format != CodecFormat::eTiff && ClaimedSize(file, format, width, height)) {
      if (std::string refusal = StreamRefusal(width, height, options, true, 4); !refusal.empty())
        return name + (": " + refusal);
    }
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void **>(factory.Out())))) {
      return std::string(name) + ": the Windows Imaging Component is not available";
    }
    UINT pages = 0;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(file.data(), static_cast<DWORD>(file.size()))) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
        FAILED(decoder->GetFrameCount(&pages))) {
      return std::string(name) + ": damaged file or a kind the Windows Imaging Component does not read";
    }
    layout.pageCount = static_cast<int>(pages);
    if (options.page < 0 || options.page >= layout.pageCount) {
      return std::string(name) + ": no page " + std::to_string(options.page + 1) + " (the file has " +
             std::to_string(layout.pageCount) + ")";
    }
    UINT frameWidth = 0, frameHeight = 0;
    if (FAILED(decoder->GetFrame(static_cast<UINT>(options.page), frame.Out())) ||
        FAILED(frame->GetSize(&frameWidth, &frameHeight))) {
      return std::string(name) + ": damaged file";
    }
    // The component converts the whole frame, 4 bytes a pixel.
    if (std::string refusal = StreamRefusal(frameWidth, frameHeight, options, true, 4); !refusal.empty()) {
      return name + (": " + refusal);
    }
    layout.width = static_cast<int>(frameWidth);
    layout.height = static_cast<int>(frameHeight);
    layout.type = IsGreyFrame() ? eGray8 : eRGB24Interleaved;
    ReadResolution();
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
      return std::string(name) + ": the Windows Imaging Component cannot convert this kind of file";
    }
    bgra.resize(4 * static_cast<std::size_t>(layout.width));
    return {};
  }

  bool ReadRow(unsigned char *row) override {
    if (!failure.empty()) return false;
    const WICRect rect{0, next, layout.width, 1};
    const UINT stride = static_cast<UINT>(bgra.size());
    if (next >= layout.height || FAILED(converter->CopyPixels(&rect, stride, stride, bgra.data()))) {
      failure = std::string(NameOf(format)) + ": damaged file";
      return false;
    }
    ++next;
    for (int x = 0; x < layout.width; ++x) {
      const unsigned char *pixel = bgra.data() + 4 * x;
      if (layout.type == eGray8) {
        row[x] = pixel[1];
      } else {
        row[3 * x] = pixel[2];
        row[3 * x + 1] = pixel[1];
        row[3 * x + 2] = pixel[0];
      }
    }
    return true;
  }

 private:
  bool IsGreyFrame() {
    WICPixelFormatGUID pixelFormat{};
    if (FAILED(frame->GetPixelFormat(&pixelFormat))) return false;
    if (IsGreyFormat(pixelFormat)) return true;
    CComPointer<IWICPalette> palette;
    BOOL grey = FALSE;
    return SUCCEEDED(factory->CreatePalette(palette.Out())) && SUCCEEDED(frame->CopyPalette(palette.Get())) &&
           SUCCEEDED(palette->IsGrayscale(&grey)) && grey;
  }

  // WIC gives 96 dpi for a file that states none; only what the file
  // states is kept, so it is asked of the file's metadata first.
  void ReadResolution() {
    double x = 0, y = 0;
    if (SUCCEEDED(frame->GetResolution(&x, &y)) && x > 0 && y > 0 && !(x == 96.0 && y == 96.0)) {
      layout.resolution = {std::round(x * 100) / 100, std::round(y * 100) / 100};
    }
  }

  ByteSourcePointer bytes;
  CodecFormat format;
  std::vector<unsigned char> file;
  // Declared before the interfaces: they are released before COM ends.
  CComApartment apartment;
  CComPointer<IWICImagingFactory> factory;
  CComPointer<IWICStream> stream;
  CComPointer<IWICBitmapDecoder> decoder;
  CComPointer<IWICBitmapFrameDecode> frame;
  CComPointer<IWICFormatConverter> converter;
  std::vector<unsigned char> bgra;
  int next = 0;
};

std::unique_ptr<CRowSource> OpenWicSource(ByteSourcePointer bytes, CodecFormat format, const ReadOptions &options,
                                          std::string &failure) {
  auto source = std::make_unique<CWicSource>(std::move(bytes), format);
  failure = source->Open(options);
  if (!failure.empty()) return nullptr;
  return source;
}

}  // namespace

std::unique_ptr<CRowSource> OpenPngSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenWicSource(std::move(bytes), CodecFormat::ePng, options, failure);
}
std::unique_ptr<CRowSource> OpenJpegSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenWicSource(std::move(bytes), CodecFormat::eJpeg, options, failure);
}
std::unique_ptr<CRowSource> OpenTiffSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenWicSource(std::move(bytes), CodecFormat::eTiff, options, failure);
}

}  // namespace kivo::detail
