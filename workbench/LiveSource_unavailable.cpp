// Builds without GStreamer have no live sources.
#include "kivo/workbench/LiveSource.h"

bool LiveSourcesAvailable() { return false; }

bool OpenLiveSource(const std::string & /*option*/, const std::string & /*argument*/,
                    std::function<void()> /*frameArrived*/, LiveSource & /*source*/, std::string &failure) {
  failure = "live sources need GStreamer, which this build does not have";
  return false;
}
