#pragma once
// A process-wide microsecond stopwatch over the platform's high-resolution
// counter. Not thread-safe: its state is plain static data.

// Microseconds since the last call with restart true (before any, since the
// first call of the process), as a 32-bit count that wraps after about 71.6
// minutes. With restart true the current moment becomes the new start, so the
// call returns 0.
unsigned int ElapsedMicroseconds(bool restart);
