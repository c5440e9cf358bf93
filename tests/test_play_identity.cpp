// SPDX-License-Identifier: MIT
// A play's identity: SHA-256 against published and coreutils vectors, and the identity
// itself, which must stay what it is across versions (a board compares stored identities
// with new ones), ignore everything a copier can change without playing (keys that cancel
// out included), and change with anything a pass of the round does.
#include "platform/platform.h"
#include "replay/play_identity.h"
#include "replay/replay_sim.h"
#include "replay/sha256.h"
#include "round/round_state.h"
#include "story/story_script.h"
#include "support/replay_maker.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

std::string HexOf(const std::string& text) {
    return Sha256Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Sha256, KnownVectorsAcrossTheBlockBoundaries) {
    const struct {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 55 and 56 bytes: the length still fits the last block, or needs one more.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexOf(c.text), c.hex) << c.text.size() << " bytes";
}

// A named round of 130 passes, as the identity's fixed part reads it.
Replay Sample() {
    Replay r;
    r.seed = 0xFEDCBA9876543210ull;
    const int levels[5] = {5, 1, 4, 2, 5};
    for (int i = 0; i < 5; ++i) r.paramLevel[i] = levels[i];
    r.named = true;
    r.name[0] = 'B';
    r.name[1] = 'A';
    r.name[2] = 'D';
    r.date = 1765000000;
    r.results = {4000000000u, 123456789u, 1234, 17, 5678, 2, 130};
    return r;
}

TEST(PlayIdentity, TheLayoutKeepsTheIdentityBoardsHaveStored) {
    // "ZTPLAY2\0", version, seed, levels, step, passes, then each pass's outcome, all
    // little-endian. Changing this lets every stored play be ranked once more.
    PlayIdentity id(Sample());
    for (uint64_t i = 0; i < 130; ++i) id.AddPass(0x0123456789ABCDEFull * (i + 1));
    const std::vector<uint8_t>& b = id.Bytes();
    ASSERT_EQ(b.size(), 8u + 2 + 8 + 5 + 2 + 2 + 130 * 8);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), std::string("ZTPLAY2", 8));
    EXPECT_EQ(b[8] | b[9] << 8, SimulationVersion);
    EXPECT_EQ(b[25] | b[26] << 8, 130); // after the seed, the levels and the story step
    EXPECT_EQ(id.Id(), "227ca24537bdd0b114479d936da23e323e78548d789d7156f0140690161d4164");
}

// The rounds the game recorded keep their identities for as long as SimulationVersion stays.
TEST(PlayIdentity, ARecordedRoundKeepsItsIdentity) {
    zt::StartMedia(1, "", PlatformBackend::Null);
    static Replay r;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(
        std::string(ZENTARIS_SOURCE_DIR) + "/tests/replays/score-attack-two-boosts.ztr", r, error))
        << error;
    EXPECT_EQ(VerifyReplay(r).playId,
              "c0048e20c9d40e5fb4016a3d2264161cb028f0eea998e8751c0040d51c8daeb2");
}

// The directions every pass of a made-up round holds: ChaseNearest's, with changes.
uint8_t steering[MaxRoundPasses];
int SteerByTable(int pass) {
    return steering[pass];
}

TEST(PlayIdentity, CopiesThatPlayTheSameRoundAreOnePlayAndAnyOtherPassIsAnother) {
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {3, 4, 3, 3, 4};
    static Replay base;
    base = zt::MakeReplay(77, levels, 0, zt::ChaseNearest, "BAD");
    const Verdict own = VerifyReplay(base);
    ASSERT_TRUE(own.ok) << own.firstBadPass;
    ASSERT_EQ(own.playId.size(), 64u);
    const int passes = base.results.passes;
    ASSERT_GT(passes, 1000);

    // Both directions of a pair, held where the amoeba's speed comes back to the same bits,
    // and where it stays a bit off for a while without ever moving the amoeba elsewhere.
    using zt::PairEffect;
    const std::vector<int> upDown = zt::PairPasses(base, PadUp | PadDown, PairEffect::Nothing, 2);
    const std::vector<int> leftRight =
        zt::PairPasses(base, PadLeft | PadRight, PairEffect::Nothing, 2);
    const std::vector<int> speedOnly =
        zt::PairPasses(base, PadLeft | PadRight, PairEffect::SpeedOnly, 2);
    ASSERT_EQ(upDown.size(), 2u);
    ASSERT_EQ(leftRight.size(), 2u);
    ASSERT_EQ(speedOnly.size(), 2u);
    // A pass where holding up as well changes the round, if only in the last bit.
    int changed = -1;
    for (int p = 200; p < passes - 1 && changed < 0; ++p) {
        static Replay probe;
        probe = base;
        probe.bits[p] |= PadUp;
        if (probe.bits[p] != base.bits[p] && !VerifyReplay(probe).ok) changed = p;
    }
    ASSERT_GE(changed, 0);

    const struct {
        const char* what;
        bool samePlay;
        std::function<void(Replay&)> change;
    } cases[] = {
        {"another name", true,
         [](Replay& r) { r.name[0] = 'T', r.name[1] = 'H', r.name[2] = 'F'; }},
        {"no name", true,
         [](Replay& r) { r.named = false, r.name[0] = r.name[1] = r.name[2] = 0; }},
        {"another date", true, [](Replay& r) { r.date += 86400 * 365; }},
        {"other directions in the ending pass", true,
         [&](Replay& r) { r.bits[passes - 1] ^= PadLeft | PadDown; }},
        {"up and down held in two more passes", true,
         [&](Replay& r) {
             for (int p : upDown) r.bits[p] |= PadUp | PadDown;
         }},
        {"left and right held in two more passes", true,
         [&](Replay& r) {
             for (int p : leftRight) r.bits[p] |= PadLeft | PadRight;
         }},
        {"left and right held where the speed stays off a while", true,
         [&](Replay& r) {
             for (int p : speedOnly) r.bits[p] |= PadLeft | PadRight;
         }},
        {"all of them at once", true,
         [&](Replay& r) {
             for (int p : upDown) r.bits[p] |= PadUp | PadDown;
             for (int p : leftRight) r.bits[p] |= PadLeft | PadRight;
             for (int p : speedOnly) r.bits[p] |= PadLeft | PadRight;
             r.name[2] = 'Z';
         }},
        {"up held in one pass where it tells, the round played on from there", false,
         [&](Replay& r) {
             memcpy(steering, base.bits, sizeof steering);
             steering[changed] |= PadUp;
             r = zt::MakeReplay(77, levels, 0, SteerByTable, "BAD");
         }},
        {"the seed", false,
         [&](Replay& r) { r = zt::MakeReplay(78, levels, 0, zt::ChaseNearest); }},
        {"a level", false,
         [&](Replay& r) {
             const int other[5] = {3, 4, 3, 4, 3};
             r = zt::MakeReplay(77, other, 0, zt::ChaseNearest);
         }},
        {"the story step", false,
         [&](Replay& r) {
             r = zt::MakeReplay(77, levels, storyMatches[0].handOffStep, zt::ChaseNearest);
         }},
    };
    for (const auto& c : cases) {
        static Replay r;
        r = base;
        c.change(r);
        // Whatever is held, the file goes through the game's own writer and reader.
        static Replay read;
        std::string error;
        const std::vector<uint8_t> file = EncodeReplay(r);
        ASSERT_TRUE(DecodeReplay(file.data(), file.size(), read, error)) << c.what << ": " << error;
        const Verdict v = VerifyReplay(read);
        ASSERT_TRUE(v.ok) << c.what << ": first bad pass " << v.firstBadPass;
        EXPECT_EQ(v.playId == own.playId, c.samePlay) << c.what;
    }
}

TEST(PlayIdentity, OnlyARoundThatPlaysToItsEndHasOne) {
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {3, 3, 3, 3, 3};
    static Replay r;
    r = zt::MakeReplay(5, levels, 0, zt::ChaseNearest, "BAD");
    r.hashes[2] ^= 1;
    const Verdict v = VerifyReplay(r);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.firstBadPass, 3 * ReplayHashInterval - 1);
    EXPECT_EQ(v.playId, "");
    // It stopped there: the round stands at that pass.
    EXPECT_EQ(v.results.passes, 3 * ReplayHashInterval);
}

} // namespace
