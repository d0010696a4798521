/*
 * Passes the read to the codecs layer and turns its failure text into a bool, empty meaning
 * success.
 */
#include "kivo/cli/InputImage.h"

#include "kivo/codecs/ImageCodecs.h"

bool ReadInputImage(const std::string &path, const ReadOptions &options, CRasterImage &image,
                    ScanResolution &resolution, std::string &failure) {
  ImageMetadata metadata;
  failure = ReadImage(path, image, options, &metadata);
  resolution = metadata.resolution;
  return failure.empty();
}
