// SPDX-License-Identifier: MIT
// The ranking screen: the ten best score-attack results, their titles and the best story
// placement. Leaving it is the one moment the records are saved.
#include "records/records.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "base/words.h"
#include "platform/platform.h"
#include "round/round_state.h"

#include <cstdint>
#include <cstring>

namespace {

struct ScoreTitle {
    uint32_t below; // first stored score that no longer earns this title
    int r, g, b;
};

// Stored scores, a tenth of the shown ones. Only the lowest title includes its bound. The
// last row is the top title, earned by every score above the others.
const ScoreTitle scoreTitles[] = {
    {450000001u, 200, 50, 180},   {600000000u, 200, 150, 180},  {750000000u, 100, 250, 180},
    {900000000u, 150, 220, 50},   {1050000000u, 240, 180, 50},  {1200000000u, 240, 240, 210},
    {1350000000u, 100, 180, 250}, {1500000000u, 100, 250, 100}, {1600000000u, 230, 250, 100},
    {1700000000u, 250, 100, 100}, {0, 150, 150, 150},
};
constexpr int TitleCount = sizeof scoreTitles / sizeof scoreTitles[0];
const Words titleWords[TitleCount] = {
    {"初心者", "Beginner"},  {"中級者", "Improver"},  {"一人前", "Pro"},
    {"凄腕", "Virtuoso"},    {"大博士", "Savant"},    {"天衣無縫", "Flawless"},
    {"前人未踏", "Pioneer"}, {"超越者", "Ascendant"}, {"空前絶後", "Unrivalled"},
    {"創造主", "Creator"},   {"森羅万象", "Cosmos"},
};

// The best story placement, by its code; the last row is for none yet.
const int placementCodes[] = {StoryLostRound1, StoryLostRound2,    StoryLostSemiFinal,
                              StoryLostFinal,  StoryLostLastMatch, StoryWonBronze,
                              StoryWonSilver,  StoryWonGold,       StoryWonPlatinum};
constexpr int PlacementCount = sizeof placementCodes / sizeof placementCodes[0];
const Words storyLabels[PlacementCount + 1] = {
    {"１回戦敗退", "Out in Round 1"},    {"２回戦敗退", "Out in Round 2"},
    {"準決勝敗退", "Out in Semifinal"},  {"決勝戦敗退", "Out in Final"},
    {"最終戦敗退", "Out in Last Match"}, {"ブロンズ優勝", "Won: Bronze"},
    {"シルバー優勝", "Won: Silver"},     {"ゴールド優勝", "Won: Gold"},
    {"プラチナ優勝", "Won: Platinum"},   {"出場経験なし", "Not entered yet"},
};

const Words tournament = {"第１回「Zentaris」大会", "1st Zentaris Tournament"};
const Words rankHeading = {"Rank", "Rank"}, scoreHeading = {"Score", "Score"};
const Words titleHeading = {"Value", "Title"};
const Words scoreColumn = {" = %10s0", " = %s"};
// The Japanese lines the scores up by the fixed face's padding; in the proportional face the
// English sets the number flush right before the name at 325, after the " = " at the left.
constexpr int ScoreColumnLeft = 90, ScoreColumnRight = 305;

void DrawScore(int y, unsigned int colour, uint32_t score) {
    const NumberText shown = ShowPoints(score);
    const char* format = Say(scoreColumn);
    const char* field = std::strstr(format, "%s");
    if (gLanguage != LanguageEnglish || !field) {
        PrintfWithFont(ScoreColumnLeft, y, colour, WordFont(font22), format, shown.text);
        return;
    }
    const int font = WordFont(font22);
    PrintfWithFont(ScoreColumnLeft, y, colour, font, "%.*s", (int)(field - format), format);
    PrintfWithFont(ScoreColumnRight - MeasureTextWithFont(font, "%s", shown.text), y, colour, font,
                   "%s", shown.text);
}

int TitleFor(uint32_t score) {
    for (int i = 0; i + 1 < TitleCount; ++i)
        if (score < scoreTitles[i].below) return i;
    return TitleCount - 1;
}

const char* StoryLabel() {
    int i = 0;
    while (i < PlacementCount && placementCodes[i] != gRecords.storyResult) ++i;
    return Say(storyLabels[i]);
}

} // namespace

const BoxedWords rankingTexts[] = {
    Boxed("score titles", titleWords, {&font22, 610 - 490 - 4, 0}),
    Boxed("story placements", storyLabels, {&font22, 635 - 390, 0}),
    Boxed("tournament", tournament, {&font22, 390 - 70 - 10, 0}),
    Boxed("rank heading", rankHeading, {&font24, 180 - 44 - 10, 0}),
    Boxed("score heading", scoreHeading, {&font24, 320 - 180 - 10, 0}),
    Boxed("title heading", titleHeading, {&font24, 610 - 500, 0}),
    Boxed("score column", scoreColumn, {&font22, ScoreColumnRight - ScoreColumnLeft, 42949672950}),
};
const int rankingTextsCount = sizeof rankingTexts / sizeof rankingTexts[0];

// The names in a light coral: the old deep red was hard to read on the dark purple backdrop.
const int NameRgb[3] = {255, 150, 120};

void DrawRankingTable() {
    const unsigned int orange = MakeColor(230, 120, 30);
    const unsigned int gold = MakeColor(220, 200, 20);
    const char* heading = "SCORE ATTACK RANKING";
    DrawTextWithFont(320 - MeasureTextWithFont(font32, "%s", heading) / 2, 20, heading, orange,
                     font32);
    DrawLineSeg(50, 55, 590, 55, orange);
    DrawLineSeg(50, 410, 590, 410, orange);
    DrawWords(70, 425, gold, font22, Say(tournament));
    DrawWords(390, 425, MakeColor(50, 250, 100), font22, StoryLabel());
    DrawWords(44, 70, gold, font24, Say(rankHeading));
    DrawWords(180, 70, gold, font24, Say(scoreHeading));
    // In the fixed face in either language: the proportional one would run them together.
    DrawTextWithFont(320, 70, "Name", gold, font24);
    DrawWords(500, 70, gold, font24, Say(titleHeading));
    DrawTextWithFont(400, 72, "GRMFS", gold, font22);

    for (int i = 0; i < 10; ++i) {
        const RankEntry& e = gRecords.ranking[i];
        int y = 100 + 30 * i;
        unsigned int rowColour = MakeColor(250 - 8 * i, 200 + 5 * i, 220 + 3 * i);
        PrintfWithFont(50, y, orange, font24, "%2d", i + 1);
        DrawScore(y, rowColour, e.score);
        PrintfWithFont(400, y, rowColour, font22, "%d", e.paramCode);
        if (i == gRecords.newRank - 1 && gRecords.nameEditing) {
            DrawNameEntry();
        } else {
            PrintfWithFont(325, y, MakeColor(NameRgb[0], NameRgb[1], NameRgb[2]), font22, "%c%c%c",
                           e.name[0], e.name[1], e.name[2]);
        }
        const int title = TitleFor(e.score);
        const ScoreTitle& t = scoreTitles[title];
        DrawWords(490, y, MakeColor(t.r, t.g, t.b), font22, Say(titleWords[title]));
    }

    if (gRecords.newRank != 11) {
        int top = 96 + 30 * (gRecords.newRank - 1);
        DrawRect(30, top, 610, top + 32, gold, 0);
    }
}

void UpdateNameEntry() {
    const int n = gRecords.newRank;
    gRecords.nameEditing = n >= 1 && n <= 10 && gRecords.namePos != 4;
    if (!gRecords.nameEditing) return;
    StepNameEntry();
    if (gRecords.nameInputWait > 0) gRecords.nameInputWait -= 1;
}

void DrawRanking() {
    DrawImage(0, 0, imgRankBack, 0);
    DrawRankingTable();
}

void UpdateRanking() {
    if (gSession.inputWait > 0) gSession.inputWait -= 1;
    if (gRecords.namePos != 4 || gSession.inputWait != 0 || ReadDirection() == DirNone) return;
    PlaySound(sndCursor31, PlayBack, 1);
    if (gSession.screenPage ==
        0) { // came from a round: the ranking's loop gives way to the title tune
        StopSound(sndLoop2);
        PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    }
    Delay(100);
    WriteScoreFile();
    HandOverWithFreshRound(ScreenTitle);
    gSession.inputWait = 10;
}
