// SPDX-License-Identifier: MIT
// A play's identity: SHA-256 against published and coreutils vectors, and the identity
// itself, which must stay what it is across versions (a board compares stored identities
// with new ones) and ignore everything a copier can change without playing.
#include "replay/play_identity.h"
#include "replay/sha256.h"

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

// A named round of 130 passes whose held keys change every seven passes.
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
    for (int i = 0; i < 130; ++i) r.bits[i] = (uint8_t)(i / 7 * 7 % 16);
    r.bits[129] = 0; // as recorded: the ending pass reads no keys
    r.hashCount = ReplayHashCount(130);
    for (int i = 0; i < r.hashCount; ++i) r.hashes[i] = 0x0123456789ABCDEFull * (i + 1);
    return r;
}

TEST(PlayIdentity, TheSampleKeepsTheIdentityBoardsHaveStored) {
    // "ZTPLAY1\0", version, seed, levels, step, passes, the directions of passes 0..128,
    // all little-endian. Changing this lets every stored play be ranked once more.
    EXPECT_EQ(PlayId(Sample()), "ce12be0960fcee2ac69301de3c0438c6656738105f7158292edc4fb420fe103a");
}

TEST(PlayIdentity, WhatACopierCanChangeWithoutPlayingLeavesItAloneAndThePlayDoesNot) {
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
        {"claimed results", true,
         [](Replay& r) { r.results.finalScore = 1, r.results.maxCombo = 0; }},
        {"claimed hashes", true, [](Replay& r) { r.hashes[0] ^= 1; }},
        {"directions in the ending pass", true, [](Replay& r) { r.bits[129] = 15; }},
        {"the seed's high half", false, [](Replay& r) { r.seed ^= 1ull << 40; }},
        {"a level", false, [](Replay& r) { r.paramLevel[4] = 4; }},
        {"the story step", false, [](Replay& r) { r.storyStep = 60; }},
        {"the simulation version", false, [](Replay& r) { r.simulationVersion = 2; }},
        {"one pass fewer", false, [](Replay& r) { r.results.passes = 129; }},
        {"the first pass's directions", false, [](Replay& r) { r.bits[0] = 8; }},
        {"the last steered pass's directions", false, [](Replay& r) { r.bits[128] ^= 1; }},
    };
    const std::string id = PlayId(Sample());
    for (const auto& c : cases) {
        Replay r = Sample();
        c.change(r);
        EXPECT_EQ(PlayId(r) == id, c.samePlay) << c.what;
    }
}

TEST(PlayIdentity, TheFileIsReadNotItsBytes) {
    // The same directions packed as other runs: a run of seven split in two.
    std::vector<uint8_t> file = EncodeReplay(Sample());
    const size_t runs = 60;
    ASSERT_EQ(file[runs] >> 4, 6) << "the sample's first run is seven passes";
    const uint8_t bits = file[runs] & 15;
    file[runs] = (uint8_t)(2 << 4 | bits);
    file.insert(file.begin() + runs + 1, (uint8_t)(3 << 4 | bits));
    const unsigned n = (unsigned)(file[58] | file[59] << 8) + 1;
    file[58] = (uint8_t)n;
    file[59] = (uint8_t)(n >> 8);
    const uint32_t crc = Crc32(file.data(), file.size() - 4);
    for (int i = 0; i < 4; ++i) file[file.size() - 4 + i] = (uint8_t)(crc >> (8 * i));

    static Replay read;
    std::string error;
    ASSERT_TRUE(DecodeReplay(file.data(), file.size(), read, error)) << error;
    EXPECT_NE(file, EncodeReplay(Sample()));
    EXPECT_EQ(PlayId(read), PlayId(Sample()));
}

} // namespace
