#pragma once
// Helpers of the plug-in tests: the image sizes that exercise every row end
// of the vector kernels. Buffers, random images and sharing come from
// tests/support.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"

namespace plugintest {

struct Size {
  int width, height;
};

// From 1x1 up, odd and even, around the vector widths (16, 32 and the
// 32-pixel blocks of the colour kernels) and a few thousand wide.
inline constexpr Size kSizes[] = {
    {1, 1},   {2, 1},    {1, 2},   {2, 2},    {3, 1},    {1, 3},    {3, 3},    {4, 3},    {3, 4},  {5, 5},
    {15, 4},  {16, 3},   {17, 5},  {18, 3},   {19, 6},   {31, 5},   {32, 6},   {33, 7},   {34, 3}, {35, 9},
    {36, 4},  {63, 8},   {64, 5},  {65, 33},  {66, 5},   {67, 11},  {95, 4},   {96, 3},   {97, 7}, {128, 2},
    {129, 9}, {255, 17}, {256, 3}, {640, 48}, {641, 47}, {2050, 5}, {3001, 3}, {4099, 4},
};

inline std::string SizeName(const Size &size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace plugintest
