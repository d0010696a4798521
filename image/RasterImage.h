#pragma once
/// \file
/// The one image type of the toolkit: an 8-bit-per-channel raster and the
/// address of its pixel bytes. All fields are public; operations read them
/// directly. The record is handed to the performance plug-in by address, so
/// its layout is a binary interface (checked below for the 32-bit build).

#include <cstddef>
#include <cstdint>

/// The pixel layouts of a CRasterImage.
enum ImageType : std::int32_t {
  eGray8 = 0,             ///< width*height bytes, row after row
  eRGB24Interleaved = 1,  ///< red, green, blue per pixel, row after row
  eRGB24Planar = 2,       ///< a red, a green and a blue plane of width*height bytes
};

/// Bytes per pixel of a type; 0 for a type outside the data model, which gets
/// no buffer.
constexpr std::int32_t BytesPerPixelOf(std::int32_t type) {
  switch (type) {
    case eGray8:
      return 1;
    case eRGB24Interleaved:
    case eRGB24Planar:
      return 3;
    default:
      return 0;
  }
}

/// An 8-bit image: its size, its pixel layout and the address of its pixel
/// bytes, owned or borrowed.
class CRasterImage {
 public:
  /// All six fields zero: no buffer, type eGray8.
  CRasterImage();
  /// Sets the layout and, unless headerOnly, allocates an uncleared buffer of
  /// bytesPerPixel*width*height+1 bytes. A type outside 0..2 gets no buffer and
  /// bytesPerPixel 0; a byte count that is negative or does not fit in 31 bits
  /// cannot be allocated and raises std::bad_alloc.
  CRasterImage(int width, int height, ImageType type, bool headerOnly = false);
  /// Takes width, height, bytesPerPixel and type of other and, unless
  /// headerOnly, allocates a buffer of its own; other's pixels are not copied.
  CRasterImage(const CRasterImage &other, bool headerOnly);
  /// Releases an owned buffer.
  ~CRasterImage();

  ///@{
  /// Records are never copied by value: the layout-copy constructor is the way.
  CRasterImage(const CRasterImage &) = delete;
  CRasterImage &operator=(const CRasterImage &) = delete;
  ///@}

  /// Releases an owned buffer and forgets a borrowed one.
  void FreePixels();
  /// Same width, height and type; bytesPerPixel and buffers are not compared.
  bool IsCompatible(const CRasterImage &other) const;

  ///@{
  /// Readers; each returns true when the whole picture was read. LoadFromFile
  /// chooses the reader by the file name's ending; LoadBitmap reads BMP,
  /// LoadPnm binary PGM and PPM.
  bool LoadFromFile(const char *fileName);
  bool LoadBitmap(const char *fileName);
  bool LoadPnm(const char *fileName);
  ///@}

  std::int32_t width;          ///< pixels per row
  std::int32_t height;         ///< rows
  std::int32_t bytesPerPixel;  ///< 1 for grey, 3 for colour, 0 for an unknown type
  unsigned char *pixels;       ///< the pixel bytes, or null
  std::int32_t type;           ///< an ImageType value
  bool ownsPixels;             ///< whether the record allocated pixels and frees them

 private:
  void AllocatePixels();
};

/// An inclusive pixel rectangle; a null address means the whole image. Only the
/// four bounds are read; the leading 16 bytes keep them at the offsets that the
/// plug-in expects.
struct RegionOfInterest {
  unsigned char reserved[16];  ///< never read
  std::int32_t minX;           ///< first column
  std::int32_t minY;           ///< first row
  std::int32_t maxX;           ///< last column
  std::int32_t maxY;           ///< last row
};

static_assert(offsetof(RegionOfInterest, minX) == 16 && offsetof(RegionOfInterest, minY) == 20 &&
              offsetof(RegionOfInterest, maxX) == 24 && offsetof(RegionOfInterest, maxY) == 28);

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(CRasterImage) == 24, "the plug-in reads 24-byte image records");
static_assert(offsetof(CRasterImage, width) == 0 && offsetof(CRasterImage, height) == 4 &&
              offsetof(CRasterImage, bytesPerPixel) == 8 && offsetof(CRasterImage, pixels) == 12 &&
              offsetof(CRasterImage, type) == 16 && offsetof(CRasterImage, ownsPixels) == 20);
#endif
