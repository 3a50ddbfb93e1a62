// Output selection: the settings the output-selection dialog leaves for the program.
#include "output/shell/outp_select.h"

OutSelState& outp_select_state() {
  static OutSelState state;
  return state;
}
