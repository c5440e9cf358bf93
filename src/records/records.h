// The ranking, the story placement, the score file and the ranking entry.
#pragma once

#include <cstdint>

struct RankEntry {
    uint32_t score; // tens of points; the file keeps the same 32 bits
    int name[3];    // code-page-932 single bytes: 65..90, 165; 204 190 178 marks tampering
    int paramCode;
};

extern RankEntry ranking[10];
extern int storyResult;

// Best story placements, strictly ascending and all above the no-file range 10000..15000.
enum StoryPlacement {
    StoryLostRound1 = 16101,
    StoryLostRound2 = 16202,
    StoryLostSemiFinal = 16303,
    StoryLostFinal = 16404,
    StoryLostLastMatch = 16505,
    StoryWonBronze = 17106,
    StoryWonSilver = 17207,
    StoryWonGold = 17308,
    StoryWonPlatinum = 17409,
};

// Scrambling of "score.zts". Keys up to 97 keep every stored letter number below 50000
// and the stored story result below 2^31 / 3.
constexpr int ScoreKeyMin = 3;
constexpr int ScoreKeyMax = 97;
constexpr int ScoreKeyOffset = 17;
constexpr int ScoreLetterAddend = 7;
constexpr int ScoreCheckModulus = 9973;
constexpr int TamperMark[3] = {204, 190, 178}; // ﾌｾｲ

void ReadScoreFile();
void WriteScoreFile();

// Ranking entry and the ranking screen.
extern int newRank; // 1..10, 11 = nothing inserted
extern int namePos; // 1..3 letter being edited, 4 = no entry pending
extern int nameInputWait;
extern unsigned int nameColour[3];
extern int lastRank; // 11 = none yet in this run

void InsertRanking();
void StepNameEntry();
void DrawRankingTable();
