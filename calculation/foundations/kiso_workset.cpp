// Foundation work set: the one instance and its release.
#include "calculation/foundations/kiso_workset.h"

FoundationWorkSet zcmft;

void zcmft_reset() { zcmft = FoundationWorkSet{}; }
