// The title menu.
#pragma once

void ResetTitleCursor(); // onto the first entry

// The title's pass: the menu is drawn, its keys are read, then the story's confirmation box.
void DrawTitle();
void UpdateTitle();
void DrawTitleStoryBox();
