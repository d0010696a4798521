#pragma once
// Keeps the memory of one file's images for the next file. Every file
// allocates a frame, and the reader a buffer of file rows, of about a
// megabyte each; a C library that maps such blocks afresh for each request
// and unmaps them on release makes every file pay for zeroed new pages,
// and all threads queue on the process's one address-space lock for them.

void KeepLargeBlocksForReuse();
