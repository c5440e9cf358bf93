// SPDX-License-Identifier: MIT
#include "headless/state_dump.h"

#include "app/pause_state.h"
#include "app/settings.h"
#include "base/language.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records_state.h"
#include "replay/replay_state.h"
#include "research/research_state.h"
#include "round/round_state.h"
#include "round/steering.h"
#include "story/story_state.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>

namespace {

// One field of a state struct: its key in the dump, where it lies, and how it is written.
struct Field {
    // The writer takes an untyped pointer to the field itself, so fields of different types can
    // share one list.
    const char* key;
    size_t offset, size, align;
    void (*write)(FILE* out, const void* value);
};

// Declared without a general body: a field type that has no specialization below cannot be built
// into the dump.
template <typename T> void Put(FILE* out, const void* value);

template <> void Put<int>(FILE* out, const void* v) {
    fprintf(out, "%d", *static_cast<const int*>(v));
}
template <> void Put<unsigned>(FILE* out, const void* v) {
    fprintf(out, "%u", *static_cast<const unsigned*>(v));
}
template <> void Put<uint16_t>(FILE* out, const void* v) {
    fprintf(out, "%u", (unsigned)*static_cast<const uint16_t*>(v));
}
// The cast makes the argument fit %lld whichever integer type int64_t is on the platform.
template <> void Put<int64_t>(FILE* out, const void* v) {
    fprintf(out, "%lld", (long long)*static_cast<const int64_t*>(v));
}
// A string: 64 bits do not survive a JSON reader's doubles.
template <> void Put<uint64_t>(FILE* out, const void* v) {
    fprintf(out, "\"%llu\"", (unsigned long long)*static_cast<const uint64_t*>(v));
}
// Nine significant digits read back as the same float32.
template <> void Put<float>(FILE* out, const void* v) {
    fprintf(out, "%.9g", (double)*static_cast<const float*>(v));
}
template <> void Put<bool>(FILE* out, const void* v) {
    fputs(*static_cast<const bool*>(v) ? "true" : "false", out);
}

void PutText(FILE* out, const char* s) {
    fputc('"', out);
    for (; *s; ++s) {
        // Without the cast, a byte above 0x7F would be negative where char is signed, and would be
        // taken for a control character.
        const unsigned char c = (unsigned char)*s;
        if (c == '"' || c == '\\')
            fprintf(out, "\\%c", c);
        else if (c < 0x20)
            fprintf(out, "\\u%04x", c);
        else
            fputc(c, out);
    }
    fputc('"', out);
}
template <> void Put<std::string>(FILE* out, const void* v) {
    PutText(out, static_cast<const std::string*>(v)->c_str());
}

// A class and not a function, because arrays need a partial specialization and function templates
// cannot have one. Write gets its body further down, after the lists and PutObject that it relies
// on.
template <typename T> struct Writer { static void Write(FILE* out, const void* v); };

// Arrays: characters as a string, anything else as a list.
template <typename T, size_t N> struct PutArray {
    // A char array is read up to its terminator and not up to N, so it must hold one.
    static void Write(FILE* out, const void* v) {
        const T* a = static_cast<const T*>(v);
        if constexpr (std::is_same_v<T, char>) {
            PutText(out, a);
        } else {
            for (size_t i = 0; i < N; ++i) {
                // The first round writes the opening bracket in place of a separator: an int[3] of
                // 1, 2, 3 comes out as [1, 2, 3].
                fputs(i ? ", " : "[", out);
                // Going back through Writer lets the elements be structs or arrays themselves.
                Writer<T>::Write(out, a + i);
            }
            fputc(']', out);
        }
    }
};

// Works on the raw bytes in memory, so for elements wider than a byte the result depends on the
// machine's byte order.
uint64_t Fnv(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Long arrays (every pass's directions, a replay's hashes) are too long to print in full at
// every dump: their FNV-1a hash stands in.
template <size_t Bytes> void PutDigest(FILE* out, const void* v) {
    // The length is a template argument because a Field's writer is handed no size. All of Bytes
    // is hashed, whatever part of the array is in use, and the padding to 16 digits keeps the
    // width fixed.
    fprintf(out, "\"%016llx\"", (unsigned long long)Fnv(v, Bytes));
}

// The live bacteria only, each as [slot, x, y, age, colour].
void PutBacteria(FILE* out, const void* v) {
    const Bacterium* bacteria = static_cast<const Bacterium*>(v);
    fputc('[', out);
    // The slot number cannot decide on the comma as the index does in PutArray, since slot 0 may
    // be skipped.
    bool first = true;
    for (int s = 0; s < bacteriaSlots; ++s) {
        const Bacterium& b = bacteria[s];
        // An age of 0 or less marks a slot that is not live. Skipping it shifts the later entries,
        // which is why each entry carries its slot number.
        if (b.age <= 0) continue;
        fprintf(out, "%s[%d, %.9g, %.9g, %d, %d]", first ? "" : ", ", s, (double)b.x, (double)b.y,
                b.age, b.colour);
        first = false;
    }
    fputc(']', out);
}

void PutBody(FILE* out, const void* v) {
    const Point* body = static_cast<const Point*>(v);
    // The opening bracket comes with point 0, so the list is well formed only while
    // amoebaPointCount is at least 1.
    for (int i = 0; i < amoebaPointCount; ++i)
        fprintf(out, "%s[%.9g, %.9g]", i ? ", " : "[", (double)body[i].x, (double)body[i].y);
    fputc(']', out);
}

// The lists below are in the dump's order; Covers checks each struct against its list.
template <typename S> struct Fields;

// The member's name becomes the JSON key, so renaming a member also renames its key for whoever
// reads the dump. Offset, size and alignment are there for Covers as well as for printing.
#define FIELD_AS(S, name, writer)                                                                  \
    Field {                                                                                        \
#name, offsetof(S, name), sizeof(S::name), alignof(decltype(S::name)), writer              \
    }
// The declared type chooses the writer. For an array member that type includes the bound, which
// leads to PutArray.
#define FIELD(S, name) FIELD_AS(S, name, &Writer<decltype(S::name)>::Write)

// This must stand before the lists, because their FIELD entries already use Writer with array
// types.
template <typename T, size_t N> struct Writer<T[N]> : PutArray<T, N> {};

template <> struct Fields<SessionState> {
    static constexpr Field list[] = {
        FIELD(SessionState, screenState),       FIELD(SessionState, screenPage),
        FIELD(SessionState, inputWait),         FIELD(SessionState, frameCounter),
        FIELD(SessionState, drawSpeed),         FIELD(SessionState, storyStep),
        FIELD(SessionState, storyShortcutStep), FIELD(SessionState, continuesLeft),
        FIELD(SessionState, storyTotal),        FIELD(SessionState, menuCursorY),
        FIELD(SessionState, nextScreen),        FIELD(SessionState, freshRound),
    };
};

template <> struct Fields<SetupState> {
    static constexpr Field list[] = {
        FIELD(SetupState, paramLevel),     FIELD(SetupState, restPoints),
        FIELD(SetupState, paramCode),      FIELD(SetupState, setupCursorY),
        FIELD(SetupState, playMusicIndex), FIELD(SetupState, roundSeed),
    };
};

template <> struct Fields<RoundState> {
    static constexpr Field list[] = {
        FIELD(RoundState, amoebaX),
        FIELD(RoundState, amoebaY),
        FIELD(RoundState, amoebaVX),
        FIELD(RoundState, amoebaVY),
        FIELD(RoundState, amoebaStamina),
        FIELD(RoundState, amoebaAlive),
        FIELD(RoundState, amoebaSpeed),
        FIELD(RoundState, amoebaFluidity),
        FIELD(RoundState, poisonResistance),
        FIELD(RoundState, staminaMax),
        FIELD(RoundState, growthPower),
        FIELD(RoundState, bacteriaAlive),
        FIELD(RoundState, greenCount),
        FIELD(RoundState, redCount),
        FIELD(RoundState, blueCount),
        FIELD(RoundState, eatenCount),
        FIELD(RoundState, enemyLevel),
        FIELD(RoundState, levelProgress),
        FIELD(RoundState, levelInterval),
        FIELD(RoundState, roundFrames),
        FIELD(RoundState, score),
        FIELD(RoundState, finalScore),
        FIELD(RoundState, comboCount),
        FIELD(RoundState, comboTimer),
        FIELD(RoundState, comboLabelTimer),
        FIELD(RoundState, maxCombo),
        FIELD(RoundState, nextComboMilestone),
        FIELD(RoundState, comboFlash),
        FIELD(RoundState, boostLevel),
        FIELD(RoundState, eatsPerFrame),
        FIELD(RoundState, maxFrameAverage),
        FIELD(RoundState, levelUpFlash),
        FIELD(RoundState, framesSinceEat),
        FIELD(RoundState, roundEndReason),
        FIELD_AS(RoundState, bacteria, PutBacteria),
        FIELD_AS(RoundState, amoebaBody, PutBody),
    };
};

// A struct held inside another struct needs a list of its own, since Writer prints class types
// other than std::string through PutObject.
template <> struct Fields<RankEntry> {
    static constexpr Field list[] = {
        FIELD(RankEntry, score),
        FIELD(RankEntry, name),
        FIELD(RankEntry, paramCode),
    };
};

template <> struct Fields<RecordsState> {
    static constexpr Field list[] = {
        FIELD(RecordsState, ranking),       FIELD(RecordsState, storyResult),
        FIELD(RecordsState, newRank),       FIELD(RecordsState, namePos),
        FIELD(RecordsState, nameInputWait), FIELD(RecordsState, nameColour),
        FIELD(RecordsState, lastRank),      FIELD(RecordsState, nameEditing),
    };
};

template <> struct Fields<StoryState> {
    static constexpr Field list[] = {
        FIELD(StoryState, opponentScore), FIELD(StoryState, matchResult),
        FIELD(StoryState, storyFlag),     FIELD(StoryState, cueStep),
        FIELD(StoryState, pageStep),
    };
};

template <> struct Fields<ResearchState> {
    static constexpr Field list[] = {FIELD(ResearchState, lecturePage)};
};

template <> struct Fields<SteeringTape> {
    static constexpr Field list[] = {
        FIELD(SteeringTape, mode),
        FIELD(SteeringTape, pass),
        FIELD_AS(SteeringTape, bits, PutDigest<MaxRoundPasses>),
    };
};

template <> struct Fields<ReplayResults> {
    static constexpr Field list[] = {
        FIELD(ReplayResults, finalScore), FIELD(ReplayResults, score),
        FIELD(ReplayResults, maxCombo),   FIELD(ReplayResults, maxFrameAverage),
        FIELD(ReplayResults, eatenCount), FIELD(ReplayResults, endReason),
        FIELD(ReplayResults, passes),
    };
};

template <> struct Fields<Replay> {
    static constexpr Field list[] = {
        FIELD(Replay, simulationVersion),
        FIELD(Replay, seed),
        FIELD(Replay, paramLevel),
        FIELD(Replay, storyStep),
        FIELD(Replay, named),
        FIELD(Replay, name),
        FIELD(Replay, date),
        FIELD(Replay, results),
        FIELD_AS(Replay, bits, PutDigest<MaxRoundPasses>),
        FIELD(Replay, hashCount),
        FIELD_AS(Replay, hashes, PutDigest<sizeof(Replay::hashes)>),
    };
};

template <> struct Fields<ReplayState> {
    static constexpr Field list[] = {
        FIELD(ReplayState, phase),
        FIELD(ReplayState, take),
        FIELD(ReplayState, file),
        FIELD(ReplayState, awaitingName),
        FIELD(ReplayState, watching),
        FIELD(ReplayState, watched),
        FIELD(ReplayState, playerSetup),
        FIELD(ReplayState, playerStory),
        FIELD(ReplayState, playerStoryStep),
        FIELD(ReplayState, queued),
    };
};

// The fields tile the struct: sorted by place, each starts where the one before ended, give
// or take the padding its alignment needs, and the last ends the struct. A field left out
// of a list leaves a gap and stops the build (one small enough to hide in another's padding
// could slip through: keep the lists beside the structs in mind when adding one).
template <typename S> constexpr bool Covers() {
    // Runs at compile time. With ints at 0, 4 and 8 and the middle one left out of the list, end
    // is 4 after the first field, the next one found lies at 8, and the result is false.
    constexpr size_t n = std::size(Fields<S>::list);
    size_t end = 0;
    for (size_t done = 0; done < n; ++done) {
        // Each round looks for the lowest offset not yet passed, so a list may keep the dump's
        // order and need not follow the struct's.
        const Field* next = nullptr;
        for (const Field& f : Fields<S>::list)
            if (f.offset >= end && (!next || f.offset < next->offset)) next = &f;
        // Reached when a field is listed twice: its twin lies before end once the first is taken,
        // and the rounds outnumber the fields left.
        if (!next) return false;
        // Rounds end up to the field's alignment: an end of 5 with alignment 4 gives (5 + 3) / 4 *
        // 4 = 8.
        const size_t aligned = (end + next->align - 1) / next->align * next->align;
        if (next->offset != aligned) return false;
        end = next->offset + next->size;
    }
    // The struct's tail padding is allowed for in the same way: an end of 13 with alignment 8 must
    // match a size of 16.
    return (end + alignof(S) - 1) / alignof(S) * alignof(S) == sizeof(S);
}

// A struct's list, checked against the struct.
template <typename S> constexpr const auto& FieldsOf() {
    // Both checks happen when a struct is first printed through PutObject or Json::Members; a list
    // used by neither would go unchecked.
    static_assert(std::is_standard_layout_v<S>, "fields are found by offsetof");
    static_assert(Covers<S>(), "a field of the struct is missing from its list");
    return Fields<S>::list;
}

// Prints a struct on one line. A field that is itself a struct comes back here through its Writer,
// so nesting needs no extra code.
template <typename S> void PutObject(FILE* out, const void* v) {
    const char* base = static_cast<const char*>(v);
    bool first = true;
    fputc('{', out);
    for (const Field& f : FieldsOf<S>()) {
        fprintf(out, "%s\"%s\": ", first ? "" : ", ", f.key);
        f.write(out, base + f.offset);
        first = false;
    }
    fputc('}', out);
}

// Arrays do not reach this body, as their specialization takes them first. The branch must be if
// constexpr: the one not taken is dropped, so an int needs no Fields list and a struct no Put.
template <typename T> void Writer<T>::Write(FILE* out, const void* v) {
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
        PutObject<T>(out, v);
    else
        Put<T>(out, v);
}

// The dump itself: one key per line at the top level.
struct Json {
    FILE* out;
    bool first = true;

    // Writes the separator ahead of the key, so no comma trails after the last one. Exactly one
    // value has to be written after each call, before the next Key.
    void Key(const char* name) {
        fprintf(out, "%s\n  \"%s\": ", first ? "" : ",", name);
        first = false;
    }
    // T is deduced from a reference, so an array keeps its length and prints as a list instead of
    // decaying to a pointer.
    template <typename T> void Value(const char* name, const T& v) {
        Key(name);
        Writer<T>::Write(out, &v);
    }
    // Every field of a state struct at the top level, in its list's order.
    template <typename S> void Members(const S& s) {
        // The fields land beside those of the other structs at the top level, so their names must
        // differ from every other top-level key.
        for (const Field& f : FieldsOf<S>()) {
            Key(f.key);
            f.write(out, reinterpret_cast<const char*>(&s) + f.offset);
        }
    }
};

} // namespace

// The caller keeps ownership of the stream, which is neither flushed nor closed here. The steering
// tape and the replay go in as nested objects, because names such as storyStep occur in the replay
// as well as in the session.
void WriteStateJson(FILE* out) {
    Json j{out};
    fputc('{', out);
    j.Members(gSession);
    j.Members(gSetup);
    // The two counts tell a reader how long the body is and how many slots there are, which the
    // list of live bacteria does not show.
    j.Value("amoebaPointCount", amoebaPointCount);
    j.Value("bacteriaSlots", bacteriaSlots);
    j.Members(gRound);
    j.Members(gRecords);
    j.Members(gStory);
    j.Members(gResearch);
    // The platform's side.
    j.Key("music");
    // A null pointer becomes JSON null, which keeps it apart from a quoted name.
    const char* music = PlatformCurrentMusic();
    if (music)
        PutText(out, music);
    else
        fputs("null", out);
    // Starts without values, so the call below has to fill all three.
    int rgb[3];
    PlatformGetBrightness(rgb);
    j.Value("brightness", rgb);
    j.Value("nowMillis", NowMillis());
    // The loop's side: a pause or the overlay, and the player's settings.
    j.Value("paused", gPause.paused);
    j.Key("overlay");
    // Any overlay other than the help is written as null.
    fputs(gPause.overlay == OverlayHelp ? "\"help\"" : "null", out);
    j.Key("settings");
    // The scaling name goes in without PutText, so it must not contain quotes, backslashes or
    // control characters.
    fprintf(out, "{\"musicVolume\": %d, \"effectsVolume\": %d, \"scaling\": \"%s\"}",
            gSettings.musicVolume, gSettings.effectsVolume, ScalingName(gSettings.scaling));
    j.Value("steering", gSteering);
    j.Value("replay", gReplay);
    // The words on screen: what the player reads, never what the game does.
    j.Key("language");
    PutText(out, LanguageCode(gLanguage));
    fputs("\n}\n", out);
}
