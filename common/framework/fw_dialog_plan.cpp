// Dialogs of the plan's drawing: the member drawing settings (111), the member colours (112)
// and the two placement-number palettes (129 and 130) beside the plan.
#include <cstdio>
#include <string>

#include "common/framework/fw_dialog_items.h"
#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_hooks.h"

namespace {

// ---- 111 ----
constexpr int kFirstBox = 1016;
constexpr int kDrawBits = 9;      // bits 0 to 8 have a check box
// Passed through rather than cleared: no check box toggles this bit, but the mask taken at the
// start of fw_draw_settings_dialog still lets it in.
constexpr uint32_t kKeptBit = 9;  // kept as it was by OK
const char* const kDrawTexts[kDrawBits] = {"通り階高線", "壁",       "開口",     "大梁",    "床",
                                           "小梁",       "片持ち梁", "片持ち床", "特殊荷重"};

// The boxes stand 15 units apart from y = 20, so the last one ends at 20 + 15 * 8 + 10 = 150, just
// above the OK button at 157. A further bit needs the buttons moved down and cy raised.
plat::DialogTemplate draw_settings_template() {
  plat::DialogTemplate t;
  t.caption = "描画設定";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 74;
  t.cy = 195;
  t.items.push_back(fw_dlg::label("●描画設定", 6, 5, 62));
  for (int i = 0; i < kDrawBits; ++i) t.items.push_back(fw_dlg::check(kFirstBox + i, kDrawTexts[i], 10, 20 + 15 * i, 60));
  t.items.push_back(fw_dlg::button(fw_dlg::ok, "OK", 12, 157, 50, 14, true));
  t.items.push_back(fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 12, 175));
  return t;
}

// ---- 112 ----
constexpr int kItemButton = 3000;
// Palette ids count up from here and item ids from kItemButton. The dialog tells them apart by
// range alone, so the two ranges must not meet.
constexpr int kColourButton = 2000;
constexpr int kPicture = 115;
constexpr int kColumns = 8;
// Whole rows only: a palette size that is no multiple of kColumns would leave its last colours
// without a place in the picture.
constexpr int kRows = kFwPaletteSize / kColumns;
// The palette picture and its cells, in dialog units.
constexpr int kPicX = 80, kPicY = 16, kCellW = 16, kCellH = 23;
// Smaller than a cell, so that the colour stays visible around the button.
constexpr int kColourBoxSide = 9;
const char* const kItemTexts[kFwMemberColours] = {"壁",         "梁",         "開口",       "小梁",      "床",
                                                  "片持ち梁１", "片持ち梁２", "片持ち床１", "片持ち床２", "特殊荷重０",
                                                  "特殊荷重１", "特殊荷重２", "特殊荷重３", "背景色"};

// A plain radio button, not an automatic one: it does not change its own mark, so choose_item and
// choose_colour must both clear the old mark and set the new one.
plat::DialogItem radio(int id, const char* text, int x, int y, int cx, int cy) {
  return {id, plat::ctl::button_class, plat::bs::radio, text, x, y, cx, cy};
}

plat::DialogTemplate colour_template() {
  plat::DialogTemplate t;
  t.caption = "色選択";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 218;
  t.cy = 189;
  for (int k = 0; k < kFwMemberColours; ++k) t.items.push_back(radio(kItemButton + k, kItemTexts[k], 6, 8 + 11 * k, 62, 10));
  t.items.push_back(fw_dlg::group("選択", kPicX - 6, 4, kColumns * kCellW + 12, kRows * kCellH + 18));
  t.items.push_back({kPicture, plat::ctl::static_class, plat::ss::bitmap, "", kPicX, kPicY, kColumns * kCellW, kRows * kCellH});
  // One button in the corner of each cell, row by row. Button 10 is in column 2 of row 1, at x =
  // 80 + 32 + 1 = 113 and y = 16 + 23 + 1 = 40.
  for (int n = 0; n < kFwPaletteSize; ++n)
    t.items.push_back(radio(kColourButton + n, "", kPicX + kCellW * (n % kColumns) + 1, kPicY + kCellH * (n / kColumns) + 1,
                            kColourBoxSide, kColourBoxSide));
  t.items.push_back(fw_dlg::button(fw_dlg::ok, "OK", 44, 168, 50, 14, true));
  t.items.push_back(fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 124, 168));
  return t;
}

// The palette picture: each colour fills its cell, with a line of the dialog's face between cells.
plat::Bitmap palette_picture(plat::Hwnd dlg) {
  // Dialog units become pixels only through the dialog's own font, so the picture cannot be made
  // before the dialog exists.
  const plat::Rect px = plat::map_dialog_rect(dlg, {0, 0, kColumns * kCellW, kRows * kCellH});
  plat::Bitmap b(px.width(), px.height());
  plat::Surface* s = b.surface();
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      // Scaling by the real size spreads the cells evenly even when the pixels do not divide by 8.
      // At a width of 256, x = 100 gives 800 / 256 = column 3.
      const int c = x * kColumns / s->width, r = y * kRows / s->height;
      // The remainder is below the number of columns just once per cell, at its first pixel: for a
      // width of 256 at x = 0, 32, 64 and so on. Rows work alike.
      const bool edge = (x * kColumns) % s->width < kColumns || (y * kRows) % s->height < kRows;
      s->set(x, y, edge ? plat::rgb(192, 192, 192) : fw_palette_rgb(r * kColumns + c));
    }
  return b;
}

// Working copy of the colours, so that cancel can drop the changes. item is the index whose colour
// is marked in the palette.
struct ColourWork {
  int16_t colours[kFwMemberColours];
  int item = 0;
};

void mark(plat::Hwnd dlg, int id, bool on) { plat::check_item(dlg, id, on); }

// The colour button of a colour number: the palette entry it stands for.
int colour_button(int16_t c) {
  // The remainder of a negative number is negative in C++, so it is lifted back into the palette:
  // with 16 entries, -1 would give 15. Only the marked button depends on this; the stored number
  // stays as it is.
  const int n = c % kFwPaletteSize;
  return kColourButton + (n < 0 ? n + kFwPaletteSize : n);
}

// The old marks are cleared while w.item still names the old item. Setting the new ones last keeps
// them on when the same item is clicked again or both items have the same colour.
void choose_item(plat::Hwnd dlg, ColourWork& w, int k) {
  mark(dlg, kItemButton + w.item, false);
  mark(dlg, colour_button(w.colours[w.item]), false);
  w.item = k;
  mark(dlg, kItemButton + k, true);
  char line[16];
  std::snprintf(line, sizeof line, "BN(%d)\n", k);
  fw_trace(line);
  mark(dlg, colour_button(w.colours[k]), true);
}

// Clears before it sets, so a click on the colour already chosen leaves its button marked.
void choose_colour(plat::Hwnd dlg, ColourWork& w, int c) {
  mark(dlg, colour_button(w.colours[w.item]), false);
  w.colours[w.item] = static_cast<int16_t>(c);
  mark(dlg, kColourButton + c, true);
}

// ---- 129 and 130 ----
constexpr int kFirstRadio = 1116;

// One set of pointers for both palettes, read again at every click, so a replacement also reaches
// a palette that is already open.
FwPlacementFields& placement_fields() {
  static FwPlacementFields f;
  return f;
}

// A null pointer means that field is not wanted. The targets must stay valid while a palette can
// still be clicked.
void set_placement(uint32_t member_bit, int16_t word) {
  const FwPlacementFields& f = placement_fields();
  if (f.member_bit) *f.member_bit = member_bit;
  if (f.value_word) *f.value_word = word;
  if (f.value_word2) *f.value_word2 = word;
}

// Only radio buttons may be added here: open_palette takes the number of items as the number of
// buttons, and their ids run on from kFirstRadio.
plat::DialogTemplate palette_template(int cy, std::initializer_list<const char*> texts) {
  plat::DialogTemplate t;
  t.caption = "配置ﾃﾞｰﾀ番号";
  t.style = plat::dialog_style | plat::style::visible;
  t.x = 4;
  t.y = 4;
  t.cx = 51;
  t.cy = cy;
  int i = 0;
  for (const char* text : texts) {
    // The group style on the first button alone makes all of them one group, in which marking one
    // clears the others.
    t.items.push_back({kFirstRadio + i, plat::ctl::button_class,
                       plat::bs::auto_radio | plat::style::tab_stop | (i == 0 ? plat::style::group : 0u), text, 6,
                       6 + 12 * i, 42, 10});
    ++i;
  }
  return t;
}

// Opens a palette beside the slot's window with its first button marked; choose(n) runs for
// a click on button n.
void open_palette(int16_t slot, const plat::DialogTemplate& t, void (*choose)(int n)) {
  plat::Hwnd owner = fw_hwnd(slot);
  const int count = static_cast<int>(t.items.size());
  // Captured by value because the dialog is modeless and goes on calling this after open_palette
  // has returned.
  auto proc = [choose, count](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    if (kind == plat::dm::init) {
      // Marks the button without calling choose: the placement fields keep their values until the
      // user clicks.
      plat::check_radio(dlg, kFirstRadio, kFirstRadio + count - 1, kFirstRadio);
      return 1;
    }
    if (kind != plat::msg::command) return 0;
    const int n = fw_dlg::command_id(wp) - kFirstRadio;
    // Keeps out other commands: the cancel id 2, for example, gives n = 2 - 1116, which is
    // negative. The upper part of wp holds the notification code.
    if (n < 0 || n >= count || (wp >> 16) != plat::bn::clicked) return 0;
    choose(n);
    return 1;
  };
  plat::create_dialog(t, owner, proc);
  if (owner) plat::set_focus(owner);
}

}  // namespace

int16_t fw_draw_settings_dialog(uint32_t* mask) {
  // Keeps bits 0 to 9, so OK writes the higher bits back as 0: 0xE05 becomes 0x205.
  uint32_t flags = *mask & ((1u << (kKeptBit + 1)) - 1);
  auto proc = [&flags, mask](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    switch (kind) {
      case plat::dm::init:
        for (int i = 0; i < kDrawBits; ++i) plat::check_item(dlg, kFirstBox + i, (flags >> i) & 1);
        // The focus is placed here, so 0 is returned; by the Windows convention 1 would let the
        // system choose the control.
        plat::focus_item(dlg, fw_dlg::ok);
        return 0;
      case plat::msg::command: {
        const int id = fw_dlg::command_id(wp);
        if (id >= kFirstBox && id < kFirstBox + kDrawBits) {
          // The automatic box flips itself, and this flips its bit along with it. The two agree
          // only because init set the boxes from flags.
          flags ^= 1u << (id - kFirstBox);
          return 1;
        }
        if (id == fw_dlg::ok) {
          *mask = flags;
          plat::end_dialog(dlg, fw_dlg::ok);
          return 1;
        }
        if (id == fw_dlg::cancel) {
          plat::end_dialog(dlg, fw_dlg::cancel);
          return 1;
        }
        return 0;
      }
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(draw_settings_template(), kFwMainSlot, proc);
  // Runs after cancel too, then with the mask unchanged.
  hook_mask_chosen(*mask);
  return 0;
}

int16_t fw_colour_dialog(int16_t colours[kFwMemberColours]) {
  ColourWork w;
  for (int k = 0; k < kFwMemberColours; ++k) w.colours[k] = colours[k];
  // Must outlive the dialog, since the picture control is handed its address; hence declared
  // outside the procedure.
  plat::Bitmap picture;
  auto proc = [&](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    switch (kind) {
      case plat::dm::init:
        picture = palette_picture(dlg);
        plat::send_item_message(dlg, kPicture, plat::stm::set_image, 0, reinterpret_cast<plat::LParam>(&picture));
        // Matches the initial w.item of 0, which choose_item relies on to find the marks it has to
        // clear.
        mark(dlg, kItemButton, true);
        mark(dlg, colour_button(w.colours[0]), true);
        return 1;
      case plat::msg::command: {
        const int id = fw_dlg::command_id(wp);
        if (id >= kItemButton && id < kItemButton + kFwMemberColours) {
          choose_item(dlg, w, id - kItemButton);
        } else if (id >= kColourButton && id < kColourButton + kFwPaletteSize) {
          choose_colour(dlg, w, id - kColourButton);
        } else if (id == fw_dlg::ok) {
          for (int k = 0; k < kFwMemberColours; ++k) colours[k] = w.colours[k];
          plat::end_dialog(dlg, fw_dlg::ok);
        } else if (id == fw_dlg::cancel) {
          plat::end_dialog(dlg, fw_dlg::cancel);
        } else {
          return 0;
        }
        return 1;
      }
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(colour_template(), kFwMainSlot, proc);
  // Called after cancel as well; the mask passed on is whatever hook_colours_chosen returns.
  hook_mask_chosen(hook_colours_chosen());
  return 0;
}

void fw_set_placement_fields(const FwPlacementFields& fields) { placement_fields() = fields; }

// Returns as soon as the palette is open; the choices arrive later through the clicks.
int16_t fw_placement_dialog(int16_t slot) {
  open_palette(slot, palette_template(59, {"ﾃﾞｰﾀ 1", "ﾃﾞｰﾀ 2", "ﾃﾞｰﾀ 3", "ﾃﾞｰﾀ 4"}), [](int n) {
    // The hook runs before the fields change. For the third button n = 2: the hook gets 5, the
    // member bit becomes 64 and the value 5.
    hook_list_choice(n + 3);
    set_placement(16u << n, static_cast<int16_t>(n + 3));
  });
  return 0;
}

// The bits are 16 and 32 as in the other palette, but the values are 0 and 1 and no list hook is
// called.
int16_t fw_attribute_dialog(int16_t slot) {
  open_palette(slot, palette_template(37, {"属性1", "属性2"}),
               [](int n) { set_placement(16u << n, static_cast<int16_t>(n)); });
  return 0;
}
