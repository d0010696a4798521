#ifndef KIVO_TEST_RECORDING_LIBRARY_H
#define KIVO_TEST_RECORDING_LIBRARY_H
/* A performance library whose four called entries record how they were
   called and return a result that the test sets. The test reaches these
   hooks through the library's exports, as the loader reaches the entries. */

#ifdef __cplusplus
extern "C" {
#endif

/* The last call of an entry. The record fields are read through the
   library's own view of the image and region layouts, so a test also sees
   whether both sides agree on them. */
typedef struct RecordedCall {
  int calls; /* entry calls since the last reset */
  const char *entry;
  const void *input;
  const void *output;
  const void *region;
  int value; /* approximateGray or threshold as received; 0 for the 3x3 entries */
  int inputWidth;
  int inputHeight;
  int inputType;
  const void *inputPixels;
  int regionMinX;
  int regionMinY;
  int regionMaxX;
  int regionMaxY;
} RecordedCall;

typedef void (*RecorderResetHook)(int result);
typedef const RecordedCall *(*RecorderLastCallHook)(void);

/* Export names of the hooks: Recorder_Reset(result) forgets earlier calls and
   sets what the entries return; Recorder_LastCall() describes the last one. */
#define RECORDER_RESET_NAME "Recorder_Reset"
#define RECORDER_LAST_CALL_NAME "Recorder_LastCall"

#ifdef __cplusplus
}
#endif

#endif
