// Message boxes: a modal dialog laid out for its text (an icon, the lines, a row of
// buttons), with the button sets, icons and modality of the flags; the warning sound and
// the window flash, recorded for tests.
#include "common/platform/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/platform/controls_internal.h"
#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/files.h"
#include "common/platform/headless.h"
#include "common/platform/instance.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/platform/text.h"

namespace plat {

namespace ui {
Hwnd modal_prepare(Hwnd owner);
int run_modal(Hwnd dlg, Hwnd owner, bool disable_all, Hwnd before_focus);
Hwnd make_modal(const DialogTemplate& t, Hwnd owner, DialogProc proc, LParam param);
}  // namespace ui

namespace {

constexpr int kTextId = 0xFFFF;  // the static with the text
constexpr int kIconId = 0xFFFE;
constexpr int kMsgboxMargin = 12;
constexpr int kButtonW = 80;
constexpr int kButtonH = 24;
constexpr int kButtonGap = 8;
constexpr uint32_t kUnansweredTimer = 0xFFF0;  // looks whether a stop box can still be answered
constexpr int kUnansweredCheckMs = 200;
constexpr int kUnansweredExitCode = 1;

struct ButtonDef {
  int id;
  const char* label;
};

struct BoxInfo {
  std::string text;
  uint32_t flags = 0;
};

struct SignalState {
  UiSignals signals;
  std::map<Hwnd, BoxInfo> boxes;  // the message boxes that are open
};

SignalState& msgbox_state() {
  static SignalState s;
  return s;
}

std::vector<ButtonDef> buttons_for(uint32_t flags) {
  switch (flags & mb::button_mask) {
    case mb::ok_cancel: return {{id::ok, "OK"}, {id::cancel, "キャンセル"}};
    case mb::abort_retry_ignore: return {{id::abort, "中止(&A)"}, {id::retry, "再試行(&R)"}, {id::ignore, "無視(&I)"}};
    case mb::yes_no_cancel: return {{id::yes, "はい(&Y)"}, {id::no, "いいえ(&N)"}, {id::cancel, "キャンセル"}};
    case mb::yes_no: return {{id::yes, "はい(&Y)"}, {id::no, "いいえ(&N)"}};
    case mb::retry_cancel: return {{id::retry, "再試行(&R)"}, {id::cancel, "キャンセル"}};
    default: return {{id::ok, "OK"}};
  }
}

const char* icon_for(uint32_t flags) {
  switch (flags & mb::icon_mask) {
    case mb::icon_stop: return "stop";
    case mb::icon_question: return "question";
    case mb::icon_exclamation: return "exclamation";
    case mb::icon_info: return "info";
    default: return nullptr;
  }
}

// The close box exists where the box has an answer for it: Cancel, or OK alone.
bool closable(uint32_t flags) {
  uint32_t b = flags & mb::button_mask;
  return b != mb::yes_no && b != mb::abort_retry_ignore;
}

// Lays the box out for its text, centred over the owner (or the screen).
void layout(Hwnd box, Hwnd owner, const std::string& text, uint32_t flags) {
  Font f = dialog_window_font(box);
  const char* icon = icon_for(flags);
  int text_left = kMsgboxMargin + (icon ? ctlx::icon_size + kMsgboxMargin : 0);
  int max_text = std::max(200, screen_width() * 3 / 4 - text_left - kMsgboxMargin);
  std::vector<std::string> lines = ctlx::wrap_lines(f, text, max_text);
  int tw = 0;
  for (const std::string& l : lines) tw = std::max(tw, f.text_width(l));
  int th = static_cast<int>(lines.size()) * f.metrics().height;
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];

  std::vector<ButtonDef> defs = buttons_for(flags);
  int bw = kButtonW;
  for (const ButtonDef& b : defs) bw = std::max(bw, f.text_width(ctlx::strip_prefix(b.label)) + 20);
  int row = static_cast<int>(defs.size()) * bw + (static_cast<int>(defs.size()) - 1) * kButtonGap;

  int body_h = std::max(icon ? ctlx::icon_size : 0, th);
  int cw = std::max(text_left + tw + kMsgboxMargin, row + 2 * kMsgboxMargin);
  int ch = kMsgboxMargin + body_h + kMsgboxMargin + kButtonH + kMsgboxMargin;
  int ty = kMsgboxMargin + (body_h - th) / 2;
  if (icon)
    add_dialog_control(box, ctl::static_class, icon, ss::icon | style::visible,
                       {kMsgboxMargin, kMsgboxMargin + (body_h - ctlx::icon_size) / 2, kMsgboxMargin + ctlx::icon_size,
                        kMsgboxMargin + (body_h - ctlx::icon_size) / 2 + ctlx::icon_size},
                       kIconId);
  Hwnd t = add_dialog_control(box, ctl::static_class, joined, ss::left_no_wrap | style::visible,
                              {text_left, ty, text_left + tw + 1, ty + th}, kTextId);
  (void)t;
  int bx = (cw - row) / 2, by = kMsgboxMargin + body_h + kMsgboxMargin;
  for (size_t i = 0; i < defs.size(); ++i) {
    uint32_t st = style::visible | style::tab_stop | (i == 0 ? bs::default_push | style::group : bs::push);
    add_dialog_control(box, ctl::button_class, defs[i].label, st, {bx, by, bx + bw, by + kButtonH}, defs[i].id);
    bx += bw + kButtonGap;
  }
  Rect outer = adjust_window_rect({0, 0, cw, ch}, window_style(box));
  Rect o = is_window(owner) ? window_rect(top_level_of(owner)) : Rect{0, 0, screen_width(), screen_height()};
  int x = std::clamp(o.left + (o.width() - outer.width()) / 2, 0, std::max(0, screen_width() - outer.width()));
  int y = std::clamp(o.top + (o.height() - outer.height()) / 2, 0, std::max(0, screen_height() - outer.height()));
  move_window(box, x, y, outer.width(), outer.height(), true);
}

bool is_stop(uint32_t flags) { return (flags & mb::icon_mask) == mb::icon_stop; }

void tell(std::string_view text, std::string_view caption) {
  const std::string line = box_line(text, caption) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// A stop box, or a box whose line goes to standard error (a refusal), shown without a display,
// once its script (if any) has nothing left to give, would wait for an answer that cannot come:
// the program ends as the box's OK would end a stop box (its line is on standard error already).
bool watch_unanswered(uint32_t flags) { return (is_stop(flags) || (flags & mb::to_stderr)) && headless_mode(); }

[[noreturn]] void end_unanswered() {
  std::exit(std::max(kUnansweredExitCode, exit_code()));  // a failure raised before keeps its code
}

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ascii_word(char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }
// Ends a path in a text: a blank, a line break, a quote or a bracket.
bool path_end(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '(' || c == ')' || c == '[' || c == ']'; }

}  // namespace

std::string with_native_paths(std::string_view text) {
  std::string out;  // UTF-8
  size_t done = 0;  // the text up to here is in out
  bool after_word = false;  // the character before is an ASCII letter, digit or underscore
  for (size_t i = 0; i < text.size();) {
    const size_t len = sjis_char_len(text, i);
    const bool drive = len == 1 && !after_word && ascii_letter(text[i]) && i + 2 < text.size() && text[i + 1] == ':' &&
                       text[i + 2] == '\\';
    if (!drive) {
      after_word = len == 1 && ascii_word(text[i]);
      i += len;
      continue;
    }
    size_t end = i;  // the path runs to the first character that ends it, double bytes whole
    while (end < text.size() && !(sjis_char_len(text, end) == 1 && path_end(text[end]))) end += sjis_char_len(text, end);
    out += cp932_to_utf8(text.substr(done, end - done));
    out += " (" + map_path(text.substr(i, end - i)) + ")";
    done = end;
    after_word = false;
    i = end;
  }
  return out + cp932_to_utf8(text.substr(done));
}

std::string box_line(std::string_view text, std::string_view caption) {
  std::string line = instance_name() + ": " + cp932_to_utf8(caption) + ": ";
  bool blank = false;  // a run of line breaks becomes one blank
  for (char c : with_native_paths(text)) {
    if (c == '\n' || c == '\r') {
      blank = true;
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

int message_box(Hwnd owner, std::string_view text, std::string_view caption, uint32_t flags) {
  if (is_stop(flags) || (flags & mb::to_stderr)) tell(text, caption);
  controls_register();
  if (!is_window(owner)) owner = 0;
  DialogTemplate t;
  t.caption = std::string(caption);
  t.style = style::popup | style::caption | style::modal_frame | (closable(flags) ? style::sysmenu : 0);
  t.cx = 10;
  t.cy = 10;
  t.style |= ds::screen_pos;
  std::string body(text);
  std::vector<ButtonDef> defs = buttons_for(flags);
  auto has = [defs](int want) {
    return std::any_of(defs.begin(), defs.end(), [want](const ButtonDef& b) { return b.id == want; });
  };
  DialogProc proc = [owner, body, flags, has](Hwnd h, uint32_t kind, WParam wp, LParam) -> LResult {
    switch (kind) {
      case dm::init:
        layout(h, owner, body, flags);
        if (watch_unanswered(flags)) set_timer(h, kUnansweredTimer, kUnansweredCheckMs);
        return 1;  // the focus to the first button
      case msg::timer:
        // Timers come only when no input waits, so an exhausted feed here means no answer.
        if (wp == kUnansweredTimer && input_feed_exhausted()) end_unanswered();
        return 0;
      case msg::command: {
        int cid = static_cast<int>(wp & 0xFFFF);
        if (cid == id::cancel && !has(id::cancel)) {
          // Escape or the close box: OK alone answers it; boxes without Cancel ignore it.
          if ((flags & mb::button_mask) == mb::ok) end_dialog(h, id::ok);
          if ((flags & mb::escape_no) && has(id::no)) end_dialog(h, id::no);
          return 1;
        }
        if (has(cid)) end_dialog(h, cid);
        return 1;
      }
      case msg::close:
        if (!closable(flags)) return 1;  // no close box: a close request does nothing
        return 0;
      default:
        return 0;
    }
  };
  Hwnd before = ui::modal_prepare(owner);
  Hwnd box = ui::make_modal(t, owner, proc, 0);
  if (!box) return 0;
  msgbox_state().boxes[box] = BoxInfo{body, flags};
  bool all = (owner == 0 && (flags & (mb::task_modal | mb::system_modal)) != 0) || (flags & mb::whole_program) != 0;
  display_take_focus();  // the box is answered with the keys as well
  int r = ui::run_modal(box, owner, all, before);
  msgbox_state().boxes.erase(box);
  display_take_focus();  // and the window goes on taking them once the box has gone
  return r < 0 ? 0 : r;
}

void beep() { ++msgbox_state().signals.beeps; }

void flash_window(Hwnd hwnd, bool invert) {
  auto& s = msgbox_state().signals;
  ++s.flashes;
  s.last_flash = hwnd;
  s.last_invert = invert;
}

const UiSignals& ui_signals() { return msgbox_state().signals; }

void reset_ui_signals() {
  msgbox_state().signals = UiSignals{};
  msgbox_state().boxes.clear();
}

bool is_message_box(Hwnd h) { return is_window(h) && msgbox_state().boxes.count(h) != 0; }

std::string message_box_text(Hwnd h) {
  auto it = msgbox_state().boxes.find(h);
  return it == msgbox_state().boxes.end() ? std::string() : it->second.text;
}

}  // namespace plat
