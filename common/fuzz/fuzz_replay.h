// The corpus replay of the test build: feeds every file of a fuzz target's seed folder to
// the target, in name order, so the seeds run as tests on every build.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"

inline void verta_fuzz_replay(int (*target)(const uint8_t*, size_t), const char* corpus) {
  namespace fs = std::filesystem;
  std::vector<fs::path> seeds;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(corpus, ec))
    if (e.is_regular_file()) seeds.push_back(e.path());
  ASSERT_FALSE(ec) << corpus << ": " << ec.message();
  ASSERT_FALSE(seeds.empty()) << "no seeds in " << corpus;
  std::sort(seeds.begin(), seeds.end());
  for (const fs::path& p : seeds) {
    std::vector<uint8_t> bytes = verta_fuzz::read_file(p.string());
    // The seed's name shows in the output of a run that crashes on it.
    std::fprintf(stderr, "seed %s (%zu bytes)\n", p.filename().c_str(), bytes.size());
    static const uint8_t none = 0;
    int r = target(bytes.empty() ? &none : bytes.data(), bytes.size());
    EXPECT_TRUE(r == 0 || r == -1) << p.filename() << " returned " << r;
  }
}
