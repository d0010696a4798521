// The command's behaviour by command line: exit status, messages and the
// exact output files, compared with the demo's pipeline run by the toolkit.
// Cases whose messages come in input order run with one job.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/CommandTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// Runs the binarizing command as a separate process, once for each row of a table, and holds it to
// the row's exit status, its messages on standard error and the exact content of the output
// folder. A row is plain data: its arguments carry folder tokens that are replaced just before the
// run, and files it wants present beforehand are written first. Afterwards each listed file is
// either compared with its old bytes or decoded and compared with the demo's pipeline applied to a
// decoded reference image. The constants the table copies stand above it, because objects at
// namespace scope are initialised in the order they are defined. A last test, outside the table,
// checks the help and version texts on standard output.
struct ExpectedFile {
  // May lie in a subfolder, as "new/deeper/grey_bin.pgm" does. The content is then checked at the
  // full path, but only the first part, "new", is compared with the entries of the output folder.
  const char *name;   // in the output folder
  // This is the reference image, which need not be the file given to the command. The row for the
  // second TIFF page passes scene-pages.tif and names scene-negated.ppm here, and the orientation
  // rows name images that are already upright. When it is null, settings is not read.
  const char *input;  // its input in the input folder; null: the file is kept as it was
  // Rows fill this by position: level, Otsu, opening mask, weighted grey, automatic level method,
  // local threshold, closing mask, despeckling area. {39, false, 3, false, {}, {}, 3, 700} is thus
  // level 39, opening 3, closing 3 and despeckling 700. Some rows use designated initialisers
  // instead and leave the rest at their defaults.
  DemoSettings settings;
};

// One run and what it must produce. Rows initialise it by position, so a new member belongs at the
// end with a default value; inserted earlier, it would shift the values of the existing rows. A
// row that sets needsImageMagick has to spell out the two members before it, which is why many
// rows contain an empty list and an empty string.
struct CommandCase {
  const char *name;
  std::vector<std::string> arguments;  // "IN/" and "OUT/" stand for the two folders
  // The rows use three values. 0 means that no input failed, and skipped inputs or an empty shard
  // still count as success. 1 means that at least one input failed while the others were still
  // processed. 2 is a usage error, found before anything is written, such as a bad option value, a
  // missing list file or two inputs with the same output.
  int status;
  // In this syntax a dot does not match a line break, so patterns that span several messages join
  // them with (.|\n)*. Parentheses and plus signs that are meant literally need a double backslash
  // in the source. An empty pattern accepts whatever was printed.
  std::string messages;                   // a regular expression searched for in standard error
  // An empty list is a check too: the output folder must then be empty, which is how the usage
  // errors prove that nothing was written.
  std::vector<ExpectedFile> files;        // exactly the files in the output folder afterwards
  // Each of these gets the bytes of kOldContent. Such a file must appear in files as well, since
  // the run is not expected to delete it: with a null input if it has to survive, as with
  // --skip-existing, or with a real input if it has to be replaced, as with --force.
  std::vector<const char *> before = {};  // files in the output folder before the run
  // Goes through Expand like the arguments, so a list passed this way can name inputs:
  // "IN/grey.pgm\n" reaches the command as the full path and a line break.
  std::string standardInput = {};
  // A row that sets this is skipped, not failed, on a machine without ImageMagick.
  bool needsImageMagick = false;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing row would be shown as a dump of the object's bytes.
void PrintTo(const CommandCase &c, std::ostream *out) { *out << c.name; }

// Puts the real folders into one word of the command line or into the text for standard input.
// With in = "/t/in", "IN/scene.bmp" becomes "/t/in/scene.bmp". The tokens are found anywhere in
// the text, also after other characters and more than once, and a text without them comes back
// unchanged. OUT/ is replaced in the result of the first pass, so the path of the input folder
// must not contain "OUT/" itself.
std::string Expand(const std::string &argument, const std::string &in, const std::string &out) {
  std::string text = argument;
  // Only the first pair spells out its type; the loop deduces the element type from it and
  // converts the second pair to the same type.
  for (const auto &[token, path] : {std::pair<std::string, std::string>{"IN/", in}, {"OUT/", out}}) {
    // The search goes on behind the inserted path, at the slash that follows it. A folder whose
    // own path contains the token is therefore not expanded again, and the loop ends.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + path.size())) {
      text.replace(at, token.size(), path + "/");
    }
  }
  // The bare words count only when they are the whole argument, as in "--output-dir", "OUT". They
  // have no slash, so the loop above leaves them alone, and a longer word that merely begins with
  // IN or OUT is not touched.
  if (text == "IN") return in;
  if (text == "OUT") return out;
  return text;
}

// Joins the folders and helpers of CommandTest with a row of the table as the parameter.
// GoogleTest creates a new object of this class for each row.
class CommandLine : public CommandTest, public ::testing::WithParamInterface<CommandCase> {};

// Deliberately not an image. A file that was rewritten cannot keep these bytes by accident, and
// the row that passes such a file as its own input expects the refusal to replace an input, not a
// complaint about the format.
const Bytes kOldContent = {'o', 'l', 'd'};

// Prepares the folder, runs the command once, then checks status, messages and files in that
// order. Most checks are EXPECT, so a wrong status still lets the files be compared, and the
// failure prints what the command wrote to standard error.
TEST_P(CommandLine, StatusMessagesAndOutputs) {
  const CommandCase &c = GetParam();
  // Comes before any file is written or any process started, so a skipped row does no work.
  if (c.needsImageMagick && !HaveImageMagick()) GTEST_SKIP() << "ImageMagick makes the PNG and JPEG inputs";
  const std::string in = InputFolder().string(), out = Out().string();
  // "out/" is relative to the test's folder and is the same place as Out(). The files have to
  // exist before the command starts, because the rows test how it treats outputs that are already
  // there.
  for (const char *name : c.before) WriteFile(std::string("out/") + name, kOldContent);
  // The expansion happens here and not in the table: the table is built before any test runs, when
  // the folders of this test are not yet known.
  std::vector<std::string> arguments;
  for (const std::string &argument : c.arguments) arguments.push_back(Expand(argument, in, out));

  CommandSetup setup;
  // For most rows this is an empty text. Only the rows with "--list -" give one, to feed the list
  // of inputs.
  setup.standardInput = Expand(c.standardInput, in, out);
  // The command without the plug-in is used on purpose. With it, the loader's line would come
  // first on standard error, and patterns that begin with ^kivo-binarize would no longer match at
  // the start.
  const CommandResult result = RunCommand(kCommandAlone, arguments, setup);
  EXPECT_EQ(result.status, c.status) << result.err;
  // A search, not a match of the whole text: a pattern may cover just the part that matters, such
  // as "2 done", and the rest of the output may change freely.
  EXPECT_TRUE(std::regex_search(result.err, std::regex(c.messages))) << result.err;
  // The progress line redraws itself with a carriage return, so one such character anywhere is
  // enough to show that it was printed.
  EXPECT_EQ(result.err.find('\r'), std::string::npos) << "a progress line although standard error is a pipe";
  // Holds for all rows because none of them sends its image to standard output with "-o -"; a row
  // that did would need a test of its own.
  EXPECT_EQ(result.out, "");

  std::vector<std::string> expectedNames;
  for (const ExpectedFile &file : c.files) {
    const std::string name = file.name;
    // Without a slash, find returns npos and substr keeps the whole name, so "result.pgm" stays as
    // it is while "new/deeper/grey_bin.pgm" gives "new". Two files under one subfolder would add
    // "new" twice although the folder holds it once, so a row can list only one file for each
    // subfolder.
    expectedNames.push_back(name.substr(0, name.find('/')));
    const std::string path = out + "/" + file.name;
    // The raw bytes are compared here, since the old content cannot be decoded as an image; the
    // step below is left out for the same reason.
    if (file.input == nullptr) {
      EXPECT_EQ(ReadWholeFile(path), kOldContent) << file.name;
      continue;
    }
    const auto frame = DecodedInput(in + "/" + file.input);
    // Must be ASSERT: the next line dereferences the frame, so the test has to stop here if the
    // reference image could not be decoded.
    ASSERT_NE(frame, nullptr) << file.input;
    // Compares decoded pixels and not file bytes. That lets one expected result serve PGM, BMP,
    // PNG, TIFF and the one-bit formats, whose files all differ.
    EXPECT_EQ(OutputPixels(path), DemoResult(*frame, file.settings)) << file.name;
  }
  // Rows list their files in whatever order reads best, often that of the arguments, while the
  // folder's entries come sorted by name. scene-b.bmp, grey-b.bmp, colour-b.bmp therefore has to
  // become colour-b.bmp, grey-b.bmp, scene-b.bmp before the comparison.
  std::sort(expectedNames.begin(), expectedNames.end());
  // Comparing the complete lists also catches files that no row asked for, such as a leftover
  // temporary file or the output of an input that should have been refused.
  EXPECT_EQ(FolderEntries(Out()), expectedNames);
}

// Stands for a run without processing options, and so ties the command's defaults to the demo's.
// The row with three pages shows the level: it expects "threshold 39" in the message for a page
// that is compared with these settings. Rows that change one value by position have to repeat the
// others, as {39, false, 0, false} does for --open 0.
constexpr DemoSettings kDemo{};
// The time varies, so any digits and dots are accepted. The ending ties the summary to the end of
// standard error, so nothing may follow it. Inputs are counted, not pages: a TIFF of three pages
// written as three files is still "1 done".
const std::string kSummaryOfOne = "1 done, 0 skipped, 0 failed in [0-9.]+ s\n$";

// Sets the three values that the methods below have in common and leaves the other members as
// LocalThresholdParameters initialises them, not as LocalThresholdDefaults would for the method.
// What a method needs beyond that is set by the caller.
LocalThresholdParameters LocalOf(LocalMethod method, int window, CRational k) {
  LocalThresholdParameters p;
  p.method = method;
  p.window = window;
  p.k = k;
  return p;
}

// Has to agree with the options of the Sauvola row: --window 15, --k 0.3 and --r 100. The
// fractions are numerator and denominator, so {3, 10} is exactly 0.3, with no rounding as in a
// floating-point number. The lambda is called on the spot so that the finished object can be
// const.
const LocalThresholdParameters kSauvola15 = [] {
  LocalThresholdParameters p = LocalOf(LocalMethod::eSauvola, 15, {3, 10});
  p.r = {100, 1};
  return p;
}();
// Belongs to the row with --window 11 and --c 4. That row passes no --k, and its expected message
// prints only the window and C.
const LocalThresholdParameters kGaussian11 = [] {
  LocalThresholdParameters p = LocalOf(LocalMethod::eGaussian, 11, {0, 1});
  p.c = {4, 1};
  return p;
}();
// Taken from the toolkit and not written out, so the row checks that the command without --window
// and --k uses the toolkit's own values. The message expected by that row, window 101 and k -1.2,
// fixes the numbers; changing the defaults means changing the row.
const LocalThresholdParameters kNiblackDefaults = LocalThresholdDefaults(LocalMethod::eNiblack);
// Goes with --window 9, --p 3 and --q 8.5. The two exponents are assigned as plain numbers, unlike
// k, r and c, which are fractions.
const LocalThresholdParameters kPhansalkar9 = [] {
  LocalThresholdParameters p = LocalOf(LocalMethod::ePhansalkar, 9, {0, 1});
  p.phansalkarP = 3;
  p.phansalkarQ = 8.5;
  return p;
}();

// Some rows only make sense in pairs. Two rows pass --max-pixels 1000 with the 640x480 scene,
// which has 307200 pixels: with a huge despeckling area the whole image is needed and the limit
// refuses it, without one the image is read by rows and passes. Shard 3/3 of two inputs is empty,
// because the inputs are dealt out as 1, 1 and 0, and that is a success. Values below zero are
// written as --open=-1, in one word. When a message of the command changes, the patterns here have
// to follow.
const CommandCase kCases[] = {
    {"OneInputToNamedOutput",
     {"IN/scene.bmp", "-o", "OUT/result.pgm"},
     0,
     kSummaryOfOne,
     {{"result.pgm", "scene.bmp", kDemo}}},
    {"OutputFormatFollowsTheEndingOfO",
     {"IN/grey.pgm", "-o", "OUT/result.PNG"},
     0,
     kSummaryOfOne,
     {{"result.PNG", "grey.pgm", kDemo}},
     {},
     "",
     true},
    {"OutputFolderSuffixAndBmp",
     {"--output-dir", "OUT", "--suffix", "-b", "--format", "bmp", "IN/scene.bmp", "IN/grey.pgm", "IN/colour.ppm"},
     0,
     "3 done, 0 skipped, 0 failed",
     {{"scene-b.bmp", "scene.bmp", kDemo}, {"grey-b.bmp", "grey.pgm", kDemo}, {"colour-b.bmp", "colour.ppm", kDemo}}},
    {"MissingOutputFolderIsMade",
     {"--output-dir", "OUT/new/deeper", "IN/grey.pgm"},
     0,
     kSummaryOfOne,
     {{"new/deeper/grey_bin.pgm", "grey.pgm", kDemo}}},
    {"PpmOutput",
     {"--output-dir", "OUT", "--format", "ppm", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.ppm", "scene.bmp", kDemo}}},
    {"PngOutput",
     {"--output-dir", "OUT", "--format", "png", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.png", "scene.bmp", kDemo}},
     {},
     "",
     true},
    {"OneBitPbm",
     {"--output-dir", "OUT", "--format", "pbm", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pbm", "scene.bmp", kDemo}},
     {},
     "",
     true},
    {"OneBitTiffByEnding",
     {"IN/grey.pgm", "-o", "OUT/result.tif"},
     0,
     kSummaryOfOne,
     {{"result.tif", "grey.pgm", kDemo}},
     {},
     "",
     true},
    {"OneBitPngToAPngName",
     {"--format", "png1", "IN/scene.bmp", "-o", "OUT/result.png"},
     0,
     kSummaryOfOne,
     {{"result.png", "scene.bmp", kDemo}},
     {},
     "",
     true},
    {"TiffPbmAsciiAnd16BitInputs",
     {"--output-dir", "OUT", "IN/scene.tif", "IN/scene-g4.tif", "IN/scene-mono.pbm", "IN/grey-16bit.pgm",
      "IN/grey-ascii.pgm"},
     0,
     "5 done, 0 skipped, 0 failed",
     {{"scene_bin.pgm", "scene.tif", kDemo},
      {"scene-g4_bin.pgm", "scene-g4.tif", kDemo},
      {"scene-mono_bin.pgm", "scene-mono.pbm", kDemo},
      {"grey-16bit_bin.pgm", "grey-16bit.pgm", kDemo},
      {"grey-ascii_bin.pgm", "grey-ascii.pgm", kDemo}},
     {},
     "",
     true},
    {"SecondTiffPage",
     {"--page", "2", "IN/scene-pages.tif", "-o", "OUT/page2.pgm"},
     0,
     kSummaryOfOne,
     {{"page2.pgm", "scene-negated.ppm", kDemo}},
     {},
     "",
     true},
    {"MissingTiffPage",
     {"--page", "3", "--output-dir", "OUT", "IN/scene-pages.tif"},
     1,
     "scene-pages.tif: TIFF: no page 3 \\(the file has 2\\)",
     {},
     {},
     "",
     true},
    {"AllPagesOfATiffOfThreeSizesAndKinds",
     {"--all-pages", "-v", "--jobs", "1", "--output-dir", "OUT", "IN/three-pages.tif"},
     0,
     "three-pages.tif page 2 -> .*/three-pages_bin-p2.pgm \\(threshold 39\\)\n",
     {{"three-pages_bin-p1.pgm", "scene.bmp", kDemo},
      {"three-pages_bin-p2.pgm", "grey.pgm", kDemo},
      {"three-pages_bin-p3.pgm", "scene-mono.pbm", kDemo}},
     {},
     "",
     true},
    {"AllPagesOfOnePageInputsKeepTheirNames",
     {"--all-pages", "--output-dir", "OUT", "IN/scene.bmp", "IN/scene-g4.tif"},
     0,
     "2 done",
     {{"scene_bin.pgm", "scene.bmp", kDemo}, {"scene-g4_bin.pgm", "scene-g4.tif", kDemo}},
     {},
     "",
     true},
    {"AllPagesAfterDashO",
     {"--all-pages", "IN/three-pages.tif", "-o", "OUT/result.pbm"},
     0,
     kSummaryOfOne,
     {{"result-p1.pbm", "scene.bmp", kDemo},
      {"result-p2.pbm", "grey.pgm", kDemo},
      {"result-p3.pbm", "scene-mono.pbm", kDemo}},
     {},
     "",
     true},
    {"AllPagesClashWithAnotherInput",
     {"--all-pages", "--suffix", "", "--output-dir", "OUT", "IN/three-pages.tif", "IN/three-pages-p2.bmp"},
     2,
     "three-pages.tif page 2 and .*/three-pages-p2.bmp -> .*/three-pages-p2.pgm\n",
     {},
     {},
     "",
     true},
    {"AllPagesWithAnExistingPageWritesNone",
     {"--all-pages", "--output-dir", "OUT", "IN/three-pages.tif"},
     1,
     "output .*/three-pages_bin-p3.pgm exists .*, no page written\n",
     {{"three-pages_bin-p3.pgm", nullptr, kDemo}},
     {"three-pages_bin-p3.pgm"},
     "",
     true},
    {"AllPagesSkippingAnExistingPage",
     {"--all-pages", "--skip-existing", "--close", "3", "--output-dir", "OUT", "IN/three-pages.tif"},
     0,
     "1 done, 0 skipped, 0 failed",
     {{"three-pages_bin-p1.pgm", "scene.bmp", DemoSettings{39, false, 3, false, {}, {}, 3}},
      {"three-pages_bin-p2.pgm", nullptr, kDemo},
      {"three-pages_bin-p3.pgm", "scene-mono.pbm", DemoSettings{39, false, 3, false, {}, {}, 3}}},
     {"three-pages_bin-p2.pgm"},
     "",
     true},
    {"AllPagesWithPage",
     {"--all-pages", "--page", "2", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--page excludes --all-pages",
     {}},
    {"AllPagesFromStandardInput",
     {"--all-pages", "-", "-o", "OUT/result.pgm"},
     2,
     "--all-pages: standard input and standard output carry one image",
     {}},
    {"TiffOrientationApplied",
     {"IN/scene-right-top.tif", "-o", "OUT/upright.pgm"},
     0,
     kSummaryOfOne,
     {{"upright.pgm", "scene-right-top-upright.ppm", kDemo}},
     {},
     "",
     true},
    {"TiffOrientationNotApplied",
     {"--no-auto-orient", "IN/scene-right-top.tif", "-o", "OUT/stored.pgm"},
     0,
     kSummaryOfOne,
     {{"stored.pgm", "scene.bmp", kDemo}},
     {},
     "",
     true},
    {"ExifOrientationAppliedWholeImage",
     // A despeckling area beyond the height takes the whole-image path.
     {"--auto-orient", "--close", "3", "--despeckle", "700", "IN/scene-exif8.jpg", "-o", "OUT/upright.pgm"},
     0,
     kSummaryOfOne,
     {{"upright.pgm", "scene-exif8-upright.ppm", DemoSettings{39, false, 3, false, {}, {}, 3, 700}}},
     {},
     "",
     true},
    {"ExifOrientationAppliedStreamed",
     {"IN/scene-exif8.jpg", "-o", "OUT/upright.png"},
     0,
     kSummaryOfOne,
     {{"upright.png", "scene-exif8-upright.ppm", kDemo}},
     {},
     "",
     true},
    {"ExifOrientationNotApplied",
     {"--no-auto-orient", "IN/scene-exif8.jpg", "-o", "OUT/stored.pgm"},
     0,
     kSummaryOfOne,
     {{"stored.pgm", "scene-jpeg.jpg", kDemo}},
     {},
     "",
     true},
    {"AutoOrientBothWays",
     {"--auto-orient", "--no-auto-orient", "IN/scene.bmp", "-o", "OUT/result.pgm"},
     2,
     "--auto-orient excludes --no-auto-orient",
     {}},
    {"EmptyFileAndPixelLimit",
     {"--jobs", "1", "--max-pixels", "1000", "--despeckle", "100000000", "--output-dir", "OUT", "IN/empty.png",
      "IN/scene.bmp"},
     1,
     "empty.png: empty file\n(.|\n)*scene.bmp: image too large \\(640x480 is more than 1000 pixels\\)(.|\n)*"
     "0 done, 0 skipped, 2 failed",
     {}},
    // Read row by row, a file is bounded by the memory budget, not the pixel limit.
    {"StreamedPastThePixelLimit",
     {"--jobs", "1", "--max-pixels", "1000", "--output-dir", "OUT", "IN/scene.bmp", "IN/grey.pgm"},
     0,
     "",
     {{"grey_bin.pgm", "grey.pgm", kDemo}, {"scene_bin.pgm", "scene.bmp", kDemo}}},
    {"ThresholdMaskAndWeightedGrey",
     {"--output-dir", "OUT", "--threshold", "100", "--open", "5", "--weighted-grey", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", {100, false, 5, true}}}},
    {"ThresholdExtremes",
     {"--output-dir", "OUT", "--threshold", "255", "--open", "2", "IN/colour.ppm"},
     0,
     kSummaryOfOne,
     {{"colour_bin.pgm", "colour.ppm", {255, false, 2, false}}}},
    {"ThresholdZeroLargestMask",
     {"--output-dir", "OUT", "--threshold", "0", "--open", "10", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", {0, false, 10, false}}}},
    // The demo's operations refuse masks of 0 and 1 and leave the thresholded image.
    {"MaskZeroIsNoOpening",
     {"--output-dir", "OUT", "--open", "0", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", {39, false, 0, false}}}},
    {"MaskOneIsNoOpening",
     {"--output-dir", "OUT", "--open", "1", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", {39, false, 1, false}}}},
    {"CloseAndDespeckleAfterTheOpening",
     {"--output-dir", "OUT", "--close", "5", "--despeckle", "30", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", {.close = 5, .despeckle = 30}}}},
    {"CloseAloneWithoutOpening",
     {"--output-dir", "OUT", "--open", "0", "--close", "4", "--threshold", "otsu", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", {.otsu = true, .open = 0, .close = 4}}}},
    {"DespeckleAlone",
     {"--output-dir", "OUT", "--open", "0", "--despeckle", "1000", "IN/grey.pgm"},
     0,
     kSummaryOfOne,
     {{"grey_bin.pgm", "grey.pgm", {.open = 0, .despeckle = 1000}}}},
    {"OtsuPrintsItsLevelWhenVerbose",
     {"--jobs", "1", "--output-dir", "OUT", "--threshold", "otsu", "-v", "IN/scene.bmp", "IN/grey.pgm"},
     0,
     "scene.bmp -> .*scene_bin.pgm \\(Otsu threshold [0-9]+\\)\n(.|\n)*grey.pgm -> .*grey_bin.pgm \\(Otsu threshold",
     {{"scene_bin.pgm", "scene.bmp", {0, true, 3, false}}, {"grey_bin.pgm", "grey.pgm", {0, true, 3, false}}}},
    {"AutomaticLevelsPrintTheirLevel",
     {"--jobs", "1", "--output-dir", "OUT", "--threshold", "triangle", "-v", "IN/scene.bmp", "IN/grey.pgm"},
     0,
     "scene.bmp -> .*scene_bin.pgm \\(triangle threshold [0-9]+\\)\n(.|\n)*grey.pgm -> .*grey_bin.pgm \\(triangle",
     {{"scene_bin.pgm", "scene.bmp", {0, false, 3, false, GlobalLevelMethod::eTriangle}},
      {"grey_bin.pgm", "grey.pgm", {0, false, 3, false, GlobalLevelMethod::eTriangle}}}},
    {"MinimumLevelWithoutOpening",
     {"--output-dir", "OUT", "--threshold", "minimum", "--open", "0", "-v", "IN/scene.bmp"},
     0,
     "\\(minimum threshold [0-9]+\\)",
     {{"scene_bin.pgm", "scene.bmp", {0, false, 0, false, GlobalLevelMethod::eMinimum}}}},
    {"SauvolaWithItsParameters",
     {"--output-dir", "OUT", "--local", "sauvola", "--window", "15", "--k", "0.3", "--r", "100", "-v", "IN/scene.bmp"},
     0,
     "scene.bmp -> .*scene_bin.pgm \\(Sauvola, window 15, k 0.3, R 100\\)",
     {{"scene_bin.pgm", "scene.bmp", {0, false, 3, false, {}, kSauvola15}}}},
    {"LocalDefaultsWithoutOpening",
     {"--output-dir", "OUT", "--local", "niblack", "--open", "0", "-v", "IN/colour.ppm"},
     0,
     "\\(Niblack, window 101, k -1.2\\)",
     {{"colour_bin.pgm", "colour.ppm", {0, false, 0, false, {}, kNiblackDefaults}}}},
    {"PhansalkarParameters",
     {"--jobs", "1", "--output-dir", "OUT", "--local", "phansalkar", "--p", "3", "--q", "8.5", "--window", "9", "-v",
      "IN/grey.pgm"},
     0,
     "\\(Phansalkar, window 9, k 0.35, R 0.5, p 3, q 8.5\\)",
     {{"grey_bin.pgm", "grey.pgm", {0, false, 3, false, {}, kPhansalkar9}}}},
    {"GaussianC",
     {"--output-dir", "OUT", "--local", "gaussian", "--window", "11", "--c", "4", "-v", "IN/scene.bmp"},
     0,
     "\\(Gaussian-C, window 11, C 4\\)",
     {{"scene_bin.pgm", "scene.bmp", {0, false, 3, false, {}, kGaussian11}}}},
    {"PngAndJpegInputs",
     {"--output-dir", "OUT", "IN/scene.png", "IN/scene-grey.png", "IN/scene-16bit.png", "IN/scene-palette.png",
      "IN/scene-alpha.png", "IN/scene-interlaced.png", "IN/scene-jpeg.jpg", "IN/scene-grey-jpeg.jpg"},
     0,
     "8 done, 0 skipped, 0 failed",
     {{"scene_bin.pgm", "scene.png", kDemo},
      {"scene-grey_bin.pgm", "scene-grey.png", kDemo},
      {"scene-16bit_bin.pgm", "scene-16bit.png", kDemo},
      {"scene-palette_bin.pgm", "scene-palette.png", kDemo},
      {"scene-alpha_bin.pgm", "scene-alpha.png", kDemo},
      {"scene-interlaced_bin.pgm", "scene-interlaced.png", kDemo},
      {"scene-jpeg_bin.pgm", "scene-jpeg.jpg", kDemo},
      {"scene-grey-jpeg_bin.pgm", "scene-grey-jpeg.jpg", kDemo}},
     {},
     "",
     true},
    {"ListFile",
     {"--output-dir", "OUT", "--list", "IN/list.txt"},
     0,
     "2 done",
     {{"scene_bin.pgm", "scene.bmp", kDemo}, {"grey_bin.pgm", "grey.pgm", kDemo}}},
    {"ListFromStandardInputAfterArguments",
     {"--output-dir", "OUT", "IN/colour.ppm", "--list", "-"},
     0,
     "2 done",
     {{"colour_bin.pgm", "colour.ppm", kDemo}, {"grey_bin.pgm", "grey.pgm", kDemo}},
     {},
     "IN/grey.pgm\n"},
    {"BadInputsAreNamedTheOthersDone",
     {"--jobs", "1", "--output-dir", "OUT", "IN/missing.bmp", "IN/damaged.bmp", "IN/scene.bmp", "IN/notes.txt",
      "IN/folder.bmp"},
     1,
     "missing.bmp: No such file or directory\n(.|\n)*damaged.bmp: not a BMP file the toolkit reads(.|\n)*"
     "notes.txt: unknown image format(.|\n)*folder.bmp: is a folder\n(.|\n)*1 done, 0 skipped, 4 failed",
     {{"scene_bin.pgm", "scene.bmp", kDemo}}},
    {"ExistingOutputIsKept",
     {"--output-dir", "OUT", "IN/scene.bmp", "IN/grey.pgm"},
     1,
     "scene.bmp: output .*scene_bin.pgm exists \\(--force replaces it, --skip-existing leaves it\\)\n"
     "(.|\n)*1 done, 0 skipped, 1 failed",
     {{"scene_bin.pgm", nullptr, {}}, {"grey_bin.pgm", "grey.pgm", kDemo}},
     {"scene_bin.pgm"}},
    {"SkipExisting",
     {"--skip-existing", "--output-dir", "OUT", "IN/scene.bmp", "IN/grey.pgm"},
     0,
     "1 done, 1 skipped, 0 failed",
     {{"scene_bin.pgm", nullptr, {}}, {"grey_bin.pgm", "grey.pgm", kDemo}},
     {"scene_bin.pgm"}},
    {"ForceReplaces",
     {"--force", "--output-dir", "OUT", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.pgm", "scene.bmp", kDemo}},
     {"scene_bin.pgm"}},
    {"AnInputIsNeverReplaced",
     {"--force", "--suffix", "", "OUT/taken.pgm"},
     1,
     "taken.pgm: its output .*taken.pgm is an input, never replaced\n(.|\n)*0 done, 0 skipped, 1 failed",
     {{"taken.pgm", nullptr, {}}},
     {"taken.pgm"}},
    {"QuietPrintsOnlyErrors",
     {"-q", "--output-dir", "OUT", "IN/scene.bmp", "IN/missing.pgm"},
     1,
     "^kivo-binarize: .*missing.pgm: No such file or directory\n$",
     {{"scene_bin.pgm", "scene.bmp", kDemo}}},
    {"OutputFolderUnderAFile",
     {"--output-dir", "IN/notes.txt/sub", "IN/scene.bmp"},
     1,
     "notes.txt/sub: cannot create the output folder: (.|\n)*0 done, 0 skipped, 1 failed",
     {}},
    {"ShardBeyondTheListDoesNothing",
     {"--shard", "3/3", "--output-dir", "OUT", "IN/scene.bmp", "IN/grey.pgm"},
     0,
     "0 done, 0 skipped, 0 failed",
     {}},
    // Usage errors: status 2, one message naming the option, nothing written.
    {"ThresholdTooHigh",
     {"--threshold", "256", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "^kivo-binarize: --threshold: expected a number from 0 to 255 or otsu, triangle, isodata, li, yen, mean or "
     "minimum, not '256'\n",
     {}},
    {"ThresholdNotANumber", {"--threshold", "3x", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--threshold: .*'3x'", {}},
    {"ThresholdNegative", {"--threshold=-1", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--threshold: .*'-1'", {}},
    {"MaskTooLarge",
     {"--open", "11", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--open: expected a whole number from 0 to 10, not '11'",
     {}},
    {"MaskNegative", {"--open=-1", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--open: .*'-1'", {}},
    {"CloseTooLarge",
     {"--close", "100", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--close: expected a whole number from 0 to 99, not '100'",
     {}},
    {"DespeckleNegative", {"--despeckle=-2", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--despeckle: .*'-2'", {}},
    {"MemoryBudgetReplaced",
     {"--memory-budget", "256", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--memory-budget was replaced by --memory \\(a byte count such as 512M\\)",
     {}},
    {"UnknownFormat", {"--format", "gif", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--format: .*gif", {}},
    {"NoJobs",
     {"--jobs", "0", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--jobs: expected a whole number from 1 to 1024, not '0'",
     {}},
    {"ShardZero", {"--shard", "0/3", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--shard: expected K/N", {}},
    {"ShardAboveCount", {"--shard", "4/3", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--shard: .*'4/3'", {}},
    {"ShardWithoutSlash", {"--shard", "2", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--shard: .*'2'", {}},
    {"ForceAndSkipExisting",
     {"--force", "--skip-existing", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--skip-existing excludes --force",
     {}},
    {"OutputAndOutputFolder", {"-o", "OUT/a.pgm", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--output.*excludes", {}},
    {"OneOutputForTwoInputs",
     {"-o", "OUT/a.pgm", "IN/scene.bmp", "IN/grey.pgm"},
     2,
     "-o takes exactly one input; use --output-dir for several",
     {}},
    {"UnknownOutputEnding", {"-o", "OUT/a.gif", "IN/scene.bmp"}, 2, "-o: unknown ending of .*a.gif", {}},
    {"OutputEndingAgainstFormat",
     {"-o", "OUT/a.pgm", "--format", "bmp", "IN/scene.bmp"},
     2,
     "-o: the ending of .*a.pgm does not match --format bmp",
     {}},
    {"NoInputs", {"--output-dir", "OUT"}, 2, "no input files", {}},
    {"LocalAndThreshold", {"--local", "sauvola", "--threshold", "otsu", "IN/scene.bmp"}, 2, "excludes", {}},
    {"ParameterWithoutLocal", {"--k", "0.2", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--k needs --local", {}},
    {"ParameterOfAnotherMethod",
     {"--local", "bradley", "--k", "0.2", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--k does not apply to --local bradley",
     {}},
    {"EvenWindow",
     {"--local", "mean", "--window", "8", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--window: .*odd",
     {}},
    {"TooManyDecimals",
     {"--local", "nick", "--k", "0.1234567", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--k: expected a decimal number with at most six decimals, not '0.1234567'",
     {}},
    {"UnknownOption", {"--colour", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--colour", {}},
    {"MissingList",
     {"--list", "IN/nothing.txt", "--output-dir", "OUT"},
     2,
     "--list: cannot read .*nothing.txt: No such file or directory",
     {}},
    // Numbers are whole decimal numbers, nothing around them.
    {"OpenInHexadecimal", {"--open", "0x3", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--open: .*'0x3'", {}},
    {"OpenWithASpace", {"--open", " 3", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--open: .*' 3'", {}},
    {"ThresholdWithASpace",
     {"--threshold", " 39", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--threshold: .*' 39'",
     {}},
    {"ThresholdWithAPlus",
     {"--threshold", "+39", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--threshold: .*'\\+39'",
     {}},
    {"JobsInHexadecimal", {"--jobs", "0x2", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--jobs: .*'0x2'", {}},
    {"PageInHexadecimal", {"--page", "0x2", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--page: .*'0x2'", {}},
    {"MaxPixelsWithASpace",
     {"--max-pixels", "1000 ", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--max-pixels: expected a whole number from 1 to 1099511627776, not '1000 '",
     {}},
    {"EmptyOutputName", {"-o", "", "IN/scene.bmp"}, 2, "--output: empty file name", {}},
    {"EmptyOutputFolder", {"--output-dir", "", "IN/scene.bmp"}, 2, "--output-dir: empty folder name", {}},
    {"SuffixWithASlash", {"--suffix", "/../x", "--output-dir", "OUT", "IN/scene.bmp"}, 2, "--suffix: .*separator", {}},
    {"SuffixWithABackslash",
     {"--suffix", "a\\b", "--output-dir", "OUT", "IN/scene.bmp"},
     2,
     "--suffix: .*separator",
     {}},
    {"FormatInCapitals",
     {"--format", "PPM", "--output-dir", "OUT", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"scene_bin.ppm", "scene.bmp", kDemo}}},
    {"FormatAndEndingInAnyCase",
     {"--format", "Pgm", "-o", "OUT/result.PGM", "IN/scene.bmp"},
     0,
     kSummaryOfOne,
     {{"result.PGM", "scene.bmp", kDemo}}},
    {"FormatInCapitalsAgainstEnding",
     {"--format", "PGM", "-o", "OUT/a.bmp", "IN/scene.bmp"},
     2,
     "-o: the ending of .*a.bmp does not match --format (PGM|pgm)",
     {}},
    // Outputs are resolved before any file is read: a clash is a usage error
    // whatever --force, --skip-existing and --jobs say.
    {"TwoInputsOneOutputWithForce",
     {"--force", "--jobs", "4", "--output-dir", "OUT", "IN/scene.bmp", "IN/grey.pgm", "IN/scene.png"},
     2,
     "^kivo-binarize: inputs that would write the same output, nothing processed:\n"
     "  .*/scene.bmp and .*/scene.png -> .*/scene_bin.pgm\n",
     {},
     {},
     "",
     true},
    {"TwoInputsOneOutputSkippingExisting",
     {"--skip-existing", "--output-dir", "OUT", "IN/scene.bmp", "IN/scene.png"},
     2,
     "scene.bmp and .*/scene.png -> .*/scene_bin.pgm\n",
     {},
     {},
     "",
     true},
    {"TwoInputsOneOutputNeitherOption",
     {"--jobs", "1", "--output-dir", "OUT", "IN/scene.bmp", "IN/elsewhere/scene.pgm"},
     2,
     "scene.bmp and .*/elsewhere/scene.pgm -> .*/scene_bin.pgm\n",
     {}},
    {"InputListedTwice",
     {"--output-dir", "OUT", "IN/scene.bmp", "IN/grey.pgm", "IN/./scene.bmp"},
     2,
     "  .*/scene.bmp is listed 2 times\n",
     {}},
    {"InputListedTwiceAcrossShards",
     {"--shard", "1/2", "--output-dir", "OUT", "--list", "-"},
     2,
     "grey.pgm is listed 2 times\n",
     {},
     {},
     "IN/grey.pgm\nIN/grey.pgm\n"},
};
// Makes one test of each row, listed under Table/CommandLine.StatusMessagesAndOutputs, so a single
// row can be run with a filter. The array's size is deduced, so a new row needs no other change.
// GoogleTest requires the names within one instantiation to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(kCases), kivotest::CaseName());

// Standard output carries them alone, the plug-in's line going to standard
// error.
TEST(CommandLineInfo, HelpAndVersionOnStandardOutput) {
  // The variant with the plug-in is the stricter one here, because only it has a loader's line
  // that could end up in the wrong stream. No input is given: --help has to succeed where the
  // table's row without inputs expects status 2.
  const CommandResult help = RunCommand(kCommandWithPlugin, {"--help"});
  EXPECT_EQ(help.status, 0);
  // Only the usage line is fixed word for word; the rest of the help text may be reworded as long
  // as the names below stay in it.
  EXPECT_NE(help.out.find("Usage: kivo-binarize [OPTIONS] [INPUT...]"), std::string::npos) << help.out;
  // Kept by hand, so a new option is checked only once it is added here. The entries without
  // dashes are names of output formats. The search is for parts of the text, but --no-auto-orient
  // does not satisfy --auto-orient, since it has a single dash before "auto".
  for (const char *option : {"--output-dir",  "--suffix",        "--format",    "--threshold",
                             "--open",        "--close",         "--despeckle", "--weighted-grey",
                             "--list",        "--jobs",          "--shard",     "--skip-existing",
                             "--force",       "--quiet",         "--verbose",   "--page",
                             "--strict",      "--max-pixels",    "png1",        "pbm",
                             "tiff",          "--memory",        "--invert",    "--all-pages",
                             "--auto-orient", "--no-auto-orient"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // This also keeps the help text itself from using the word "info:", which would fail here just
  // like a misplaced loader's line.
  EXPECT_EQ(help.out.find("info:"), std::string::npos) << help.out;
  const CommandResult version = RunCommand(kCommandWithPlugin, {"--version"});
  EXPECT_EQ(version.status, 0);
  // The whole output is compared, line break included, so a further line would fail. KIVO_VERSION
  // has to be a string literal, as it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "kivo-binarize " KIVO_VERSION "\n");
}

}  // namespace
