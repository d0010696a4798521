#include "kivo/cli/MemoryReuse.h"

// Other C libraries keep freed blocks on their own.
void KeepLargeBlocksForReuse() {}
