/*
 * Loads and saves pictures by passing on the codecs' reason string, where empty means success, and
 * derives file names by cutting strings alone.
 */
#include "kivo/workbench/WorkbenchFiles.h"

#include "kivo/codecs/ImageCodecs.h"

bool LoadPicture(const std::string &path, CRasterImage &image, std::string &failure) {
  failure = ReadImage(path, image);
  return failure.empty();
}

bool SavePicture(const CRasterImage &image, const std::string &path, std::string &failure) {
  failure = WriteImage(image, path);
  return failure.empty();
}

std::string FileNameOf(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SuggestedResultName(const std::string &path) {
  std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  // A leading dot starts no ending: ".scan" stays whole, while "a.tar.gz" becomes "a.tar".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  // Reached when path is empty or ends in a slash.
  if (name.empty()) name = "result";
  return name + "-binary.png";
}
