#include "kivo/processing/ImageChecks.h"

#include <cstdio>

void PrintImageMismatch(const char *operation) {
  std::printf("error: input and output image do not match for %s\n", operation);
}

bool GreyImagesMatch(const CRasterImage &input, const CRasterImage &output, const char *operation) {
  if (input.width == output.width && input.height == output.height && input.type == output.type &&
      input.type == eGray8)
    return true;
  PrintImageMismatch(operation);
  return false;
}
