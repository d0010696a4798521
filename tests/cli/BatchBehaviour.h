#pragma once
// The fixture of the tests of whole runs: small inputs of mixed sizes and
// types with a list naming them, the outputs of a folder, and the check
// that shards together cover a list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kivo/image/SaveToFile.h"
#include "tests/cli/CommandTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"

class BatchBehaviour : public CommandTest {
 protected:
  // count small inputs of different sizes and types in folder/many, and a
  // list file naming them.
  std::vector<std::string> MakeInputs(int count) {
    std::filesystem::create_directory(folder / "many");
    std::vector<std::string> paths;
    std::ofstream list(folder / "list.txt");
    for (int i = 0; i < count; ++i) {
      const bool grey = i % 2 == 0;
      const auto image = RandomImage(5 + 7 * i, 3 + i, grey ? eGray8 : eRGB24Interleaved, 100 + i);
      const std::string path = (folder / "many" / ("in" + std::to_string(i) + (grey ? ".pgm" : ".bmp"))).string();
      EXPECT_TRUE(SaveToFile(*image, path.c_str()));
      paths.push_back(path);
      list << path << "\n";
    }
    return paths;
  }

  // Every output of folder, by name, with its bytes.
  static std::map<std::string, Bytes> Outputs(const std::filesystem::path &in) {
    std::map<std::string, Bytes> outputs;
    for (const std::string &name : FolderEntries(in)) outputs[name] = ReadWholeFile((in / name).string());
    return outputs;
  }

  // Checks that the shard folders together hold each input's output once,
  // equal to the demo's result.
  void ExpectShardsCoverTheList(const std::vector<std::string> &inputs, int shards) {
    std::multiset<std::string> seen;
    for (int k = 1; k <= shards; ++k) {
      const auto outputs = Outputs(Out() / std::to_string(k));
      EXPECT_FALSE(outputs.empty()) << "shard " << k;
      for (const auto &[name, bytes] : outputs) seen.insert(name);
    }
    std::multiset<std::string> expected;
    for (const std::string &input : inputs) {
      const std::filesystem::path path(input);
      expected.insert(path.stem().string() + "_bin.pgm");
      const auto frame = DecodedInput(input);
      ASSERT_NE(frame, nullptr);
      bool found = false;
      for (int k = 1; k <= shards && !found; ++k) {
        const std::filesystem::path output = Out() / std::to_string(k) / (path.stem().string() + "_bin.pgm");
        if (!std::filesystem::exists(output)) continue;
        found = true;
        EXPECT_EQ(OutputPixels(output.string()), DemoResult(*frame, {})) << output;
      }
    }
    EXPECT_EQ(seen, expected);
  }
};
