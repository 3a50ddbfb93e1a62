// Until the legend pages are built no legend is printed.
#include "output/diagrams/leg_pages.h"

void leg_print_for_item(int) {}
void leg_print_section(int) {}
void leg_frame_diagram(int) {}
