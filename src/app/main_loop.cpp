#include "app/main_loop.h"

#include "app/assets.h"
#include "app/session_state.h"
#include "app/title_screen.h"
#include "research/research_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "replay/replay_playback.h"
#include "replay/replay_record.h"
#include "replay/replay_store.h"
#include "round/play_screen.h"
#include "round/round_state.h"
#include "scoring/scoring.h"
#include "setup/setup_state.h"
#include "story/story_screen.h"

#include <climits>
#include <string>

namespace {

// Every screen and the pieces one pass of it runs, in order. Update pieces read the keys and
// change the state; Draw pieces only draw it. A screen that draws before it reads the keys,
// and shows what they changed after, lists its pieces in that order.
struct ScreenPass {
    void (*pieces[9])();
};

const ScreenPass screens[9] = {
    {},
    /* ScreenTitle */ {{DrawTitle, UpdateTitle, DrawTitleStoryBox}},
    /* ScreenSetup */ {{UpdateSetup, DrawSetup, UpdateSetupInput}},
    /* ScreenPlay */ {{DrawPlayBackdrop, UpdatePlay, NoteRoundPass, DrawPlay, DrawReplayMark}},
    /* ScreenDryUp */ {{UpdateDryUp, DrawDryUp, DrawReplayMark, UpdateRoundEndInput, NoteRoundEnd}},
    /* ScreenNiceGame */
    {{UpdateNiceGame, DrawNiceGame, DrawReplayMark, UpdateRoundEndInput, NoteRoundEnd}},
    /* ScreenRanking */ {{UpdateNameEntry, NoteRankingName, DrawRanking, UpdateRanking}},
    /* ScreenResearch */ {{DrawTopicMenu, UpdateResearch, DrawResearchPage, UpdateResearchPage}},
    /* ScreenStory */
    {{UpdateStoryStart, DrawStoryCue, UpdateStoryCue, DrawStoryPage, UpdateStoryPage, DrawRetryRule,
      UpdateRetryFade, DrawDefeatTips, UpdateStoryEnd}},
};

int PacingDelay() {
    // 64-bit: a hand-edited score file can hold any draw speed.
    long long ms = ((long long)gSession.drawSpeed - 1) * 16;
    return ms > INT_MAX ? INT_MAX : (int)ms;
}

} // namespace

void RunScreen(int screen) {
    if (screen < ScreenTitle || screen > ScreenStory) return; // an unknown screen shows black
    for (void (*piece)() : screens[screen].pieces)
        if (piece) piece();
}

void ResetForNextRound() {
    ResetRound();
    ResetNameEntry();
    ResetSetupCursor();
    gSession.inputWait = 0;
}

void StartSession() {
    ReadScoreFile();
    LoadRankedReplays();
    LoadAssets();
    SetDefaultLevels();
    ResetTitleCursor();
    ResetForNextRound();
    gSession.screenState = ScreenTitle;
}

int RunGame(const LoopHooks* hooks) {
    SetWindowTitle("Zentaris");
    if (InitMedia() == -1) return -1;
    StartSession();
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    if (hooks && hooks->started) hooks->started(hooks->context);

    for (;;) {
        if (hooks && hooks->beforePass && !hooks->beforePass(gSession.frameCounter, hooks->context))
            break;
        PlatformBeginPass((int)gSession.frameCounter);
        if (ProcessMessage() != 0) break;
        if (IsKeyDown(KeyEscape)) break;
        for (std::string dropped; PlatformTakeDroppedFile(dropped);) QueueReplayFile(dropped);
        StartQueuedReplay();
        // A watched round fast-forwards by running passes that are drawn but not shown.
        for (int more = WatchPassesPerFrame() - 1; more > 0; --more) {
            ClearScreen();
            PlatformSetHandlerPhase(true);
            RunScreen(gSession.screenState);
            PlatformSetHandlerPhase(false);
            gSession.frameCounter += 1;
            PlatformBeginPass((int)gSession.frameCounter);
        }
        ClearScreen();
        PlatformSetHandlerPhase(true);
        RunScreen(gSession.screenState);
        PlatformSetHandlerPhase(false);
        FlipScreen();
        if (gSession.drawSpeed > 1) Delay(PacingDelay());
        gSession.frameCounter += 1;
        if (hooks && hooks->afterPass) hooks->afterPass(gSession.frameCounter - 1, hooks->context);
    }
    FinishReplays();
    EndMedia();
    return 0;
}
