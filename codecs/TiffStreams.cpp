/*
 * Lets libtiff read from a CByteSource and write into a TiffMemory through client callbacks
 * instead of files of its own. Both open functions build quiet options, pass the source or memory
 * as the client handle, and return a TIFF that does its input and output through the callbacks
 * here. The first error text lands in the caller's string, and warnings are dropped. Handle and
 * string are kept by address, so both must outlive the returned TIFF, which owns neither.
 */
#include "kivo/codecs/detail/TiffStreams.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kivo::detail {

namespace {

int KeepFirstError(TIFF *, void *userData, const char *module, const char *format, va_list arguments) {
  auto *errors = static_cast<std::string *>(userData);
  // Only an empty string is filled, so a caller who reuses one must clear it to see a new message.
  // Text past 511 characters is cut.
  if (errors->empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    *errors = std::string("TIFF: ") + (module != nullptr ? std::string(module) + ": " : std::string()) + text;
  }
  // Nonzero tells libtiff the message is dealt with, so its global handler is not called as well.
  return 1;
}

int IgnoreWarning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

TIFFOpenOptions *QuietOptions(std::string &errors) {
  TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, KeepFirstError, &errors);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
  return options;
}

CByteSource &SourceOf(thandle_t handle) { return *static_cast<CByteSource *>(handle); }
TiffMemory &MemoryOf(thandle_t handle) { return *static_cast<TiffMemory *>(handle); }

tmsize_t ReadSource(thandle_t handle, void *buffer, tmsize_t count) {
  if (count <= 0) return 0;
  return static_cast<tmsize_t>(SourceOf(handle).Read(buffer, static_cast<std::size_t>(count)));
}

tmsize_t WriteNothing(thandle_t, void *, tmsize_t) { return 0; }

toff_t SeekSource(thandle_t handle, toff_t offset, int whence) {
  CByteSource &source = SourceOf(handle);
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = source.Position();
  if (whence == SEEK_END) base = source.Size();
  const std::int64_t target = base + static_cast<std::int64_t>(offset);
  // A seek beyond the end is allowed by the stream's rules; the next read
  // then gives nothing.
  if (target < 0) return static_cast<toff_t>(-1);
  // The source stops at its end while libtiff is told the place it asked for: in 100 bytes, a seek
  // to 150 puts the source at 100 and returns 150.
  source.Seek(std::min(target, source.Size()));
  return static_cast<toff_t>(target);
}

int CloseNothing(thandle_t) { return 0; }
toff_t SizeOfSource(thandle_t handle) { return static_cast<toff_t>(SourceOf(handle).Size()); }
int MapNothing(thandle_t, void **, toff_t *) { return 0; }
void UnmapNothing(thandle_t, void *, toff_t) {}

tmsize_t ReadMemory(thandle_t handle, void *buffer, tmsize_t count) {
  TiffMemory &memory = MemoryOf(handle);
  if (count <= 0 || memory.position >= memory.bytes.size()) return 0;
  const std::size_t got = std::min<std::size_t>(static_cast<std::size_t>(count), memory.bytes.size() - memory.position);
  std::memcpy(buffer, memory.bytes.data() + memory.position, got);
  memory.position += got;
  return static_cast<tmsize_t>(got);
}

tmsize_t WriteMemory(thandle_t handle, void *buffer, tmsize_t count) {
  TiffMemory &memory = MemoryOf(handle);
  if (count <= 0) return 0;
  // A write may start past the end after a seek: with 8 bytes held and position 10, 4 bytes give
  // end 14, and the buffer grows to 14 with the gap inside it.
  const std::size_t end = static_cast<std::size_t>(memory.position) + static_cast<std::size_t>(count);
  if (end > memory.bytes.size()) memory.bytes.resize(end);
  std::memcpy(memory.bytes.data() + memory.position, buffer, static_cast<std::size_t>(count));
  memory.position = end;
  return count;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
  TiffMemory &memory = MemoryOf(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = memory.position;
  if (whence == SEEK_END) base = memory.bytes.size();
  // Unsigned addition wraps, so a backward step works: position 100 with an offset of -20 gives
  // 80.
  memory.position = base + offset;
  return static_cast<toff_t>(memory.position);
}

toff_t SizeOfMemory(thandle_t handle) { return static_cast<toff_t>(MemoryOf(handle).bytes.size()); }

}  // namespace

TIFF *OpenTiffReader(CByteSource &source, std::string &errors, std::int64_t maxAllocation) {
  TIFFOpenOptions *options = QuietOptions(errors);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(maxAllocation));
  // "m": no memory mapping; the source does the reading.
  TIFF *tiff = TIFFClientOpenExt("TIFF", "rm", &source, ReadSource, WriteNothing, SeekSource, CloseNothing,
                                 SizeOfSource, MapNothing, UnmapNothing, options);
  // The TIFF has its own copy of the settings, so the options can go at once, whether or not the
  // open succeeded.
  TIFFOpenOptionsFree(options);
  return tiff;
}

TIFF *OpenTiffWriter(TiffMemory &memory, std::string &errors) {
  TIFFOpenOptions *options = QuietOptions(errors);
  TIFF *tiff = TIFFClientOpenExt("TIFF", "wm", &memory, ReadMemory, WriteMemory, SeekMemory, CloseNothing, SizeOfMemory,
                                 MapNothing, UnmapNothing, options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

}  // namespace kivo::detail
