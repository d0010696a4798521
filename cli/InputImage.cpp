#include "kivo/cli/InputImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "kivo/cli/ImageCodecs.h"
#include "kivo/image/ImageFileName.h"

namespace {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

enum class Signature { eOther, ePng, eJpeg };

Signature SignatureOf(std::FILE *file) {
  unsigned char bytes[8] = {};
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::rewind(file);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got == 8 && std::memcmp(bytes, kPng, 8) == 0) return Signature::ePng;
  if (got >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Signature::eJpeg;
  return Signature::eOther;
}

}  // namespace

bool ReadInputImage(const std::string &path, CRasterImage &image, std::string &failure) {
  // Opening a pipe or a device could block or never end: only regular files.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    failure = std::filesystem::is_directory(status) ? "is a folder" : "not a regular file";
    return false;
  }
  const FilePointer file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) {
    failure = std::strerror(errno);
    return false;
  }
  switch (SignatureOf(file.get())) {
    case Signature::ePng:
      return ReadPng(file.get(), image, failure);
    case Signature::eJpeg:
      return ReadJpeg(file.get(), image, failure);
    case Signature::eOther:
      break;
  }
  const ImageFileFormat format = ImageFileFormatOf(path.c_str());
  if (format == ImageFileFormat::eUnknown) {
    failure = "unknown image format (not BMP, PGM, PPM, PNG or JPEG)";
    return false;
  }
  if (image.LoadFromFile(path.c_str())) return true;
  failure = format == ImageFileFormat::eBitmap ? "not a BMP file the toolkit reads (damaged, cut short or compressed)"
                                               : "not a PGM or PPM file the toolkit reads (damaged, cut short or "
                                                 "not 8-bit binary)";
  return false;
}
