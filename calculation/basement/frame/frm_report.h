// Frame analysis report: the engine's own listing of a model (the input arrays) and of its
// analysis (the result arrays), line by line on the progress line, with Japanese (language
// 0) or English headings. Nothing in the programs asks for it; it is there to check a model.
#pragma once

// The data dump and then the results listing, in Japanese.
void frm_report();
// The data dump of the input arrays, sections 0 to 11. 0.
int frm_report_data(int language);
// The results listing, sections 0 to 8: -2 without a control record, -3 without FK5FOA,
// else 0.
int frm_report_results(int language);
