/*
 * Reports every format except eAuto as readable, row by row, and JPEG alone as read-only.
 */
#include "kivo/codecs/RowStreams.h"

bool CanReadFormat(CodecFormat format) { return format != CodecFormat::eAuto; }
bool CanWriteFormat(CodecFormat format) { return format != CodecFormat::eAuto && format != CodecFormat::eJpeg; }
bool ReadsRowByRow(CodecFormat format) { return CanReadFormat(format); }
