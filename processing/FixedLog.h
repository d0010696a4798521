#pragma once
// A natural logarithm made of basic double operations in one fixed order, so
// that it gives the same bits on every platform (the C library's log may
// differ in the last place from one library to the next). Accurate to a few
// units in the last place. 0 gives -infinity; x must not be negative.

double FixedLog(double x);
