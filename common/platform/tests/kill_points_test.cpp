#include "common/platform/tests/kill_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "common/platform/tests/program_runs.h"
#include "common/platform/tests/test_support.h"

namespace {

// A run whose calls have these shapes, one letter a call.
std::vector<std::string> run_of(const std::string& letters) {
  std::vector<std::string> out;
  for (const char c : letters) out.push_back(std::string(1, c));
  return out;
}

std::vector<int64_t> all_shards(const std::vector<std::string>& shapes, int64_t first, int shards, size_t per_shape) {
  std::vector<int64_t> out;
  for (int shard = 0; shard < shards; shard++) {
    const std::vector<int64_t> mine = verta_test::kill_points(shapes, first, shard, shards, per_shape);
    out.insert(out.end(), mine.begin(), mine.end());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(KillPoints, EveryShapeKilledAtItsFirstAndLastCallAndSpreadBetween) {
  struct Case {
    const char* what;
    std::string letters;
    int64_t first;
    size_t per_shape;
    std::vector<int64_t> points;  // every shard's, the call after the last among them
  };
  const Case cases[] = {
      {"no call: the call after the last alone", "", 1, 8, {1}},
      {"shapes of few calls: every call", "abcab", 1, 8, {1, 2, 3, 4, 5, 6}},
      {"a shape repeated: its first, its last and calls spread between",
       "s" + std::string(20, 'w') + "c", 1, 4, {1, 2, 8, 15, 21, 22, 23}},
      {"two shapes interleaved, each spread alone", "abababababab", 1, 3, {1, 2, 7, 8, 11, 12, 13}},
      {"from the first call asked on: a shape seen only before it is not killed", "xxaaaab", 3, 2, {3, 6, 7, 8}},
      {"every call where per_shape reaches every call", std::string(10, 'w'), 1, SIZE_MAX,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> shapes = run_of(c.letters);
    EXPECT_EQ(verta_test::kill_points(shapes, c.first, 0, 1, c.per_shape), c.points);
    // Shards side by side: each point in one shard alone, the shards' points together the same.
    for (const int shards : {2, 3, 6}) EXPECT_EQ(all_shards(shapes, c.first, shards, c.per_shape), c.points) << shards;
  }
}

TEST(KillPoints, ShardsTakeThePointsInTurnFromTheWholeRun) {
  const std::vector<std::string> shapes = run_of("abcdefghij");
  EXPECT_EQ(verta_test::kill_points(shapes, 1, 0, 3), (std::vector<int64_t>{1, 4, 7, 10}));
  EXPECT_EQ(verta_test::kill_points(shapes, 1, 1, 3), (std::vector<int64_t>{2, 5, 8, 11}));
  EXPECT_EQ(verta_test::kill_points(shapes, 1, 2, 3), (std::vector<int64_t>{3, 6, 9}));
}

// The shapes a count run writes: one a call, the same for calls made at one place, another for
// another place, and alike in two runs of the program (loaded at another address each time).
class FaultShapes : public verta_test::TempRoot {
 protected:
  std::vector<std::string> run(const std::string& kind, std::string& count) {
    const std::string count_file = root_ + "/count.txt", shapes_file = root_ + "/shapes.txt";
    std::remove(count_file.c_str());
    std::remove(shapes_file.c_str());
    const int status = verta_test::run_program(std::string(VERTA_TEST_BIN) + "/verta_platform_fault_calls", {},
                                               {{"VERTA_FAULT_COUNT", count_file}, {"VERTA_FAULT_SHAPES", shapes_file}},
                                               {"VERTA_FAULT"}, root_, root_ + "/out.txt");
    EXPECT_TRUE(verta_test::ended_well(status)) << status;
    std::getline(std::ifstream(count_file), count);
    return verta_test::fault_shapes(shapes_file, kind);
  }
};

TEST_F(FaultShapes, ACallsShapeIsWhereItIsMadeAndTheSameInEveryRun) {
  std::string count, again;
  const std::vector<std::string> kills = run("kill", count), calls = run("call", again);
  EXPECT_EQ(count, "6 0 3");
  EXPECT_EQ(again, count);
  ASSERT_EQ(kills.size(), 6u);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(kills[0], kills[1]) << "two places of one kind of call";
  for (size_t i = 2; i < kills.size(); i++) EXPECT_EQ(kills[i], kills[i % 2]) << i;
  EXPECT_EQ(std::set<std::string>(calls.begin(), calls.end()).size(), 1u);
  std::string third;
  EXPECT_EQ(run("kill", third), kills);
  EXPECT_EQ(run("call", third), calls);
}

// The shapes of what a kill left that the sanitised program already met: in a run's folder,
// once for every shard of one test (a shape of several lines among them); each test, and each
// loop of one test, its own; without the folder, once for each instance.
class SanitisedShapesTest : public verta_test::TempRoot {};

TEST_F(SanitisedShapesTest, EachShapeFirstOnceInTheRunWhicheverShardMeetsIt) {
  const std::string shape = "/zd001/<table>\nROLLBACK.JNL(N )\n", other = "/zd001/<table>\n";
  {
    const verta_test::ScopedEnv run("VERTA_TEST_RUN_DIR", root_.c_str());
    verta_test::SanitisedShapes shard0("Shard/Kills.Copy.0"), shard1("Shard/Kills.Copy.0"), loop1("Shard/Kills.Copy.1");
    EXPECT_TRUE(shard0.first(shape));
    EXPECT_FALSE(shard0.first(shape));
    EXPECT_FALSE(shard1.first(shape)) << "another shard of the test met it first";
    EXPECT_TRUE(shard1.first(other)) << "a shape that is the start of another is another";
    EXPECT_FALSE(shard0.first(other));
    EXPECT_TRUE(loop1.first(shape)) << "another loop of kills starts afresh";
    EXPECT_EQ(shard1.met(), 2u);
  }
  const verta_test::ScopedEnv no_run("VERTA_TEST_RUN_DIR", nullptr);
  verta_test::SanitisedShapes alone0("Shard/Kills.Copy.0"), alone1("Shard/Kills.Copy.0");
  EXPECT_TRUE(alone0.first(shape));
  EXPECT_TRUE(alone1.first(shape)) << "no run's folder: every instance hands its shapes over itself";
  EXPECT_FALSE(alone1.first(shape));
}

}  // namespace

