// Node groups of the axial-force step. The sub-models are not part of the program yet: the
// girder ends they would take stay for the later passes of the step.
#include "calculation/seismic/axl_groups.h"

int axl_second_pass(int16_t, int) { return 0; }
int axl_node_groups(int16_t, int) { return 0; }
