// Report templates: the template folder and the reader of the ".WS" files that fills a text
// item's work area.
#pragma once

// Reads line 1 of the configuration file in the Windows directory (the installation path)
// and sets the template folder "<path>\wsdir". 1, or 0 when the file cannot be opened.
int ws_set_template_dir();
