#pragma once
// Checks shared by the operations, so that their messages cannot drift apart.

#include "kivo/image/RasterImage.h"

// Prints "error: input and output image do not match for <operation>\n".
void PrintImageMismatch(const char *operation);

// True when both images have equal width, height and type and that type is
// eGray8; otherwise prints the mismatch line for operation and returns false.
bool GreyImagesMatch(const CRasterImage &input, const CRasterImage &output, const char *operation);
