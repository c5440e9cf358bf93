// SPDX-License-Identifier: MIT
#include "setup/adviser_english.h"

// DrawAdviserLines picks the row from the cursor: y 180 gives (180 - 100) / 40 = 2, the Immunity
// row. Rows 1 to 5 must therefore keep the order of paramLevel. A null line is skipped, and each
// line has 470 px of font16 to fit in.
const char* const adviserLinesEnglish[AdviserRows][3] = {
    {"Starting already, Professor? All set?", "Press → whenever you're ready to begin.", nullptr},
    {"High Growth makes your stamina bounce right back.",
     "Running off to rest becomes a real tactic, Professor.",
     "◆ For reference: 6 (min) → 16 → 26 (max)"},
    {"With low Immunity, every bite you take is a struggle.",
     "If you want big combos, Professor, it's a must.",
     "◆ For reference: 0.8 (min) → 1.0 → 1.2 (max)"},
    {"Stamina sets how much you can hold and start with.",
     "It matters for combos and F.A. alike, Professor.",
     "◆ For reference: 16 (min) → 20 → 24 (max)"},
    {"Fluidity is super important for the F.A.", "The higher it is, the better you eat, Professor.",
     "◆ For reference: 1.0 (min) → 1.5 → 2.0 (max)"},
    {"Speed decides how fast you move and react.", "It's closely tied to combos and F.A. too.",
     "◆ For reference: 2 (min) → 3 → 4 (max)"},
};
