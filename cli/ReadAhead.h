#pragma once
// A reader that decodes ahead of its consumer on a thread of its own, in
// blocks of rows, so that decoding one block overlaps the pipeline and the
// encoding of the one before.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kivo/codecs/RowStreams.h"

class CReadAhead : public CRowSource {
 public:
  explicit CReadAhead(std::unique_ptr<CRowSource> source);
  ~CReadAhead() override;
  CReadAhead(const CReadAhead &) = delete;
  CReadAhead &operator=(const CReadAhead &) = delete;

  bool ReadRow(unsigned char *row) override;

 private:
  struct Block {
    std::vector<unsigned char> rows;
    int count = 0;      // rows decoded into it
    bool full = false;  // handed to the consumer
    bool failed = false;
  };
  void Decode();

  std::unique_ptr<CRowSource> source;
  std::size_t rowBytes;
  int blockRows;
  Block blocks[2];
  int current = 0;  // the consumer's block and its next row
  int next = 0;
  int delivered = 0;  // rows handed out
  bool stopping = false;
  std::mutex lock;
  std::condition_variable changed;
  std::thread decoder;
};
