#include "kivo/workbench/WorkbenchFiles.h"

#include "kivo/image/SaveToFile.h"

bool LoadPicture(const std::string &path, CRasterImage &image, std::string &failure) {
  if (image.LoadFromFile(path.c_str()) && image.pixels != nullptr && image.width > 0 && image.height > 0) return true;
  failure = "not a picture that can be read (BMP, PGM or PPM)";
  return false;
}

bool SavePicture(const CRasterImage &image, const std::string &path, std::string &failure) {
  return SaveToFile(image, path.c_str(), ExistingTarget::eReplace, failure);
}

std::string FileNameOf(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SuggestedResultName(const std::string &path) {
  std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.empty()) name = "result";
  return name + "-binary.pgm";
}
