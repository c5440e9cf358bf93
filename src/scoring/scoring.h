// The two end screens and the final tally.
#pragma once

void DrawFinalTally();
