// SPDX-License-Identifier: MIT
#include "story/story_screen.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "base/story_steps.h"
#include "platform/platform.h"
#include "records/records_state.h"
#include "round/degree_table.h"
#include "round/round_state.h"
#include "story/story_english.h"
#include "story/story_script.h"
#include "story/story_state.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int PageX = 90, PageY = 365, LineGap = 25;
constexpr int TipX = 100;
// Words end 40 px inside the balloons' right edges (the dialogue and tips balloons reach
// x 630, the exclamation's x 495).
constexpr int PageRight = 590, ShoutX = 320, ShoutRight = 455;

const Words tipsHeading = {"【攻略のヒント】", "【Tips】"};
const Words retryNone = {"リトライ不可(残りゼロ)", "No retries left"};
// The retry panel as it reads. The Japanese draws it as two lines over each other, lined up
// with full-width blanks; the English draws the part in brackets in the second colour,
// placed by measured widths.
const Words retryPanel = {"やめる≪ リトライ(残り%s回) ≫続ける",
                          "Quit ≪ Retry (%s left) ≫ Continue"};
// Steps run in blocks of twenty: what an automatic step leads to is shown in the same pass
// only within its block.
constexpr int StepBlock = 20;

unsigned int PageColour() {
    return MakeColor(250, 150, 50);
}

const ScriptStep* RowFor(int step) {
    return step ? FindScriptStep(step, gStory.matchResult, gSession.storyTotal) : nullptr;
}

bool IsPage(const ScriptStep* s) {
    if (!s) return false;
    switch (s->kind) {
    case StepExclamation:
    case StepDialogue:
    case StepResult:
    case StepDefeat:
    case StepAward:
    case StepByPoints:
    case StepEndCard:
        return true;
    default:
        return false;
    }
}

bool IsCue(const ScriptStep* s) {
    if (!s) return false;
    switch (s->kind) {
    case StepSoundCue:
    case StepMusicCue:
    case StepPassThrough:
    case StepOpponentTurn:
    case StepLoseExit:
        return true;
    default:
        return false;
    }
}

bool OnDefeatPage() {
    const ScriptStep* s = RowFor(gStory.pageStep);
    return s && s->kind == StepDefeat;
}

// An automatic step at `from` has run: the step it led to is drawn in this pass when it
// follows in the same block of twenty.
void ShowFollowingPage(int from) {
    int step = gSession.storyStep;
    if (step > from && step / StepBlock == from / StepBlock && IsPage(RowFor(step)))
        gStory.pageStep = step;
}

// Every way out of the story ends here, after the story's music has stopped: the ranking
// screen, and the checkpoint for the next story of the run.
void ToRanking() {
    gSession.storyStep = StoryOffStep;
    gSession.inputWait = 10;
    gSession.storyShortcutStep = CheckpointStep;
    HandOver(ScreenRanking);
    gSession.screenPage = 1;
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
}

// A score page's listed line is a format with the opponent's score; every other line is
// printed as it stands.
bool IsScoreFormat(const char* line, const char* field = "%d") {
    const char* at = std::strstr(line, field);
    return at && !std::strchr(at + 1, '%') && std::strchr(line, '%') == at;
}

// What an opponent posts is counted in units of 100 million shown points.
constexpr int64_t OpponentUnit = 100000000;

void DrawLines(const ScriptStep& s, int x, int y, unsigned int colour, int scoreLine) {
    if (gLanguage == LanguageEnglish) {
        const char* page = EnglishFor(s);
        if (!page) return;
        // The score page's one field is the opponent's score, written out whole.
        char text[1024];
        if (scoreLine > 0 && IsScoreFormat(page, "%s"))
            snprintf(text, sizeof text, page, ShowNumber(gStory.opponentScore * OpponentUnit).text);
        else
            snprintf(text, sizeof text, "%s", page);
        const PageBox b = StoryPageBox(s);
        DrawWrapped(x, y, LineGap, colour, *b.box.font, b.box.room, b.lines, text);
        return;
    }
    for (int i = 0; i < LineCount(s); ++i) {
        const char* line = s.words[i];
        if (scoreLine == i + 1 && IsScoreFormat(line))
            PrintfWithFont(x, y + LineGap * i, colour, font18, line, gStory.opponentScore);
        else
            PrintfWithFont(x, y + LineGap * i, colour, font18, "%s", line);
    }
}

void DrawCentred(int y, int font, unsigned int colour, const char* text) {
    int w = MeasureTextWithFont(font, "%s", text);
    PrintfWithFont(320 - w / 2, y, colour, font, "%s", text);
}

void DrawEndCard(const ScriptStep& s) {
    DrawStoryScene(s.picture);
    DrawCentred(220, font32, MakeColor(250, 250, 250), "Story fin.");
}

// Nested frames at brightness first, first + change, ...: they present themselves with
// FlipScreen, read no input, and are the scene change, hand-off or ending itself.
template <typename Draw> void Fade(int first, int change, int frames, Draw draw) {
    for (int i = 0; i < frames; ++i) {
        int v = first + change * i;
        SetBrightness(v, v, v);
        draw();
        FlipScreen();
    }
}

void SceneChange(const ScriptStep& s) {
    Fade(255, -8, 32, [&] { DrawStoryScene(s.picture); });
    if (s.music) StopMusicFile();
    ReplaceStoryBackground(s.background);
    if (s.music) PlayMusicFile(s.music, PlayLoop);
    Fade(0, 8, 32, [&] { DrawStoryScene(s.incoming); });
    gSession.storyStep += 1;
}

void HandOff(const ScriptStep& s) {
    // Below 0 the brightness clamps: the last sixteen frames are black.
    Fade(255, -16, 32, [&] { DrawStoryScene(s.picture); });
    const StoryMatch* m = MatchAt(s.step);
    if (m && m->rule == RuleMinimumRF) {
        gSetup.paramLevel[1] = 1; // R and F start the match at their minimum
        gSetup.paramLevel[3] = 1;
    }
    HandOver(ScreenSetup);
    SetBrightness(255, 255, 255);
}

void Dim(const ScriptStep& s) {
    Fade(255, -1, 64, [&] { DrawStoryScene(s.picture); });
    gSession.storyStep += 1;
}

// Goes on from the dim's level without a jump.
void FinalFade(const ScriptStep& s) {
    Fade(191, -8, 24, [&] { DrawEndCard(s); });
    StopMusicFile();
    SetBrightness(255, 255, 255);
    ToRanking();
}

void OpponentTurnEnds(const ScriptStep& s) {
    const StoryMatch* m = MatchAt(s.step);
    PlaySound(sndSoft003, PlayBack, 1);
    gSession.storyStep += 1;
    gSession.inputWait = 10;
    if (!m) return;
    int posted = m->factor * gSession.continuesLeft + m->base;
    for (int i = 0; i < m->dice; ++i) posted += RandomUpTo(m->diceMax);
    gStory.opponentScore = posted;
    gStory.matchResult = 0;
    gSession.storyShortcutStep = m->resumeStep;
    if (gRecords.storyResult < m->lossCode) gRecords.storyResult = m->lossCode;
}

// The two colours of the retry panel, cycling every 36 frames.
void RetryColours(unsigned int& a, unsigned int& b) {
    int angle = (int)((gSession.frameCounter % 36u) * 10u);
    double s = SinDegrees(angle), c = CosDegrees(angle);
    a = MakeColor((int)(150 + 100 * s), (int)(200 + 50 * c), (int)(150 - 100 * s));
    b = MakeColor((int)(150 + 100 * c), 200, (int)(150 - 100 * c));
}

void DrawEnglishRetryPanel(unsigned int colourA, unsigned int colourB) {
    const int font = WordFont(font24);
    char text[128];
    snprintf(text, sizeof text, retryPanel.en, ShowNumber(gSession.continuesLeft).text);
    const char* open = std::strchr(text, '(');
    const char* close = open ? std::strchr(open, ')') : nullptr;
    int x = 320 - MeasureTextWithFont(font, "%s", text) / 2;
    if (!close) {
        PrintfWithFont(x, 280, colourA, font, "%s", text);
        return;
    }
    int n1 = (int)(open + 1 - text), n2 = (int)(close - open - 1);
    int w1 = MeasureTextWithFont(font, "%.*s", n1, text);
    int w2 = MeasureTextWithFont(font, "%.*s", n2, open + 1);
    PrintfWithFont(x, 280, colourA, font, "%.*s", n1, text);
    PrintfWithFont(x + w1, 280, colourB, font, "%.*s", n2, open + 1);
    PrintfWithFont(x + w1 + w2, 280, colourA, font, "%s", close);
}

void DrawRetryPanel() {
    unsigned int colourA, colourB;
    RetryColours(colourA, colourB);
    DrawRect(80, 275, 560, 309, MakeColor(10, 10, 10), 1);
    if (gSession.continuesLeft > 0 && gLanguage == LanguageEnglish) {
        DrawEnglishRetryPanel(colourA, colourB);
    } else if (gSession.continuesLeft > 0) {
        int w = MeasureTextWithFont(font24, "%s", "やめる≪ リトライ(残り3回) ≫続ける");
        int x = 320 - w / 2;
        PrintfWithFont(x, 280, colourA, font24, "%s", "やめる≪ リトライ(　　 　) ≫続ける");
        PrintfWithFont(x, 280, colourB, font24, "　　　　 　　　　 残り%d回  　　　　",
                       gSession.continuesLeft);
    } else {
        DrawCentred(280, WordFont(font24), colourA, Say(retryNone));
    }
}

// With a continue left the panel owns the keys: left quits, right starts the continue.
void UpdateRetryPanel() {
    if (gSession.continuesLeft <= 0) return;
    gStory.storyFlag = 1;
    if (gSession.inputWait != 0) return;
    int d = ReadDirection();
    if (d == DirLeft) {
        StopMusicFile();
        PlaySound(sndBuuu, PlayBack, 1);
        ToRanking();
    } else if (d == DirRight) {
        StopMusicFile();
        PlaySound(sndCursor12, PlayBack, 1);
        gSession.inputWait = 1025;
    }
}

} // namespace

const BoxedWords storyScreenTexts[] = {
    Boxed("tips heading", tipsHeading, {&font18, PageRight - TipX, 0}),
    // The panel's black bar runs from 80 to 560.
    Boxed("no retries", retryNone, {&font24, 470, 0}),
    Boxed("retry panel", retryPanel, {&font24, 470, 3}),
};
const int storyScreenTextsCount = sizeof storyScreenTexts / sizeof storyScreenTexts[0];

PageBox StoryPageBox(const ScriptStep& row) {
    switch (row.kind) {
    case StepExclamation:
        return {{&font22, ShoutRight - ShoutX, 0}, 1};
    case StepDefeat:
        return {{&font18, PageRight - TipX, 0}, 2};
    default:
        return {{&font18, PageRight - PageX, 0}, 3};
    }
}

void ReplaceStoryBackground(const char* file) {
    // Each scene's picture is 640x480: keeping every one loaded would grow with the story.
    DeleteImage(imgStoryBack);
    imgStoryBack = LoadImage(file);
}

void UpdateStoryStart() {
    gStory.storyFlag = 0;
    gStory.cueStep = 0;
    gStory.pageStep = 0;
    const int start = gSession.storyStep;
    const ScriptStep* s = RowFor(start);
    if (!s) return;
    if (IsPage(s)) {
        gStory.pageStep = start;
        return;
    }
    if (IsCue(s)) {
        if (s->kind == StepOpponentTurn) {
            AskFreshRound();
            gSession.inputWait = 0;
        }
        gStory.cueStep = start;
        return;
    }
    switch (s->kind) {
    case StepSceneChange:
        SceneChange(*s);
        break;
    case StepHandOff:
        HandOff(*s);
        break;
    case StepDim:
        Dim(*s);
        break;
    case StepFinalFade:
        FinalFade(*s);
        break;
    default:
        break;
    }
    ShowFollowingPage(start);
}

void DrawStoryCue() {
    const ScriptStep* s = RowFor(gStory.cueStep);
    if (s && !s->blank) DrawStoryScene(s->picture);
}

void UpdateStoryCue() {
    const ScriptStep* s = RowFor(gStory.cueStep);
    if (!s) return;
    switch (s->kind) {
    case StepSoundCue:
        PlaySound(sndSurroundings10, PlayBack, 1);
        gSession.storyStep += 1;
        break;
    case StepMusicCue:
        StopMusicFile();
        PlayMusicFile(s->music, PlayLoop);
        gSession.storyStep += 1;
        break;
    case StepPassThrough:
        gSession.storyStep += 1;
        break;
    case StepOpponentTurn:
        OpponentTurnEnds(*s);
        break;
    case StepLoseExit:
        gSession.storyStep = LeaveStep;
        break;
    default:
        break;
    }
    ShowFollowingPage(gStory.cueStep);
}

void DrawStoryPage() {
    const ScriptStep* s = RowFor(gStory.pageStep);
    if (!s) return;
    switch (s->kind) {
    case StepExclamation:
        DrawStoryScene(s->picture);
        DrawImage(300, 60, imgBalloon1, 1);
        if (gLanguage == LanguageEnglish && EnglishFor(*s))
            DrawWords(ShoutX, 80, PageColour(), font22, EnglishFor(*s));
        else if (s->words[0])
            PrintfWithFont(ShoutX, 80, PageColour(), font22, "%s", s->words[0]);
        break;
    case StepDialogue:
    case StepResult:
    case StepAward:
    case StepByPoints:
        DrawStoryScene(s->picture);
        DrawLines(*s, PageX, PageY, PageColour(), s->scoreLine);
        break;
    case StepDefeat:
        DrawStoryScene(s->picture);
        DrawCentred(160, font100, MakeColor(230, 30, 30), "YOU LOST");
        DrawImage(0, 340, imgBalloon4, 1);
        DrawRetryPanel();
        break;
    case StepEndCard:
        DrawEndCard(*s);
        break;
    default:
        break;
    }
}

void UpdateStoryPage() {
    const ScriptStep* s = RowFor(gStory.pageStep);
    if (!s) return;
    if (s->kind == StepAward) {
        int code = ShieldPlacement(ShieldForPoints(gSession.storyTotal));
        if (gRecords.storyResult < code) gRecords.storyResult = code;
    } else if (s->kind == StepDefeat) {
        UpdateRetryPanel();
    }
}

void DrawRetryRule() {
    if (!OnDefeatPage()) return;
    unsigned int rule = MakeColor(250, 140, 30);
    DrawLineSeg(100, 260, 540, 260, rule);
    DrawLineSeg(100, 262, 540, 262, rule);
}

void UpdateRetryFade() {
    if (!OnDefeatPage()) return;
    if (gSession.inputWait >= 1000) {
        int v = 10 * (gSession.inputWait - 1001);
        SetBrightness(v, v, v);
    }
    if (gSession.inputWait == 1000) {
        PlayMusicFile("media\\tamco05.mid", PlayLoop);
        gSession.storyStep = gSession.storyShortcutStep;
        gSession.inputWait = 10;
        SetBrightness(255, 255, 255);
        gSession.continuesLeft -= 1;
    }
}

void DrawDefeatTips() {
    const ScriptStep* s = RowFor(gStory.pageStep);
    if (!s || s->kind != StepDefeat) return;
    unsigned int grey = MakeColor(100, 100, 100);
    DrawWords(TipX, 360, grey, font18, Say(tipsHeading));
    DrawLines(*s, TipX, 385, grey, 0);
}

void UpdateStoryEnd() {
    if (gSession.storyStep >= LeaveStep) {
        StopMusicFile();
        ToRanking();
    }
    if (gSession.inputWait > 0) gSession.inputWait -= 1;
    if (gSession.inputWait == 0 && gStory.storyFlag == 0 && ReadDirection() != DirNone) {
        PlaySound(sndCursor31, PlayBack, 1);
        gSession.storyStep += 1;
        gSession.inputWait = 10;
    }
}
