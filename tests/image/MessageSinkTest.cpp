/*
 * Checks where PrintMessage sends its formatted lines: to standard output with a line feed added
 * or, once SetMessageSink has installed a function, to that function together with the context
 * pointer. The sink stays set after the call that installs it, so a test that sets one must put
 * the default back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kivo/image/detail/MessageSink.h"
#include "tests/support/StandardOutput.h"

using namespace kivo::detail;

namespace {

using kivotest::CapturedStdout;

// The context must be the vector whose address went to SetMessageSink. push_back makes a string of
// the line, so the pointer is not kept.
void Collect(const char *line, void *context) { static_cast<std::vector<std::string> *>(context)->push_back(line); }

// Restores standard output however a case ends.
struct SinkGuard {
  ~SinkGuard() { SetMessageSink(nullptr, nullptr); }
};

TEST(MessageSinkTest, WritesEachLineToStandardOutputUntilASinkIsSet) {
  EXPECT_EQ(CapturedStdout([] { PrintMessage("error: %s for %s", "input and output image do not match", "Erode"); }),
            "error: input and output image do not match for Erode\n");
}

TEST(MessageSinkTest, ASinkGetsEveryLineWithoutItsEndAndANullSinkRestoresStandardOutput) {
  const SinkGuard guard;
  std::vector<std::string> lines;
  const std::string longName(5000, 'x');
  EXPECT_EQ(CapturedStdout([&] {
              SetMessageSink(&Collect, &lines);
              PrintMessage("info: loaded Kivo performance library");
              PrintMessage("error: cannot write %s: %s", longName.c_str(), "file exists");
              // An empty line is still a line: the sink must be called for it, which gives the
              // last, empty entry expected below.
              PrintMessage("%s", "");
            }),
            "");
  EXPECT_EQ(lines, (std::vector<std::string>{"info: loaded Kivo performance library",
                                             "error: cannot write " + longName + ": file exists", ""}));
  SetMessageSink(nullptr, nullptr);
  EXPECT_EQ(CapturedStdout([] { PrintMessage("couldn't load symbol: '%s'", "Optimized_Erode"); }),
            "couldn't load symbol: 'Optimized_Erode'\n");
}

}  // namespace
