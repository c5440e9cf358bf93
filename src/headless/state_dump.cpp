#include "headless/state_dump.h"

#include "app/session.h"
#include "lectures/lectures.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "round/round_state.h"
#include "setup/setup_state.h"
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
    j.Int("screenState", screenState);
    j.Int("screenPage", screenPage);
    j.Int("inputWait", inputWait);
    j.Int("frameCounter", frameCounter);
    j.Int("drawSpeed", drawSpeed);
    j.Int("storyStep", storyStep);
    j.Int("storyShortcutStep", storyShortcutStep);
    j.Int("continuesLeft", continuesLeft);
    j.Int("storyTotal", storyTotal);
    j.Int("menuCursorY", menuCursorY);
    // Setup.
    j.Ints("paramLevel", paramLevel);
    j.Int("restPoints", restPoints);
    j.Int("paramCode", paramCode);
    j.Int("setupCursorY", setupCursorY);
    j.Int("playMusicIndex", playMusicIndex);
    // Round.
    j.Int("amoebaPointCount", amoebaPointCount);
    j.Int("bacteriaSlots", bacteriaSlots);
    j.Float("amoebaX", amoebaX);
    j.Float("amoebaY", amoebaY);
    j.Float("amoebaVX", amoebaVX);
    j.Float("amoebaVY", amoebaVY);
    j.Float("amoebaStamina", amoebaStamina);
    j.Float("amoebaAlive", amoebaAlive);
    j.Float("amoebaSpeed", amoebaSpeed);
    j.Float("amoebaFluidity", amoebaFluidity);
    j.Float("poisonResistance", poisonResistance);
    j.Int("staminaMax", staminaMax);
    j.Int("growthPower", growthPower);
    j.Int("bacteriaAlive", bacteriaAlive);
    j.Int("greenCount", greenCount);
    j.Int("redCount", redCount);
    j.Int("blueCount", blueCount);
    j.Int("eatenCount", eatenCount);
    j.Int("enemyLevel", enemyLevel);
    j.Int("levelProgress", levelProgress);
    j.Int("levelInterval", levelInterval);
    j.Int("roundFrames", roundFrames);
    j.Int("score", score);
    j.Int("finalScore", finalScore);
    j.Int("comboCount", comboCount);
    j.Int("comboTimer", comboTimer);
    j.Int("comboLabelTimer", comboLabelTimer);
    j.Int("maxCombo", maxCombo);
    j.Int("nextComboMilestone", nextComboMilestone);
    j.Int("comboFlash", comboFlash);
    j.Int("boostLevel", boostLevel);
    j.Ints("eatsPerFrame", eatsPerFrame);
    j.Int("maxFrameAverage", maxFrameAverage);
    j.Int("levelUpFlash", levelUpFlash);
    j.Int("framesSinceEat", framesSinceEat);
    j.Int("roundEndReason", roundEndReason);
    j.Key("bacteria");
    fputc('[', out);
    bool firstB = true;
    for (int s = 0; s < bacteriaSlots; ++s) {
        const Bacterium& b = bacteria[s];
        if (b.age <= 0) continue;
        fprintf(out, "%s[%d, %.9g, %.9g, %d, %d]", firstB ? "" : ", ", s, (double)b.x, (double)b.y,
                b.age, b.colour);
        firstB = false;
    }
    fputc(']', out);
    j.Key("amoebaBody");
    for (int i = 0; i < amoebaPointCount; ++i)
        fprintf(out, "%s[%.9g, %.9g]", i ? ", " : "[", (double)amoebaBody[i].x,
                (double)amoebaBody[i].y);
    fputc(']', out);
    // Records.
    j.Key("ranking");
    for (int k = 0; k < 10; ++k)
        fprintf(out, "%s{\"score\": %u, \"name\": [%d, %d, %d], \"paramCode\": %d}", k ? ", " : "[",
                ranking[k].score, ranking[k].name[0], ranking[k].name[1], ranking[k].name[2],
                ranking[k].paramCode);
    fputc(']', out);
    j.Int("storyResult", storyResult);
    j.Int("newRank", newRank);
    j.Int("namePos", namePos);
    j.Int("nameInputWait", nameInputWait);
    j.Key("nameColour");
    fprintf(out, "[%u, %u, %u]", nameColour[0], nameColour[1], nameColour[2]);
    j.Int("lastRank", lastRank);
    // Story and lectures.
    j.Int("opponentScore", opponentScore);
    j.Int("matchResult", matchResult);
    j.Int("storyFlag", storyFlag);
    j.Int("lecturePage", lecturePage);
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
    fputs("\n}\n", out);
}
