#pragma once

namespace kivo::detail {
// The natural logarithm and exponential made of basic double operations in
// one fixed order, so that they give the same bits on every platform (the C
// library's may differ in the last place from one library to the next).
// Accurate to a few units in the last place.

// 0 gives -infinity; x must not be negative.
double FixedLog(double x);
// For x in -700..700.
double FixedExp(double x);

}  // namespace kivo::detail
