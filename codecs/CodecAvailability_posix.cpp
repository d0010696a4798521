#include "kivo/codecs/RowStreams.h"

bool CodecsAvailable(CodecFormat format) { return format != CodecFormat::eAuto; }
