#pragma once
// --all-pages: one output per page of a multi-page input, named before any
// file is read. Page p of n goes to the name the input's output would have,
// with "-p" and the page number (from 1, as wide as n's digits) before the
// ending: scan_bin-p01.pgm ... scan_bin-p12.pgm. An input of one page keeps
// the plain name.

#include <string>
#include <vector>

#include "kivo/cli/BinarizeOptions.h"

// Counts the pages of every input named (of all shards) from the files'
// directories; a file that cannot be probed counts one page, and its reader
// says what is wrong when it is processed.
void CountInputPages(BinarizeOptions &options);

// The pages the run reads of input: all of them with --all-pages, else 1.
int PagesOf(const std::string &input, const BinarizeOptions &options);

// The output of page (from 0) of pageCount for an output name.
std::string PageOutputPath(const std::string &output, int page, int pageCount);

// Every output of input, one per page it is read for, in page order.
std::vector<std::string> OutputsOf(const std::string &input, const BinarizeOptions &options);
