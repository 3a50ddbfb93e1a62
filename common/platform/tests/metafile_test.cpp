// Metafiles: what they record, and that playing one draws what drawing straight onto the
// context would, with the context's own pen, font, colours and origin.
#include "common/platform/metafile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::MetaOp;

struct MetaDeleter {
  void operator()(plat::Metafile* mf) const { plat::delete_metafile(mf); }
};
using MetaPtr = std::unique_ptr<plat::Metafile, MetaDeleter>;

// The same drawing, once into a metafile, once onto a context.
template <typename Target>
void draw_sample(Target& t) {
  t.move_to(2, 3);
  t.line_to(40, 3);
  t.line_to(40, 20);
  t.text_out(4, 6, "壁A");
}

TEST(Metafile, RecordsOperationsInOrderUntilClosed) {
  MetaPtr mf(plat::create_metafile());
  draw_sample(*mf);
  EXPECT_EQ(mf->position(), (plat::Point{40, 20}));
  ASSERT_EQ(plat::close_metafile(mf.get()), mf.get());
  mf->line_to(0, 0);  // no longer recording
  mf->text_out(0, 0, "x");
  std::vector<MetaOp> want = {{MetaOp::Kind::move_to, 2, 3, ""},
                              {MetaOp::Kind::line_to, 40, 3, ""},
                              {MetaOp::Kind::line_to, 40, 20, ""},
                              {MetaOp::Kind::text, 4, 6, "壁A"}};
  EXPECT_EQ(mf->ops(), want);
}

TEST(Metafile, PlaysWithTheContextsStateAndOrigin) {
  MetaPtr mf(plat::create_metafile());
  draw_sample(*mf);
  plat::close_metafile(mf.get());

  plat::Surface played(80, 60, 0xFFFFFF), direct(80, 60, 0xFFFFFF);
  plat::Dc a(played), b(direct);
  for (plat::Dc* dc : {&a, &b}) {
    dc->select_pen(plat::Pen::solid(0xFF0000, 2));
    dc->set_text_colour(0x0000FF);
    dc->set_viewport_origin({7, 5});
  }
  ASSERT_TRUE(plat::play_metafile(a, mf.get()));
  draw_sample(b);
  EXPECT_EQ(played.pixels, direct.pixels);
  EXPECT_EQ(played.get(7 + 10, 5 + 3), 0xFF0000u);  // the rule, shifted by the origin
  EXPECT_EQ(played.get(10, 3), 0xFFFFFFu);
}

TEST(Metafile, OpenOrMissingMetafilesDoNotPlay) {
  plat::Surface s(10, 10, 0xFFFFFF);
  plat::Dc dc(s);
  MetaPtr open(plat::create_metafile());
  open->move_to(0, 0);
  open->line_to(9, 9);
  EXPECT_FALSE(plat::play_metafile(dc, open.get()));
  EXPECT_FALSE(plat::play_metafile(dc, nullptr));
  EXPECT_EQ(plat::close_metafile(nullptr), nullptr);
  plat::delete_metafile(nullptr);
  for (uint32_t p : s.pixels) EXPECT_EQ(p, 0xFFFFFFu);
}

}  // namespace
