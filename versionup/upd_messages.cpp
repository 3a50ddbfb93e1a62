// Version-up messages: the string table and upd_message.
#include "versionup/upd_messages.h"

#include <cstdarg>

#include "common/platform/msgbox.h"
#include "common/platform/text.h"

namespace {

// Finds a numbered text in a fixed table, fills in its arguments and shows it in a message box.
// upd_message takes its template from upd_string, so both work from the same table and the same
// default length limit. The pointers refer to string literals, which live as long as the program.
struct UpdString {
  int number;
  const char* text;
};

// The numbers have gaps, so an entry is found by search, not by index. 1003, 1010 and 1033 contain
// %s: a call of upd_message with one of them must pass a C string.
constexpr UpdString kStrings[] = {
    {1002, "メモリが足りません．他のアプリケーションをクローズしてから実行してください．"},
    {1003, "ファイル %s が見つかりません．フロッピーディスクを調べてください．"},
    {1005, "バージョンアップに失敗しました。\n[1005]"},
    {1009, "バージョンアップが正常に完了しませんでした．中止しますか?"},
    {1010, "%s は使用中です．"},
    {1011, "バージョンアップに失敗しました。\n[1011]"},
    {1012, "コピー先のドライブに必要な空きスペースがありません．"},
    {1013, "アクセス違反が発生しました．"},
    {1014, "共有違反が発生しました．"},
    {1015, "コピー先のドライブに新しいファイルを作成することができません．"},
    {1016, "既存のファイルまたはテンポラリファイルを削除できません．"},
    {1017, "テンポラリファイルのファイル名を変更できません．"},
    {1018, "ファイルをインストールするのに必要なメモリが確保できません．"},
    {1020, "既存のファイルを読み込めません．"},
    {1021, "既存のファイルが書き込み禁止になっています．"},
    {1022, "既存のファイルとインストールするファイルが一致しません．"},
    {1023, "インストールするファイルより既存のファイルの方が新しいファイルです．"},
    {1024, "既存のファイルとインストールするファイルの言語が違います．"},
    {1025, "既存のファイルとインストールするファイルのコードページが違います．"},
    {1026, "既存のファイルとインストールするファイルのタイプが違います．"},
    {1028, "バージョンアップが完了しました。"},
    {1029, "ヴァージョンアップに必要なファイルがありません。"},
    {1030, "ウインドウズのディレクトリがみつかりません。"},
    {1032, "既存のヴェルタの方が新しいバージョンです。"},
    {1033, "インストールリストに使用できないフォルダ名またはファイル名があります．\n%s"},
};

}  // namespace

std::string upd_string(int number, size_t max) {
  for (const UpdString& s : kStrings)
    if (s.number == number) return plat::sjis_cut(s.text, max);
  return "";
}

int upd_message(plat::Hwnd owner, int number, uint32_t style, ...) {
  // The limit cuts only the template; arguments are filled in afterwards and don't count towards
  // it.
  std::string format = upd_string(number);
  va_list ap;
  va_start(ap, style);
  std::string text = plat::vsformat(format.c_str(), ap);  // no fixed buffer: a long path stays whole
  va_end(ap);
  return plat::message_box(owner, text, kUpdCaption, style);
}
