// The ranking screen: the ten best score-attack results, their titles and the best story
// placement. Leaving it is the one moment the records are saved.
#include "records/records.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "round/round_state.h"

#include <cstdint>

namespace {

struct ScoreTitle {
    uint32_t below; // first stored score that no longer earns this title
    const char* text;
    int r, g, b;
};

// Stored scores, a tenth of the shown ones. Only the lowest title includes its bound.
const ScoreTitle scoreTitles[] = {
    {450000001u, "初心者", 200, 50, 180},     {600000000u, "中級者", 200, 150, 180},
    {750000000u, "一人前", 100, 250, 180},    {900000000u, "凄腕", 150, 220, 50},
    {1050000000u, "大博士", 240, 180, 50},    {1200000000u, "天衣無縫", 240, 240, 210},
    {1350000000u, "前人未踏", 100, 180, 250}, {1500000000u, "超越者", 100, 250, 100},
    {1600000000u, "空前絶後", 230, 250, 100}, {1700000000u, "創造主", 250, 100, 100},
};

const ScoreTitle topTitle = {0, "森羅万象", 150, 150, 150};

const ScoreTitle& TitleFor(uint32_t score) {
    for (const ScoreTitle& t : scoreTitles)
        if (score < t.below) return t;
    return topTitle;
}

const char* StoryLabel() {
    switch (gRecords.storyResult) {
    case StoryLostRound1:
        return "１回戦敗退";
    case StoryLostRound2:
        return "２回戦敗退";
    case StoryLostSemiFinal:
        return "準決勝敗退";
    case StoryLostFinal:
        return "決勝戦敗退";
    case StoryLostLastMatch:
        return "最終戦敗退";
    case StoryWonBronze:
        return "ブロンズ優勝";
    case StoryWonSilver:
        return "シルバー優勝";
    case StoryWonGold:
        return "ゴールド優勝";
    case StoryWonPlatinum:
        return "プラチナ優勝";
    default:
        return "出場経験なし";
    }
}

} // namespace

void DrawRankingTable() {
    const unsigned int orange = MakeColor(230, 120, 30);
    const unsigned int gold = MakeColor(220, 200, 20);
    const char* heading = "SCORE ATTACK RANKING";
    DrawTextWithFont(320 - MeasureTextWithFont(font32, "%s", heading) / 2, 20, heading, orange,
                     font32);
    DrawLineSeg(50, 55, 590, 55, orange);
    DrawLineSeg(50, 410, 590, 410, orange);
    DrawTextWithFont(70, 425, "第１回「Zentaris」大会", gold, font22);
    DrawTextWithFont(390, 425, StoryLabel(), MakeColor(50, 250, 100), font22);
    DrawTextWithFont(44, 70, "Rank", gold, font24);
    DrawTextWithFont(180, 70, "Score", gold, font24);
    DrawTextWithFont(320, 70, "Name", gold, font24);
    DrawTextWithFont(500, 70, "Value", gold, font24);
    DrawTextWithFont(400, 72, "GRMFS", gold, font22);

    for (int i = 0; i < 10; ++i) {
        const RankEntry& e = gRecords.ranking[i];
        int y = 100 + 30 * i;
        unsigned int rowColour = MakeColor(250 - 8 * i, 200 + 5 * i, 220 + 3 * i);
        PrintfWithFont(50, y, orange, font24, "%2d", i + 1);
        PrintfWithFont(90, y, rowColour, font22, " = %10u0", e.score);
        PrintfWithFont(400, y, rowColour, font22, "%d", e.paramCode);
        if (i == gRecords.newRank - 1 && gRecords.nameEditing) {
            DrawNameEntry();
        } else {
            PrintfWithFont(325, y, MakeColor(230, 60, 40), font22, "%c%c%c", e.name[0], e.name[1],
                           e.name[2]);
        }
        const ScoreTitle& t = TitleFor(e.score);
        DrawTextWithFont(490, y, t.text, MakeColor(t.r, t.g, t.b), font22);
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
