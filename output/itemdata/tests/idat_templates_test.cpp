// The installation's templates of the input listing and the sheets against their builders:
// every item loads on a sample project, and its builder writes nothing the template does not
// declare.
#include <gtest/gtest.h>

#include "output/itemdata/tests/idat_fixture.h"
#include "output/shell/outp_select.h"

namespace {

using idat_test::IdatTest;

TEST_F(IdatTest, EveryTemplateTakesEveryWriteOfItsBuilder) {
  write_sample_project();
  const int rows[] = {0,  1,  2,  3,  4,  5,  10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                      29, 30, 31, 32, 33, 34, 35, 38, 39, 57, 71, 126, 129};
  for (int edition : {0, 1}) {
    outp_select_state().edition = edition;
    for (int row : rows) {
      idat_reset();
      EXPECT_EQ(build(row), 1) << "row " << row;
      EXPECT_GT(lines(row), 0) << "row " << row;
      for (const IdatDrop& d : idat_state().dropped)
        ADD_FAILURE() << "row " << row << ": field " << d.field << " line " << d.line << " type " << d.type;
    }
  }
}

}  // namespace

namespace {

TEST_F(IdatTest, EveryTemplateOfTheListsAndResultsTakesEveryWrite) {
  write_sample_project();
  write_sample_lists_and_results();
  struct Item {
    int row, lines;  // lines 0: the count of the item's table
  };
  const Item items[] = {{13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0}, {36, 0}, {37, 0},
                        {40, 1}, {41, 4}, {53, 0}, {55, 0}, {69, 0}, {77, 0}, {79, 0}, {81, 0}, {82, 0},
                        {83, 0}, {84, 0}, {143, 4}};
  for (const Item& it : items) {
    idat_reset();
    const int result = it.lines > 0 ? build(it.row, it.lines) : build(it.row);
    EXPECT_GE(result, 0) << "row " << it.row;
    EXPECT_GT(lines(it.row), 0) << "row " << it.row;
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << it.row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }
  outp_grid_reset();
}

}  // namespace
