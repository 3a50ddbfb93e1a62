// The release's version text: the window titles of the input, recognition and calculation
// programs show it, and the input program stores it as the data version of a model.
#pragma once

inline constexpr char kFwVersion[] = "1.60";
