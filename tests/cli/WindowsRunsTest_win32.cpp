// Whole runs of the Windows build: Ctrl-C as a console event, what a
// terminated run leaves removed by the next, standard input and output in
// binary mode, and which rows of the POSIX table cannot run here, with the
// reason.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kivo/image/detail/AtomicFile.h"
#include "tests/cli/BatchBehaviour.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

namespace {

// A long run over hard links to the scene; stopped once ready() holds.
class LongRun : public BatchBehaviour {
 protected:
  static constexpr int kCopies = 2000;

  CommandResult RunAndStop(const std::function<void(int pid)> &stop, const std::function<bool()> &ready,
                           const std::vector<std::string> &extra = {}) {
    std::filesystem::create_directory(folder / "copies");
    std::ofstream list(folder / "list.txt");
    for (int i = 0; i < kCopies; ++i) {
      const std::filesystem::path copy = folder / "copies" / ("scene" + std::to_string(i) + ".bmp");
      std::filesystem::create_hard_link(InputFolder() / "scene.bmp", copy);
      list << copy.string() << "\n";
    }
    list.close();
    std::vector<std::string> arguments = {"--jobs",       "4",           "--list", (folder / "list.txt").string(),
                                          "--output-dir", Out().string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    CommandSetup setup;
    setup.ownConsole = true;
    setup.whileRunning = [&](int pid) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!ready() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      stop(pid);
    };
    return RunCommand(kCommandAlone, arguments, setup);
  }

  std::vector<std::string> Named(bool temporary) const {
    std::vector<std::string> names = FolderEntries(Out());
    std::erase_if(names, [temporary](const std::string &name) { return (name.rfind(".kivo-", 0) == 0) != temporary; });
    return names;
  }
};

// Ctrl-C, as a console sends it, to the console of the command alone (this
// test process ignores it).
void SendCtrlC(int pid) {
  FreeConsole();
  if (!AttachConsole(static_cast<DWORD>(pid))) return;
  SetConsoleCtrlHandler(nullptr, TRUE);
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  FreeConsole();
}

TEST_F(LongRun, CtrlCStopsCleanlyWithStatus130) {
  const CommandResult result = RunAndStop(SendCtrlC, [this] { return Named(false).size() >= 5; });
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_NE(result.err.find("(interrupted)"), std::string::npos) << result.err;
  EXPECT_EQ(Named(true), std::vector<std::string>{});
  const std::vector<std::string> outputs = Named(false);
  EXPECT_GE(outputs.size(), 5u);
  EXPECT_LT(outputs.size(), static_cast<std::size_t>(kCopies)) << "the run ended before Ctrl-C";
  const Bytes expected = DemoResult(*DecodedInput((InputFolder() / "scene.bmp").string()), {});
  for (const std::string &name : outputs) EXPECT_EQ(OutputPixels((Out() / name).string()), expected) << name;
}

// Ctrl-C while the command waits for its image on standard input (a pipe
// whose writer neither writes nor closes it) stops it as during a run,
// without a copy left behind.
TEST_F(BatchBehaviour, CtrlCWhileReadingStandardInput) {
  CommandSetup setup;
  setup.ownConsole = true;
  setup.keepInputOpen = true;
  setup.whileRunning = [](int pid) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SendCtrlC(pid);
  };
  const std::filesystem::path temporaries = std::filesystem::temp_directory_path();
  const auto copies = [&temporaries] {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(temporaries)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("kivo-binarize-input-", 0) == 0) names.push_back(name);
    }
    return names;
  };
  const std::vector<std::string> before = copies();
  const CommandResult result = RunCommand(kCommandAlone, {"-o", (Out() / "result.pgm").string(), "-"}, setup);
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_NE(result.err.find("kivo-binarize: interrupted while reading standard input\n"), std::string::npos)
      << result.err;
  EXPECT_EQ(copies(), before);
  EXPECT_EQ(FolderEntries(Out()), std::vector<std::string>{});
}

// TerminateProcess (taskkill /F), Windows' kill -9, while PNG files are
// written leaves them under names of this host and process; the next run
// over the folder removes them.
TEST_F(LongRun, TheNextRunRemovesWhatATerminatedRunLeft) {
  int killed = 0;
  const auto terminate = [&killed](int pid) {
    killed = pid;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    TerminateProcess(process, 9);
    CloseHandle(process);
  };
  const CommandResult result = RunAndStop(terminate, [this] { return Named(true).size() >= 2; }, {"--format", "png"});
  ASSERT_EQ(result.status, 9);
  const std::vector<std::string> left = Named(true);
  EXPECT_FALSE(left.empty()) << "the end came between two files: nothing to remove";
  const std::string ownName = ".kivo-" + TemporaryFileHost() + "-" + std::to_string(killed) + "-";
  for (const std::string &name : left) EXPECT_EQ(name.rfind(ownName, 0), 0u) << name;

  const CommandResult next =
      RunCommand(kCommandAlone, {"-v", "--output-dir", Out().string(), (InputFolder() / "grey.pgm").string()});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Named(true), std::vector<std::string>{});
}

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

// Windows shells leave "*.bmp" to the program: the command expands it into
// the matching files, names with spaces among them; a pattern that matches
// nothing stays one input, which fails.
TEST_F(BatchBehaviour, WildcardsExpandIntoTheMatchingFiles) {
  for (const char *name : {"a1.bmp", "a2.bmp", "b 3.bmp", "c.pgm"})
    std::filesystem::copy_file(InputFolder() / "scene.bmp", Out() / name);
  CommandSetup inOut;
  inOut.workingDirectory = Out().string();
  const CommandResult result = RunCommand(kCommandAlone, {"-q", "--format", "pbm", "*.bmp"}, inOut);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(FolderEntries(Out()), (std::vector<std::string>{"a1.bmp", "a1_bin.pbm", "a2.bmp", "a2_bin.pbm", "b 3.bmp",
                                                            "b 3_bin.pbm", "c.pgm"}));
  const CommandResult none = RunCommand(kCommandAlone, {"-q", "nothing*.bmp"}, inOut);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("nothing*.bmp"), std::string::npos) << none.err;
}

// Whether this system keeps a job object's process memory limit (Wine 8
// accepts one and reads back none).
bool JobsKeepMemoryLimits() {
  const HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  limits.ProcessMemoryLimit = 300u << 20;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION kept{};
  QueryInformationJobObject(job, JobObjectExtendedLimitInformation, &kept, sizeof kept, nullptr);
  CloseHandle(job);
  return kept.ProcessMemoryLimit == limits.ProcessMemoryLimit;
}

// A job object's memory limit, as schedulers set it, is the default budget:
// a file that needs more fails before it is read, naming the limit.
TEST_F(BatchBehaviour, UnderAJobMemoryLimitTheBudgetFollowsIt) {
  if (!JobsKeepMemoryLimits()) GTEST_SKIP() << "this system (Wine) keeps no memory limit of a job object";
  const std::string huge = SparsePgm(folder / "huge.pgm", 30000, 30000);
  CommandSetup setup;
  setup.jobMemoryLimit = 300ull << 20;
  const CommandResult result = RunCommand(
      kCommandAlone, {"--invert", "--output-dir", Out().string(), huge, (InputFolder() / "scene.bmp").string()}, setup);
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("huge.pgm: out of memory for a 30000x30000 image (it needs 2.5 GiB, the memory budget "
                            "is 300 MiB; --memory sets it)\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("1 done, 0 skipped, 1 failed"), std::string::npos) << result.err;
}

struct PosixOnlyRow {
  const char *name;
  const char *reason;
};
void PrintTo(const PosixOnlyRow &row, std::ostream *out) { *out << row.name; }

class PosixOnly : public ::testing::TestWithParam<PosixOnlyRow> {};

TEST_P(PosixOnly, RowOfThePosixTable) { GTEST_SKIP() << GetParam().reason; }

const PosixOnlyRow kPosixOnlyRows[] = {
    {"SignalsCtrlC", "SIGINT from kill(): here Ctrl-C is a console event (LongRun.CtrlCStopsCleanlyWithStatus130)"},
    {"SignalsTerminationRequest", "SIGTERM: Windows has no termination request a program can catch"},
    {"SignalsClosedTerminal", "SIGHUP: closing a console window is an event that no program can send"},
    {"KilledRunLeftovers", "kill -9: here TerminateProcess (LongRun.TheNextRunRemovesWhatATerminatedRunLeft)"},
    {"LeftoversOfEndedProcesses", "fork() makes the ended process whose leftover is removed"},
    {"FullFileSystem", "mounting a small tmpfs"},
    {"InterruptionWhileReadingStandardInput", "a FIFO and SIGINT"},
    {"ProgressLineOnlyOnATerminal", "a pseudo-terminal"},
};
INSTANTIATE_TEST_SUITE_P(NotOnWindows, PosixOnly, ::testing::ValuesIn(kPosixOnlyRows), kivotest::CaseName());

}  // namespace
