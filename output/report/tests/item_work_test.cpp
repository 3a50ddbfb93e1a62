// Report item work areas: the block and the drawing settings of a drawing row.
#include "output/report/item_work.h"

#include <gtest/gtest.h>

TEST(ItemWork, BlockRowsAreZeroFilledAndBounded) {
  ASSERT_TRUE(itw_alloc_block());
  // Valid rows run from 0 to kItemRows - 1; an index just outside either end gives null.
  EXPECT_EQ(itw_row(-1), nullptr);
  EXPECT_EQ(itw_row(kItemRows), nullptr);
  ItemWork* last = itw_row(kItemRows - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->field_count, 0);
  EXPECT_EQ(last->fields, nullptr);
  itw_reset();
  // Row 0 is in range, so null here comes from the reset block, not the bounds.
  EXPECT_EQ(itw_row(0), nullptr);
}

TEST(ItemWork, DrawingSettingsShareTheTemplateWords) {
  ItemWork w{};
  itw_draw_code(w) = -409;
  itw_draw_direction(w) = 1;
  itw_draw_scale(w) = 200;
  itw_draw_xline(w) = 3;
  itw_draw_yline(w) = 5;
  itw_draw_floor(w) = 1;
  itw_draw_size(w) = 10;
  // The accessors return references into the template's own words, so a drawing row's field_count
  // can be negative and is then no count of fields.
  EXPECT_EQ(w.field_count, -409);
  EXPECT_EQ(w.row_count, 1);
  EXPECT_EQ(w.layout_number, 200);
  EXPECT_EQ(w.column_rules[0], 3);
  EXPECT_EQ(w.column_rules[1], 5);
  EXPECT_EQ(w.column_rules[2], 1);
  EXPECT_EQ(w.column_rules[3], 10);
}
