// SPDX-License-Identifier: MIT
// The title menu: five entries, a blinking double frame around the chosen one, and the
// story's confirmation box.
#include "app/title_screen.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/story_steps.h"
#include "base/words.h"
#include "platform/platform.h"
#include "story/story_screen.h"

namespace {

constexpr int FirstEntryY = 250, LastEntryY = 390, EntryStep = 35;
constexpr int ScoreAttackY = 250, StoryY = 285, ResearchY = 320, RankingY = 355, SpeedY = 390;

const char* const Copyright = "© 2026 Zentaris Project";
const Words helpLine = {"F1: 操作説明・設定 / Controls", "F1: Controls & Settings"};
constexpr int HelpLineY = 443;  // below the bright rim of the dish in the backdrop (435..440)
constexpr int CopyrightY = 461; // under the help line, clear of both characters' legs

const Words menuLabels[] = {
    {"スコアアタック", "Score Attack"}, {"ストーリー", "Story"},
    {"情報&研究", "Info & Research"},   {"ランキング", "Ranking"},
    {"描画速度　高速", "Speed: Fast"},  {"描画速度　通常", "Speed: Normal"}};
constexpr int SpeedFast = 4, SpeedNormal = 5;

const Words storyBoxLines[] = {
    {"【注意】コンテニューは３回まで【注意】", "【Note】 Only three continues 【Note】"},
    {"難易度「やや高め」、クリアに「約２０分」の時間が必要です",
     "Difficulty: rather high. About 20 minutes to finish."},
    {"（挑戦するなら）→キー", "→ to take up the challenge"},
    {"（ショートカットSTART）→キー", "→ to start at the tournament hall"},
};

void DrawMenuScreen() {
    DrawImage(0, 0, imgTitleBack, 0);
    DrawImage(440, 90, imgWA11, 1);
    DrawImageMirrored(-55, 50, imgMA31, 1);
    DrawImage(102, 60, imgLogo, 1);
    const int copyrightW = MeasureTextWithFont(font12, "%s", Copyright);
    PrintfWithFont(ScreenWidth / 2 - copyrightW / 2, CopyrightY, MakeColor(130, 230, 230), font12,
                   "%s", Copyright);
    // Below the menu's frame, between the two characters: where the keys are explained.
    DrawCentredText(HelpLineY, MakeColor(230, 230, 230), font12, Say(helpLine));

    unsigned int white = MakeColor(230, 230, 230);
    for (int i = 0; i < 5; ++i) {
        const int row = i < SpeedFast ? i : gSession.drawSpeed == 1 ? SpeedFast : SpeedNormal;
        DrawCentredText(FirstEntryY + EntryStep * i, white, font24, Say(menuLabels[row]));
    }

    int r = (int)((gSession.frameCounter / 2u) % 10u);
    unsigned int blink = MakeColor(150 + 10 * r, 200 - 10 * r, 200);
    int y = gSession.menuCursorY;
    DrawRect(220, y - 2, 420, y + 30, blink, 0);
    DrawRect(216, y - 4, 424, y + 32, blink, 0);
}

void DrawStoryBox() {
    DrawImage(0, 180, imgBalloon4, 1);
    unsigned int grey = MakeColor(100, 100, 100);
    DrawCentredText(195, grey, font18, Say(storyBoxLines[0]));
    DrawCentredText(225, grey, font18, Say(storyBoxLines[1]));
    DrawCentredText(260, grey, font18, Say(storyBoxLines[gSession.storyShortcutStep > 0 ? 3 : 2]));
}

void StartStory() {
    gSession.continuesLeft = 3;
    gSession.storyTotal = 0;
    StopMusicFile();
    PlaySound(sndDecide9, PlayBack, 1);
    HandOver(ScreenStory);
    if (gSession.storyShortcutStep == 0) {
        PlayMusicFile("media\\tam-n14.mid", PlayLoop);
        gSession.screenPage = 0;
        gSession.inputWait = 10;
        gSession.storyStep = PrologueStep;
    } else {
        PlayMusicFile("media\\tamco05.mid", PlayLoop);
        ReplaceStoryBackground("media\\story-08.jpg");
        gSession.screenPage = 0;
        gSession.inputWait = 10;
        gSession.storyStep = gSession.storyShortcutStep;
    }
    // The box stays on screen while the story's music gets going.
    Delay(800);
}

void Choose(int d) {
    switch (gSession.menuCursorY) {
    case ScoreAttackY:
        PlaySound(sndDecide9, PlayBack, 1);
        HandOver(ScreenSetup);
        gSession.screenPage = 0;
        gSession.inputWait = 10;
        break;
    case StoryY:
        if (gSession.storyStep != StoryConfirmStep) {
            PlaySound(sndCursor31, PlayBack, 1);
            gSession.storyStep = StoryConfirmStep;
            gSession.inputWait = 10;
        } else if (d == DirRight) {
            StartStory();
        } else {
            gSession.storyStep = StoryOffStep;
            gSession.inputWait = 10;
        }
        break;
    case ResearchY:
        PlaySound(sndDecide9, PlayBack, 1);
        HandOver(ScreenResearch);
        gSession.inputWait = 10;
        gSession.screenPage = 48;
        break;
    case RankingY:
        PlaySound(sndDecide9, PlayBack, 1);
        HandOver(ScreenRanking);
        gSession.inputWait = 10;
        gSession.screenPage = 1;
        Delay(100);
        break;
    case SpeedY:
        PlaySound(sndCursor12, PlayBack, 1);
        gSession.drawSpeed =
            gSession.drawSpeed == 1 ? 2 : 1; // a stray value from the file becomes fast
        gSession.inputWait = 10;
        break;
    }
}

void Act(int d) {
    switch (d) {
    case DirUp:
        if (gSession.menuCursorY > FirstEntryY) {
            gSession.menuCursorY -= EntryStep;
            gSession.inputWait = 6;
            if (gSession.storyStep ==
                StoryConfirmStep) { // up only closes the box: the cursor stays on the story
                gSession.storyStep = StoryOffStep;
                gSession.menuCursorY += EntryStep;
                gSession.inputWait = 6;
            }
        }
        break;
    case DirDown:
        if (gSession.menuCursorY < LastEntryY) {
            gSession.menuCursorY += EntryStep;
            gSession.inputWait = 6;
            if (gSession.storyStep == StoryConfirmStep) {
                gSession.storyStep = StoryOffStep;
                gSession.menuCursorY -= EntryStep;
                gSession.inputWait = 6;
            }
        }
        break;
    case DirLeft:
    case DirRight:
        Choose(d);
        break;
    }
}

} // namespace

// The menu's entries are centred in the blinking frame (220..420); the help line between the
// two characters; the story box's lines on its card, which spans the window.
const BoxedWords titleTexts[] = {
    Boxed("title menu", menuLabels, {&font24, 420 - 220 - 4, 0}),
    Boxed("title help line", helpLine, {&font12, 300, 0}),
    Boxed("story box", storyBoxLines, {&font18, 600, 0}),
};
const int titleTextsCount = sizeof titleTexts / sizeof titleTexts[0];

void ResetTitleCursor() {
    gSession.menuCursorY = FirstEntryY;
}

void DrawTitle() {
    DrawMenuScreen();
}

void UpdateTitle() {
    if (gSession.inputWait > 0) gSession.inputWait -= 1;
    if (gSession.inputWait == 0) Act(ReadDirection());
}

// After the input, so the box shows in the very pass it opens.
void DrawTitleStoryBox() {
    if (gSession.storyStep == StoryConfirmStep) DrawStoryBox();
}
