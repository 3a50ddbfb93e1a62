// SIDLO: the version-up program, started by the user from a release.
#include "versionup/inf_list.h"
#include "versionup/upd_main.h"

int main() {
  inf_list_init();
  int r = upd_win_main();
  inf_list_free();
  return r;
}
