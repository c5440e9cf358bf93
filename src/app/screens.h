// The screens the main loop runs.
#pragma once

void UpdateTitle();
void UpdateSetup();
void UpdatePlay();
void UpdateDryUp();
void UpdateNiceGame();
void UpdateRanking();
void UpdateResearch();
void UpdateStory();
