// The story screen: composes the pictures, turns the pages and performs each step of the
// script, matches included.
#include "app/assets.h"
#include "app/main_loop.h"
#include "app/session_state.h"
#include "platform/platform.h"
#include "records/records.h"
#include "round/round_state.h"
#include "setup/setup_state.h"
#include "story/story_lines.h"
#include "story/story_script.h"
#include "story/story_state.h"

#include <cmath>
#include <cstring>

namespace {

// Runs the story as a state machine over gStory.storyStep. Once a frame UpdateStory looks up the
// row for the current step and PerformStep acts on its kind. Pages only draw and wait for
// UpdateStory to turn them on a direction press, while automatic steps advance storyStep
// themselves. gSession.inputWait spaces out key presses and doubles as the countdown of a retry,
// and gStory.storyFlag lets the retry panel hold back the page turn. Matches are played on another
// screen: OpponentTurn posts the score to beat, HandOff switches screens, and later pages choose
// their words by gStory.matchResult.
constexpr int PageX = 90, PageY = 365, LineGap = 25;
constexpr int TipX = 100;

unsigned int PageColour() {
    return MakeColor(250, 150, 50);
}

// Slot 0 of images is the figure itself and slots 1 to slots - 1 are overlays drawn on top of it.
// The pointer refers to a global array of image handles, so the handles are read when the guest is
// drawn, not when this table is built.
struct Guest {
    int* images;
    int slots;
    int x, y;
};

// The index is the guest number from the script. Entry 0 stands for no guest and has a null images
// pointer, so it must not be drawn; DrawStoryScene accepts only 1 to 5. A slots value must not
// exceed the length of its array, because it is the only bound on the overlay index: 4 allows
// poses 1 to 3.
const Guest guests[6] = {
    {nullptr, 0, 0, 0},      {imgM101B, 4, -10, 24}, {imgM102B, 3, 0, 98},
    {imgW101B, 3, -20, 118}, {imgW104B, 3, -30, 64}, {imgM104A, 3, -10, 32},
};

// One figure with its pose: plain, with an overlay, mirrored (with or without overlay) or
// hidden. Overlays outside the array are left out.
void DrawFigure(int pose, int base, const int* overlays, int slots, int x, int y, int mirroredX) {
    // Poses -1 to -9 match neither branch and draw nothing, which is how callers hide a figure
    // with -1. Pose 0 is the base alone.
    if (pose >= 0) {
        DrawImage(x, y, base, 1);
        if (pose > 0 && pose < slots) DrawImage(x, y, overlays[pose], 1);
    } else if (pose <= -10) {
        DrawImageMirrored(mirroredX, y, base, 1);
        // Mirrored poses count down from -10: -10 gives slot 0, the base alone, and -13 gives slot
        // 3.
        int slot = -(pose + 10);
        if (slot > 0 && slot < slots) DrawImageMirrored(mirroredX, y, overlays[slot], 1);
    }
}

void DrawPicture(const ScenePicture& p) {
    DrawStoryScene(p.balloon, p.assistant, p.professor, p.guest, p.guestPose);
}

// Reached from UpdateStory once storyStep is 300 or more. UpdateStory carries on after this call,
// and the wait of 10 keeps it from taking a direction still held down as a page turn, which would
// move storyStep off 0.
void LeaveStory() {
    StopMusicFile();
    gStory.storyStep = 0;
    gSession.inputWait = 10;
    gStory.storyShortcutStep = 52;
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    gSession.screenState = ScreenRanking;
    gSession.screenPage = 1;
}

// A score page's listed line is a format with the opponent's score; every other line is
// printed as it stands.
bool IsScoreFormat(const char* line) {
    const char* field = std::strstr(line, "%d");
    // True only if the line's single percent sign is the one in "%d". "%%d" fails because the
    // first percent sign is not the one strstr found, and "%d%" fails because another follows.
    // This keeps the format from reading arguments that DrawLines does not pass.
    return field && !std::strchr(field + 1, '%') && std::strchr(line, '%') == field;
}

// scoreLine counts from 1, so 0 means that no line holds a score. A null line is skipped but keeps
// its row, and null words draw nothing.
void DrawLines(const StoryLines* words, int x, int y, int font, unsigned int colour,
               int scoreLine) {
    if (!words) return;
    for (int i = 0; i < words->count && i < 3; ++i) {
        const char* line = words->lines[i];
        if (!line) continue;
        if (scoreLine == i + 1 && IsScoreFormat(line))
            PrintfWithFont(x, y + LineGap * i, colour, font, line, gStory.opponentScore);
        else
            PrintfWithFont(x, y + LineGap * i, colour, font, "%s", line);
    }
}

// The words of a result page; rows shared by both wins may be written once, as a plain win.
const StoryLines* ResultWords(int step) {
    // matchResult is read by sign: negative is a loss, zero a plain win, positive a wide win. Only
    // a wide win falls back to another variant's words; a loss without a row yields null and the
    // page shows no text.
    int variant = gStory.matchResult < 0 ? Lost : gStory.matchResult == 0 ? Won : WonWidely;
    const StoryLines* words = FindStoryLines(step, variant);
    if (!words && variant == WonWidely) words = FindStoryLines(step, Won);
    return words;
}

void DrawPage(const ScriptStep& s, const StoryLines* words) {
    DrawPicture(s.picture);
    DrawLines(words, PageX, PageY, font18, PageColour(), s.scoreLine);
}

void DrawCentred(int y, int font, unsigned int colour, const char* text) {
    // Centres on x 320: a text 200 wide starts at 320 - 100 = 220.
    int w = MeasureTextWithFont(font, "%s", text);
    PrintfWithFont(320 - w / 2, y, colour, font, "%s", text);
}

// Blocks for 64 screen flips, so no input is handled meanwhile. Brightness falls from 255 to 7
// over the old picture and rises again from 0 over the incoming one, so the background is swapped
// while the screen is dark. A row without music leaves the current track playing.
void SceneChange(const ScriptStep& s) {
    for (int i = 0; i < 32; ++i) {
        int v = 255 - 8 * i;
        SetBrightness(v, v, v);
        DrawPicture(s.picture);
        FlipScreen();
    }
    if (s.music) StopMusicFile();
    imgStoryBack = LoadImage(s.background);
    if (s.music) PlayMusicFile(s.music, PlayLoop);
    for (int i = 0; i < 32; ++i) {
        int v = 8 * i;
        SetBrightness(v, v, v);
        DrawPicture(s.incoming);
        FlipScreen();
    }
    gStory.storyStep += 1;
}

// Prepares a match and moves on by itself, so the score is drawn and the sound played once per
// visit. Clearing matchResult matters at once: UpdateStory passes it to FindScriptStep when it
// looks up the following step, possibly in this same frame.
void OpponentTurn(const ScriptStep& s) {
    const StoryMatch& m = storyMatches[s.match];
    ResetForNextRound();
    DrawPicture(s.picture);
    PlaySound(sndSoft003, PlayBack, 1);
    gStory.storyStep += 1;
    gSession.inputWait = 10;
    // The score depends on the retries left. With a factor of 100, a base of 5000 and 3 retries,
    // it is 5300 plus m.dice random draws.
    int posted = m.factor * gStory.continuesLeft + m.base;
    for (int i = 0; i < m.dice; ++i) posted += RandomUpTo(m.diceMax);
    gStory.opponentScore = posted;
    gStory.matchResult = 0;
    // This is the step a retry returns to; DrawRetryPanel copies it into storyStep.
    gStory.storyShortcutStep = m.resumeStep;
    // The loss code is recorded before the match is played, so it stands even if the player never
    // finishes. The comparison keeps a better earlier result.
    if (gRecords.storyResult < m.lossCode) gRecords.storyResult = m.lossCode;
}

// Fades out, then gives control to the setup screen without advancing storyStep. Full brightness
// is restored last, since the setting would otherwise carry over and leave the next screen black.
// The fade reaches 15 at i = 15 and is below zero from i = 16 on.
void HandOff(const ScriptStep& s) {
    for (int i = 0; i < 32; ++i) {
        int v = 255 - 16 * i; // the last sixteen frames are black
        SetBrightness(v, v, v);
        DrawPicture(s.picture);
        FlipScreen();
    }
    if (s.step == storyMatches[2].handOffStep) {
        gSetup.paramLevel[1] = 1; // R and F start the semifinal at their minimum
        gSetup.paramLevel[3] = 1;
    }
    gSession.screenState = ScreenSetup;
    SetBrightness(255, 255, 255);
}

// The retry panel is more than a drawing: it reads the keys and may change storyStep or the screen
// during this call. The tips below it are still drawn for that frame.
void DefeatPage(const ScriptStep& s) {
    DrawPicture(s.picture);
    DrawCentred(160, font100, MakeColor(230, 30, 30), "YOU LOST");
    DrawImage(0, 340, imgBalloon4, 1);
    DrawRetryPanel();
    unsigned int grey = MakeColor(100, 100, 100);
    PrintfWithFont(TipX, 360, grey, font18, "%s", "【攻略のヒント】");
    DrawLines(FindStoryLines(s.step, Lost), TipX, 385, font18, grey, 0);
}

// Joins two sets of words, the line shared by all results and the one for the shield earned, of
// which only the first line each is printed. It runs on every frame the page is up, which is
// harmless to the record because the code is only ever raised.
void AwardPage(const ScriptStep& s) {
    DrawPicture(s.picture);
    int shield = ShieldForPoints(gStory.storyTotal);
    const StoryLines* first = FindStoryLines(s.step, AnyResult);
    const StoryLines* second = FindStoryLines(s.step, shield);
    unsigned int colour = PageColour();
    if (first && first->count > 0 && first->lines[0])
        PrintfWithFont(PageX, PageY, colour, font18, "%s", first->lines[0]);
    if (second && second->count > 0 && second->lines[0])
        PrintfWithFont(PageX, PageY + LineGap, colour, font18, "%s", second->lines[0]);
    // The order must follow the shield constants, as the index is the distance from ShieldBronze.
    // ShieldForPoints has to return one of four consecutive values starting there, or the index
    // leaves the array.
    const int codes[4] = {StoryWonBronze, StoryWonSilver, StoryWonGold, StoryWonPlatinum};
    int code = codes[shield - ShieldBronze];
    if (gRecords.storyResult < code) gRecords.storyResult = code;
}

// The shield is worked out again from storyTotal rather than remembered, so these pages agree with
// AwardPage as long as the total does not change in between.
void PointsPage(const ScriptStep& s) {
    int shield = ShieldForPoints(gStory.storyTotal);
    // The professor says the same for bronze and silver.
    if (s.step == 175 && shield == ShieldSilver) shield = ShieldBronze;
    DrawPage(s, FindStoryLines(s.step, shield));
}

// Used by both the end card and its fade, so that the fade starts from the same picture. The -1
// poses hide both figures.
void DrawEndCard() {
    DrawStoryScene(0, -1, -1, 0, 0);
    DrawCentred(220, font32, MakeColor(250, 250, 250), "Story fin.");
}

// Kinds that only draw leave storyStep alone and are performed again each frame until a direction
// turns the page. Kinds that play a sound, start music or fade must change the step or the screen,
// or they would repeat on the next frame.
void PerformStep(const ScriptStep& s) {
    switch (s.kind) {
    case StepExclamation: {
        DrawPicture(s.picture);
        DrawImage(300, 60, imgBalloon1, 1);
        const StoryLines* words = FindStoryLines(s.step, AnyResult);
        if (words && words->count > 0 && words->lines[0])
            PrintfWithFont(320, 80, PageColour(), font22, "%s", words->lines[0]);
        break;
    }
    case StepDialogue:
        DrawPage(s, FindStoryLines(s.step, AnyResult));
        break;
    case StepResult:
        DrawPage(s, ResultWords(s.step));
        break;
    case StepSceneChange:
        SceneChange(s);
        break;
    case StepSoundCue:
        DrawPicture(s.picture);
        PlaySound(sndSurroundings10, PlayBack, 1);
        gStory.storyStep += 1;
        break;
    case StepMusicCue:
        DrawPicture(s.picture);
        StopMusicFile();
        PlayMusicFile(s.music, PlayLoop);
        gStory.storyStep += 1;
        break;
    case StepPassThrough:
        DrawStoryScene(0, -1, -1, 0, 0);
        gStory.storyStep += 1;
        break;
    case StepOpponentTurn:
        OpponentTurn(s);
        break;
    case StepHandOff:
        HandOff(s);
        break;
    case StepDefeat:
        DefeatPage(s);
        break;
    case StepLoseExit:
        if (!s.blank) DrawPicture(s.picture);
        // 300 lies past the block that UpdateStory is looping over, so the loop performs nothing
        // more and LeaveStory runs in the same frame.
        gStory.storyStep = 300;
        break;
    case StepAward:
        AwardPage(s);
        break;
    case StepByPoints:
        PointsPage(s);
        break;
    case StepDim:
        // Goes only from 255 down to 192 and leaves the screen at that level for the steps after
        // it.
        for (int i = 0; i < 64; ++i) {
            int v = 255 - i;
            SetBrightness(v, v, v);
            DrawStoryScene(0, -1, -1, 0, 0);
            FlipScreen();
        }
        gStory.storyStep += 1;
        break;
    case StepEndCard:
        DrawEndCard();
        break;
    case StepFinalFade:
        // Starting at 8 gives 255 - 64 = 191, one below the level StepDim ended on, so the screen
        // does not flash brighter before fading to 7.
        for (int i = 8; i < 32; ++i) {
            int v = 255 - 8 * i;
            SetBrightness(v, v, v);
            DrawEndCard();
            FlipScreen();
        }
        StopMusicFile();
        gSession.inputWait = 10;
        gSession.screenPage = 1;
        // Leaves for the ranking directly instead of through step 300. Since 0 is behind the loop
        // in UpdateStory, no further step is performed in this frame.
        gStory.storyStep = 0;
        gSession.screenState = ScreenRanking;
        SetBrightness(255, 255, 255);
        gStory.storyShortcutStep = 52;
        PlayMusicFile("media\\tamsp12.mid", PlayLoop);
        break;
    }
}

} // namespace

// Later images cover earlier ones, so the order is background, assistant, professor, guest,
// balloon. Each figure has its own x for mirrored poses; the professor moves from 450 to 400.
// Guest numbers outside 1 to 5 and balloon values other than -2, 2 and 3 draw nothing.
void DrawStoryScene(int balloon, int assistantPose, int professorPose, int guest, int guestPose) {
    DrawImage(0, 0, imgStoryBack, 0);
    DrawFigure(assistantPose, imgWA11, imgWAUp, 6, 300, 90, 300);
    DrawFigure(professorPose, imgMA31, imgMAUp, 7, 450, 50, 400);
    if (guest >= 1 && guest <= 5) {
        const Guest& g = guests[guest];
        DrawImage(g.x, g.y, g.images[0], 1);
        if (guestPose > 0 && guestPose < g.slots) DrawImage(g.x, g.y, g.images[guestPose], 1);
    }
    if (balloon == -2)
        DrawImage(0, 340, imgBalloon2, 1);
    else if (balloon == 2)
        DrawImageMirrored(0, 340, imgBalloon2, 1);
    else if (balloon == 3)
        DrawImage(0, 340, imgBalloon3, 1);
}

void DrawRetryPanel() {
    // The colours cycle every 36 frames in steps of 10 degrees. At 0 degrees colourA is (150, 250,
    // 150) and colourB is (250, 200, 50); the factors keep every channel between 50 and 250.
    double a = DegToRad((float)((gSession.frameCounter % 36u) * 10u));
    unsigned int colourA = MakeColor((int)(150 + 100 * std::sin(a)), (int)(200 + 50 * std::cos(a)),
                                     (int)(150 - 100 * std::sin(a)));
    unsigned int colourB =
        MakeColor((int)(150 + 100 * std::cos(a)), 200, (int)(150 - 100 * std::cos(a)));
    if (gStory.continuesLeft > 0) {
        // Stops UpdateStory from treating the same key press as a page turn. With no retries left
        // the flag stays 0, so a direction moves on to the step after the defeat page.
        gStory.storyFlag = 1;
        DrawRect(80, 275, 560, 309, MakeColor(10, 10, 10), 1);
        // The width comes from a sample with a one-digit count, and both prints below share the
        // resulting x. Their padding leaves a gap in the first for the count in the second, which
        // has its own colour, so the three strings must be changed together.
        int w = MeasureTextWithFont(font24, "%s", "やめる≪ リトライ(残り3回) ≫続ける");
        int x = 320 - w / 2;
        PrintfWithFont(x, 280, colourA, font24, "%s", "やめる≪ リトライ(　　 　) ≫続ける");
        PrintfWithFont(x, 280, colourB, font24, "　　　　 　　　　 残り%d回  　　　　",
                       gStory.continuesLeft);
        if (gSession.inputWait == 0) {
            int d = ReadDirection();
            if (d == DirLeft) {
                StopMusicFile();
                PlaySound(sndBuuu, PlayBack, 1);
                gStory.storyStep = 0;
                gSession.inputWait = 10;
                gStory.storyShortcutStep = 52;
                gSession.screenState = ScreenRanking;
                PlayMusicFile("media\\tamsp12.mid", PlayLoop);
                gSession.screenPage = 1;
            } else if (d == DirRight) {
                StopMusicFile();
                PlaySound(sndCursor12, PlayBack, 1);
                // Starts the retry countdown. While inputWait is not 0 the keys above are ignored,
                // and UpdateStory takes one off it each frame.
                gSession.inputWait = 1025;
            }
        }
    } else {
        DrawRect(80, 275, 560, 309, MakeColor(10, 10, 10), 1);
        DrawCentred(280, font24, colourA, "リトライ不可(残りゼロ)");
    }
    unsigned int rule = MakeColor(250, 140, 30);
    DrawLineSeg(100, 260, 540, 260, rule);
    DrawLineSeg(100, 262, 540, 262, rule);
    if (gSession.inputWait >= 1000) {
        // The fade runs from 10 * (1025 - 1001) = 240 down to 0 at 1001.
        int v = 10 * (gSession.inputWait - 1001);
        SetBrightness(v, v, v);
    }
    // The retry takes effect only here, after the fade, so the panel shows the old count until
    // then. Brightness must be restored after the fade line above, which has just set it to -10.
    if (gSession.inputWait == 1000) {
        PlayMusicFile("media\\tamco05.mid", PlayLoop);
        gStory.storyStep = gStory.storyShortcutStep;
        gSession.inputWait = 10;
        SetBrightness(255, 255, 255);
        gStory.continuesLeft -= 1;
    }
}

// storyFlag is cleared first so that only a panel drawn in this frame can hold the page.
void UpdateStory() {
    gStory.storyFlag = 0;
    // Steps run in blocks of twenty: an automatic step that leads to a later step of the
    // same block lets that step run in this frame too.
    int first = gStory.storyStep / 20 * 20;
    // Step 47 gives first = 40 and a loop over 40 to 59. A jump backwards or into another block
    // waits for the next frame.
    for (int step = first; step < first + 20; ++step) {
        if (gStory.storyStep != step) continue;
        const ScriptStep* s = FindScriptStep(step, gStory.matchResult);
        if (s) PerformStep(*s);
    }
    if (gStory.storyStep >= 300) LeaveStory();
    // The count drops before it is tested, so a wait of 10 set by a step above reaches 0 nine
    // frames later, and a direction held then turns the page at once.
    if (gSession.inputWait > 0) gSession.inputWait -= 1;
    if (gSession.inputWait == 0 && gStory.storyFlag == 0 && ReadDirection() != DirNone) {
        PlaySound(sndCursor31, PlayBack, 1);
        gStory.storyStep += 1;
        gSession.inputWait = 10;
    }
}
