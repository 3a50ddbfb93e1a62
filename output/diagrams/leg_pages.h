// Legend pages printed ahead of some text items.
#pragma once

// Prints the legend pages that go before the item of code (beam and wall section checks,
// basement items); nothing for other codes.
void leg_print_for_item(int code);

// Prints the section legend before the items 67, 169, 603 and 606; nothing for other codes.
void leg_print_section(int code);

// Prints the legend page of the frame diagram of item row (a schematic frame with the names of
// its values) before its drawings; nothing for the other rows.
void leg_frame_diagram(int row);
