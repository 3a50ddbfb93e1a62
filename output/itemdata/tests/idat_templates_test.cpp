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
