// Stand-ins until the template reader and the error overview are built: the template folder
// is taken as set and no error list is written.
#include "output/report/ws_template.h"
#include "output/shell/outp_errors.h"

int ws_set_template_dir() { return 1; }

int outp_build_error_list(int) { return 11; }
