#pragma once
// A pixel of a 24-bit device-independent bitmap as the window system stores
// it, blue first, for comparing bitmap bytes in one assertion.

#include <ostream>

struct Bgr {
  unsigned char blue, green, red;
  bool operator==(const Bgr &) const = default;
};

inline void PrintTo(const Bgr &pixel, std::ostream *out) {
  *out << "(b " << int(pixel.blue) << ", g " << int(pixel.green) << ", r " << int(pixel.red) << ")";
}
