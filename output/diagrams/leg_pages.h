// Legend pages printed ahead of some text items.
#pragma once

// Prints the legend pages that go before the item of code (beam and wall section checks,
// basement items); nothing for other codes.
void leg_print_for_item(int code);

// Prints the section legend before the items 67, 169, 603 and 606; nothing for other codes.
void leg_print_section(int code);
