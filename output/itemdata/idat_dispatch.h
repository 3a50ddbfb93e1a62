// Item data dispatcher: fills the value arrays of one text item's template fields from the
// project database, through the builder of the item's family.
#pragma once

// Builds the values of the item of code in row. 1 when built here, 0 when a family builder
// ran without failing, -1 on failure (unknown code, failed read, failed builder).
int idat_dispatch(int code, int row);
