// Form host: the message box and the Windows directory.
#include <cstring>
#include <string>

#include "common/platform/files.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"
#include "pilemaster/host/xs_host.h"

// Shows an OK box, null text as empty, and hands callers the Windows directory.
int xs_message_box(const char* text) {
  plat::message_box(0, text ? text : "", "確認", plat::mb::ok);
  return 1;
}

int xs_windows_dir(char* buf) {
  // One byte stays free for the terminating NUL, so buf must hold kXsWindowsDirBuffer bytes.
  const std::string dir = plat::sjis_cut(plat::windows_dir(), kXsWindowsDirBuffer - 1);
  std::memcpy(buf, dir.c_str(), dir.size() + 1);
  return 0;
}
