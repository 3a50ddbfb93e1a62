// Metafiles as display lists.
#include "common/platform/metafile.h"

namespace plat {

// Records moves, lines and text as a list of operations while the metafile is open, and replays
// them in order on a device context once close_metafile has ended the recording.
void Metafile::move_to(int x, int y) {
  if (closed_) return;
  ops_.push_back({MetaOp::Kind::move_to, x, y, {}});
  pos_ = {x, y};
}

void Metafile::line_to(int x, int y) {
  if (closed_) return;
  ops_.push_back({MetaOp::Kind::line_to, x, y, {}});
  pos_ = {x, y};
}

void Metafile::text_out(int x, int y, std::string_view sjis) {
  if (closed_) return;
  // Copies the text, since the view's buffer may be gone by playback, and leaves pos_ alone.
  ops_.push_back({MetaOp::Kind::text, x, y, std::string(sjis)});
}

Metafile* create_metafile() { return new Metafile(); }

Metafile* close_metafile(Metafile* mf) {
  if (mf != nullptr) mf->closed_ = true;
  return mf;
}

bool play_metafile(Dc& dc, const Metafile* mf) {
  // Checked before any drawing, so a refused call leaves dc untouched.
  if (mf == nullptr || !mf->closed()) return false;
  for (const MetaOp& op : mf->ops()) {
    switch (op.kind) {
      case MetaOp::Kind::move_to:
        dc.move_to(op.x, op.y);
        break;
      case MetaOp::Kind::line_to:
        dc.line_to(op.x, op.y);
        break;
      case MetaOp::Kind::text:
        dc.text_out(op.x, op.y, op.text);
        break;
    }
  }
  return true;
}

void delete_metafile(Metafile* mf) { delete mf; }

}  // namespace plat
