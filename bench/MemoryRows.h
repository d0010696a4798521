#pragma once
// The memory references at each frame size and the contract's memory bound
// derived from them (MemoryRows.cpp says how).

#include <string>

#include "bench/BenchFrames.h"
#include "bench/Protocol.h"

namespace KivoBench {

// The bound's seconds from the seconds of one read of the colour frame, one
// memset and one memcpy of a grey image of the same size.
double MemoryBound(double readSeconds, double memsetSeconds, double memcpySeconds);

std::string ReadRowName(const FrameSize &size);
std::string MemsetRowName(const FrameSize &size);
std::string MemcpyRowName(const FrameSize &size);
// The colour frame read and the grey image written once, in bands on every
// processor at the same time.
std::string ReadAndWriteAllRowName(const FrameSize &size);

// The bound at size, from a fresh sample of each of the three rows.
Measure BoundMeasure(Registry &registry, const FrameSize &size);

}  // namespace KivoBench
