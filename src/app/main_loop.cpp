// SPDX-License-Identifier: MIT
#include "app/main_loop.h"

#include "app/pause.h"
#include "app/settings.h"
#include "app/title_screen.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "online/board.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "records/records_folder.h"
#include "replay/replay_playback.h"
#include "replay/replay_record.h"
#include "replay/replay_state.h"
#include "replay/replay_store.h"
#include "research/research_state.h"
#include "round/play_screen.h"
#include "round/round_state.h"
#include "scoring/scoring.h"
#include "setup/setup_screen.h"
#include "story/story_screen.h"

#include <cstdio>
#include <string>

namespace {

// A ranked run's replay gets its name once the player finishes typing it, and only a name
// the player finished goes to the world ranking.
void NameRankedRun() {
    if (NoteRankingName()) QueueBoardRun(gReplay.take, gReplay.file);
}

// Every screen and the pieces one pass of it runs, in order. Update pieces (U) read the keys
// and change the state; Draw pieces (D) only draw it. A screen that draws before it reads the
// keys, and shows what they changed after, lists its pieces in that order.
struct Piece {
    void (*run)();
    bool draws;
};
constexpr Piece U(void (*run)()) {
    return {run, false};
}
constexpr Piece D(void (*run)()) {
    return {run, true};
}

struct ScreenPass {
    Piece pieces[9];
};

const ScreenPass screens[9] = {
    {},
    /* ScreenTitle */ {{D(DrawTitle), U(UpdateTitle), D(DrawTitleStoryBox)}},
    /* ScreenSetup */ {{U(UpdateSetup), D(DrawSetup), U(UpdateSetupInput)}},
    /* ScreenPlay */
    {{D(DrawPlayBackdrop), U(UpdatePlay), U(NoteRoundPass), D(DrawPlay), D(DrawReplayMark)}},
    /* ScreenDryUp */
    {{U(UpdateDryUp), D(DrawDryUp), D(DrawReplayMark), U(UpdateRoundEndInput), U(NoteRoundEnd)}},
    /* ScreenNiceGame */
    {{U(UpdateNiceGame), D(DrawNiceGame), D(DrawReplayMark), U(UpdateRoundEndInput),
      U(NoteRoundEnd)}},
    /* ScreenRanking */
    {{U(UpdateNameEntry), U(NameRankedRun), D(DrawRanking), U(UpdateRanking)}},
    /* ScreenResearch */
    {{D(DrawTopicMenu), U(UpdateResearch), D(DrawResearchPage), U(UpdateResearchPage)}},
    /* ScreenStory */
    {{U(UpdateStoryStart), D(DrawStoryCue), U(UpdateStoryCue), D(DrawStoryPage), U(UpdateStoryPage),
      D(DrawRetryRule), U(UpdateRetryFade), D(DrawDefeatTips), U(UpdateStoryEnd)}},
};

// What saves cut short by a crash or a kill left behind. Only while this copy holds the
// records folder: another copy's write in progress looks the same.
void RemoveInterruptedSaves() {
    if (!RecordsFolderHeld()) return;
    const int removed = RemoveScoreLeftovers() + RemoveSettingsLeftovers() +
                        RemoveReplayLeftovers() + RemoveBoardLeftovers();
    if (removed > 0)
        fprintf(stderr, "zentaris: removed %d temporary file%s left by an interrupted save\n",
                removed, removed == 1 ? "" : "s");
}

// One pass of the current screen, drawn into the back buffer; the caller shows it or not.
void RunPass() {
    ClearScreen();
    PlatformSetHandlerPhase(true);
    RunScreen(gSession.screenState);
    PlatformSetHandlerPhase(false);
}

} // namespace

void RunScreen(int screen) {
    if (screen < ScreenTitle || screen > ScreenStory) return; // an unknown screen shows black
    for (const Piece& piece : screens[screen].pieces) {
        if (!piece.run) continue;
        piece.run();
        ApplyHandOver();
    }
}

void RedrawScreen() {
    ClearScreen();
    const int screen = gSession.screenState;
    if (screen < ScreenTitle || screen > ScreenStory) return;
    for (const Piece& piece : screens[screen].pieces)
        if (piece.run && piece.draws) piece.run();
}

void ApplyHandOver() {
    if (gSession.nextScreen != 0) {
        gSession.screenState = gSession.nextScreen;
        gSession.nextScreen = 0;
    }
    if (gSession.freshRound) {
        gSession.freshRound = false;
        ResetForNextRound();
    }
}

void ResetForNextRound() {
    ResetRound();
    ResetNameEntry();
    ResetSetupCursor();
}

void StartSession() {
    ReadScoreFile();
    LoadRankedReplays();
    LoadAssets();
    SetDefaultLevels();
    ResetTitleCursor();
    ResetForNextRound();
    gSession.inputWait = 0;
    gSession.screenState = ScreenTitle;
}

int RunGame(const LoopHooks* hooks) {
    RemoveInterruptedSaves();
    LoadSettings();
    SetWindowTitle("Zentaris");
    if (InitMedia() == -1) return -1;
    StartSession();
    StartBoard(gSettings.board);
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);
    if (hooks && hooks->started) hooks->started(hooks->context);
    ApplyHandOver();

    // A turn presents one frame. It is a pass of the game unless the game is paused; then
    // the loop still turns on the tick grid, showing the pause frame, and frameCounter and
    // the game's clock stand still. Unpaused, turns and passes are the same numbers.
    for (unsigned int turn = 0;; ++turn) {
        if (hooks && hooks->beforePass && !hooks->beforePass(turn, hooks->context)) break;
        PlatformBeginPass((int)turn);
        if (ProcessMessage() != 0) break;
        if (IsKeyDown(KeyEscape)) break;
        WatchWindowShape();
        for (std::string dropped; PlatformTakeDroppedFile(dropped);) QueueReplayFile(dropped);
        if (UpdatePause(RedrawScreen)) {
            FlipScreen();
        } else {
            StartQueuedReplay();
            ApplyHandOver();
            // A watched round fast-forwards by running passes that are drawn but not shown;
            // the end screen that follows is shown from its first pass.
            for (int more = WatchPassesPerFrame() - 1;
                 more > 0 && gSession.screenState == ScreenPlay; --more) {
                RunPass();
                gSession.frameCounter += 1;
            }
            RunPass();
            FlipScreen();
            // The draw speed lies outside the score file's checksum: any value but fast paces
            // as normal, as the title shows it, so an edited file cannot stall every pass.
            if (gSession.drawSpeed != 1) Delay(16);
            gSession.frameCounter += 1;
        }
        if (hooks && hooks->afterPass) hooks->afterPass(turn, hooks->context);
    }
    // Escape or a closed window must not lose a name typed, a story placement or a speed.
    SaveRecordsIfChanged();
    FinishReplays();
    StopBoard();
    if (hooks && hooks->settled) hooks->settled(hooks->context);
    EndMedia();
    return 0;
}
