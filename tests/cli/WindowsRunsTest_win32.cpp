// Whole runs of the Windows build: standard input and output in binary
// mode, and which rows of the POSIX table cannot run here, with the reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/BatchBehaviour.h"
#include "tests/support/CaseNames.h"

namespace {

std::string AsText(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

// "-" and "-o -" carry the image byte for byte (a text-mode stream would
// turn each 0x0A into 0x0D 0x0A and stop reading at 0x1A); the plug-in's
// line goes to standard error.
TEST_F(BatchBehaviour, StandardInputToStandardOutputInBinaryMode) {
  const std::string scene = (InputFolder() / "scene.bmp").string();
  const Bytes sceneBytes = ReadWholeFile(scene);
  for (const char *format : {"pgm", "bmp", "png", "pbm"}) {
    const std::string file = (Out() / (std::string("scene.") + format)).string();
    ASSERT_EQ(RunCommand(kCommandAlone, {"-q", "-o", file, scene}).status, 0);
    CommandSetup setup;
    setup.standardInput = AsText(sceneBytes);
    const CommandResult piped = RunCommand(kCommandWithPlugin, {"--format", format, "-o", "-", "-"}, setup);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, AsText(ReadWholeFile(file))) << format;
    EXPECT_EQ(piped.err.rfind("info: loaded Kivo performance library", 0), 0u) << piped.err;
  }
  CommandSetup notAnImage;
  notAnImage.standardInput = "not an image";
  const CommandResult failed = RunCommand(kCommandAlone, {"-o", "-", "-"}, notAnImage);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("kivo-binarize: -: unknown image format"), std::string::npos) << failed.err;
}

struct PosixOnlyRow {
  const char *name;
  const char *reason;
};
void PrintTo(const PosixOnlyRow &row, std::ostream *out) { *out << row.name; }

class PosixOnly : public ::testing::TestWithParam<PosixOnlyRow> {};

TEST_P(PosixOnly, RowOfThePosixTable) { GTEST_SKIP() << GetParam().reason; }

const PosixOnlyRow kPosixOnlyRows[] = {
    {"SignalsCtrlC", "SIGINT from kill(): Ctrl-C reaches a Windows program as a console event instead"},
    {"SignalsTerminationRequest", "SIGTERM: Windows has no termination request a program can catch"},
    {"SignalsClosedTerminal", "SIGHUP: a closed console window is a console event, not sent by tests"},
    {"KilledRunLeftovers", "kill -9 during a run of 2000 symbolic links to one file"},
    {"LeftoversOfEndedProcesses", "fork() makes the ended process whose leftover is removed"},
    {"FullFileSystem", "mounting a small tmpfs"},
    {"InterruptionWhileReadingStandardInput", "a FIFO and SIGINT"},
    {"ProgressLineOnlyOnATerminal", "a pseudo-terminal"},
    {"MemoryLimits", "ulimit -v, the address-space limit of a POSIX shell"},
};
INSTANTIATE_TEST_SUITE_P(NotOnWindows, PosixOnly, ::testing::ValuesIn(kPosixOnlyRows), kivotest::CaseName());

}  // namespace
