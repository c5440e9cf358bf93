#include "headless/state_dump.h"

#include "app/pause_state.h"
#include "app/settings.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "research/research_state.h"
#include "round/round_state.h"
#include "story/story_state.h"

namespace {

struct Json {
    FILE* f;
    bool first = true;

    void Key(const char* name) {
        fprintf(f, "%s\n  \"%s\": ", first ? "" : ",", name);
        first = false;
    }
    void Int(const char* name, long long v) {
        Key(name);
        fprintf(f, "%lld", v);
    }
    void Float(const char* name, float v) {
        Key(name);
        fprintf(f, "%.9g", (double)v);
    }
    template <size_t N> void Ints(const char* name, const int (&v)[N]) {
        Key(name);
        for (size_t i = 0; i < N; ++i) fprintf(f, "%s%d", i ? ", " : "[", v[i]);
        fputc(']', f);
    }
};

} // namespace

void WriteStateJson(FILE* out) {
    Json j{out};
    fputc('{', out);
    // Session.
    j.Int("screenState", gSession.screenState);
    j.Int("screenPage", gSession.screenPage);
    j.Int("inputWait", gSession.inputWait);
    j.Int("frameCounter", gSession.frameCounter);
    j.Int("drawSpeed", gSession.drawSpeed);
    j.Int("storyStep", gSession.storyStep);
    j.Int("storyShortcutStep", gSession.storyShortcutStep);
    j.Int("continuesLeft", gSession.continuesLeft);
    j.Int("storyTotal", gSession.storyTotal);
    j.Int("menuCursorY", gSession.menuCursorY);
    // Setup.
    j.Ints("paramLevel", gSetup.paramLevel);
    j.Int("restPoints", gSetup.restPoints);
    j.Int("paramCode", gSetup.paramCode);
    j.Int("setupCursorY", gSetup.setupCursorY);
    j.Int("playMusicIndex", gSetup.playMusicIndex);
    j.Key("roundSeed"); // a string: 64 bits do not survive a JSON reader's doubles
    fprintf(out, "\"%llu\"", (unsigned long long)gSetup.roundSeed);
    // Round.
    j.Int("amoebaPointCount", amoebaPointCount);
    j.Int("bacteriaSlots", bacteriaSlots);
    j.Float("amoebaX", gRound.amoebaX);
    j.Float("amoebaY", gRound.amoebaY);
    j.Float("amoebaVX", gRound.amoebaVX);
    j.Float("amoebaVY", gRound.amoebaVY);
    j.Float("amoebaStamina", gRound.amoebaStamina);
    j.Float("amoebaAlive", gRound.amoebaAlive);
    j.Float("amoebaSpeed", gRound.amoebaSpeed);
    j.Float("amoebaFluidity", gRound.amoebaFluidity);
    j.Float("poisonResistance", gRound.poisonResistance);
    j.Int("staminaMax", gRound.staminaMax);
    j.Int("growthPower", gRound.growthPower);
    j.Int("bacteriaAlive", gRound.bacteriaAlive);
    j.Int("greenCount", gRound.greenCount);
    j.Int("redCount", gRound.redCount);
    j.Int("blueCount", gRound.blueCount);
    j.Int("eatenCount", gRound.eatenCount);
    j.Int("enemyLevel", gRound.enemyLevel);
    j.Int("levelProgress", gRound.levelProgress);
    j.Int("levelInterval", gRound.levelInterval);
    j.Int("roundFrames", gRound.roundFrames);
    j.Int("score", gRound.score);
    j.Int("finalScore", gRound.finalScore);
    j.Int("comboCount", gRound.comboCount);
    j.Int("comboTimer", gRound.comboTimer);
    j.Int("comboLabelTimer", gRound.comboLabelTimer);
    j.Int("maxCombo", gRound.maxCombo);
    j.Int("nextComboMilestone", gRound.nextComboMilestone);
    j.Int("comboFlash", gRound.comboFlash);
    j.Int("boostLevel", gRound.boostLevel);
    j.Ints("eatsPerFrame", gRound.eatsPerFrame);
    j.Int("maxFrameAverage", gRound.maxFrameAverage);
    j.Int("levelUpFlash", gRound.levelUpFlash);
    j.Int("framesSinceEat", gRound.framesSinceEat);
    j.Int("roundEndReason", gRound.roundEndReason);
    j.Key("bacteria");
    fputc('[', out);
    bool firstB = true;
    for (int s = 0; s < bacteriaSlots; ++s) {
        const Bacterium& b = gRound.bacteria[s];
        if (b.age <= 0) continue;
        fprintf(out, "%s[%d, %.9g, %.9g, %d, %d]", firstB ? "" : ", ", s, (double)b.x, (double)b.y,
                b.age, b.colour);
        firstB = false;
    }
    fputc(']', out);
    j.Key("amoebaBody");
    for (int i = 0; i < amoebaPointCount; ++i)
        fprintf(out, "%s[%.9g, %.9g]", i ? ", " : "[", (double)gRound.amoebaBody[i].x,
                (double)gRound.amoebaBody[i].y);
    fputc(']', out);
    // Records.
    j.Key("ranking");
    for (int k = 0; k < 10; ++k)
        fprintf(out, "%s{\"score\": %u, \"name\": [%d, %d, %d], \"paramCode\": %d}", k ? ", " : "[",
                gRecords.ranking[k].score, gRecords.ranking[k].name[0], gRecords.ranking[k].name[1],
                gRecords.ranking[k].name[2], gRecords.ranking[k].paramCode);
    fputc(']', out);
    j.Int("storyResult", gRecords.storyResult);
    j.Int("newRank", gRecords.newRank);
    j.Int("namePos", gRecords.namePos);
    j.Int("nameInputWait", gRecords.nameInputWait);
    j.Key("nameColour");
    fprintf(out, "[%u, %u, %u]", gRecords.nameColour[0], gRecords.nameColour[1],
            gRecords.nameColour[2]);
    j.Int("lastRank", gRecords.lastRank);
    // Story and lectures.
    j.Int("opponentScore", gStory.opponentScore);
    j.Int("matchResult", gStory.matchResult);
    j.Int("storyFlag", gStory.storyFlag);
    j.Int("lecturePage", gResearch.lecturePage);
    // The platform's side.
    j.Key("music");
    const char* music = PlatformCurrentMusic();
    if (music)
        fprintf(out, "\"%s\"", music);
    else
        fputs("null", out);
    int rgb[3];
    PlatformGetBrightness(rgb);
    j.Key("brightness");
    fprintf(out, "[%d, %d, %d]", rgb[0], rgb[1], rgb[2]);
    j.Int("nowMillis", NowMillis());
    // The loop's side: a pause or the overlay, and the player's settings.
    j.Key("paused");
    fputs(gPause.paused ? "true" : "false", out);
    j.Key("overlay");
    fputs(gPause.overlay == OverlayHelp ? "\"help\"" : "null", out);
    j.Key("settings");
    fprintf(out, "{\"musicVolume\": %d, \"effectsVolume\": %d, \"scaling\": \"%s\"}",
            gSettings.musicVolume, gSettings.effectsVolume, ScalingName(gSettings.scaling));
    fputs("\n}\n", out);
}
