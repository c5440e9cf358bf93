// SPDX-License-Identifier: MIT
// The score file: round trips, the exact text format, tampering, damaged files, saving,
// and what a save never loses.
#include "base/session_state.h"
#include "records/records.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a file by the documented format with keys of the test's choosing, independently of
// the game's writer.
std::string Encode(const RankEntry (&table)[10], const int (&keys)[10], int speed, int story) {
    // Each entry becomes eight numbers: the key plus ScoreKeyOffset, three letters, then the score
    // and the parameter code, each as remainder and quotient by a weight w. Ten entries followed
    // by the speed, the story result and the checksum make 10 * 8 + 3 = 83 numbers.
    std::ostringstream out;
    int32_t sumW = 0, sumR = 0, w = 0;
    for (int k = 0; k < 10; ++k) {
        int key = keys[k], n1 = key + ScoreKeyOffset;
        int32_t n[8] = {n1};
        w = 0;
        // The weight adds up the letters' remainders by the key: key 7 with letters 65, 90 and 67
        // gives 2 + 6 + 4 = 12, plus three times ScoreLetterAddend. The letter's own number is
        // shifted by its position times n1 and then multiplied by the key, so an undamaged one is
        // a multiple of the key.
        for (int j = 0; j < 3; ++j) {
            n[j + 1] = (table[k].name[j] + j * n1) * key;
            w += table[k].name[j] % key + ScoreLetterAddend;
        }
        sumW += w;
        // Scores are unsigned but are split as signed numbers. 4294967290 becomes -6, and as C++
        // division truncates toward zero, neither its quotient nor its remainder is positive.
        // Quotient times w plus remainder is -6 again, which converts back to 4294967290.
        int32_t s = (int32_t)table[k].score;
        n[4] = s % w;
        n[5] = s / w;
        n[6] = table[k].paramCode % w;
        n[7] = table[k].paramCode / w;
        for (int32_t v : n) {
            // The remainder keeps the sign of v, so negative numbers lower the sum. All eight
            // numbers of an entry count, the key's included.
            sumR += v % ScoreCheckModulus;
            out << v << ' ';
        }
    }
    // After the loop w still holds the tenth entry's weight, and the story result is multiplied by
    // that one. A reader therefore needs the last name before it can recover the story result. The
    // speed and the story number are in neither sum.
    out << speed << ' ' << story * w << ' ' << sumW + sumR << ' ';
    return out.str();
}

// Splitting drops the separators and Join puts one space after each word, the last included, so
// Join(Words(text)) gives back exactly what Encode wrote. Tests damage a file by changing single
// words in between.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += w + " ";
    return s;
}

void Fill(RankEntry (&t)[10]) {
    // The scores fall from rank to rank and sit on the edges of the signed conversion: 4294967290
    // is -6 as a signed number, 2147483648 is the lowest 32-bit value and 2147483647 the highest.
    // The last one is zero, which has to survive as well.
    const uint32_t scores[10] = {4294967290u, 2147483648u, 2147483647u, 1300000000u, 999999999u,
                                 600000000u,  450000000u,  12345u,      10u,         0u};
    for (int k = 0; k < 10; ++k) {
        t[k].score = scores[k];
        t[k].name[0] = 65 + k;
        // Two letters lie outside ASCII. 204 is also the first letter of a marked or refilled
        // entry, but here it stands in third place and must come back like any other letter.
        t[k].name[1] = k == 3 ? 165 : 90 - k;
        t[k].name[2] = k == 7 ? 204 : 67;
        t[k].paramCode = k == 5 ? 11111 : 53531 - k;
    }
}

class ScoreFile : public ::testing::Test {
  protected:
    zt::TempDir dir;
    // The working directory belongs to the whole process, so TearDown has to restore it for the
    // tests that follow.
    std::string oldCwd;

    void SetUp() override {
        zt::StartMedia(7);
        char buf[4096];
        oldCwd = getcwd(buf, sizeof buf);
        ASSERT_EQ(0, chdir(dir.path.c_str()));
        // The new folder has no score file, so this read also fills in the default table.
        // ClearRecords must come after it, or the tests would start from those defaults instead of
        // zeros.
        ReadScoreFile(); // forgets what an earlier test's file was like
        ClearRecords();
    }
    void TearDown() override { ASSERT_EQ(0, chdir(oldCwd.c_str())); }

    // The state the program starts with, before the file is read.
    static void ClearRecords() {
        // The damage tests recognise a field that was never reached by these values: parameter
        // code 0, story result 0 and speed 2. The files they write hold speed 1 so that the two
        // cases differ.
        for (RankEntry& e : gRecords.ranking) e = RankEntry{0, {0, 0, 0}, 0};
        gSession.drawSpeed = 2;
        gRecords.storyResult = 0;
    }
    std::string File() const { return zt::ReadFile(dir / "score.zts"); }
    // A file of the folder as the messages name it.
    std::string Real(const std::string& name) const { return zt::RealPath(dir.path) + "/" + name; }
    static int Lines(const std::string& text) {
        return (int)std::count(text.begin(), text.end(), '\n');
    }

    // A refilled table has the same three letters in each entry and a score within 100000 above
    // (10 - k) * 654321. The first entry lies between 6543210 and 6643210, the last between 654321
    // and 754321. The step between ranks is larger than the spread, so scores must fall strictly
    // whatever was drawn.
    static void ExpectRefilled() {
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(204, gRecords.ranking[k].name[0]);
            EXPECT_EQ(190, gRecords.ranking[k].name[1]);
            EXPECT_EQ(178, gRecords.ranking[k].name[2]);
            EXPECT_GE(gRecords.ranking[k].score, (uint32_t)(10 - k) * 654321u);
            EXPECT_LE(gRecords.ranking[k].score, (uint32_t)(10 - k) * 654321u + 100000u);
            if (k > 0) {
                EXPECT_LT(gRecords.ranking[k].score, gRecords.ranking[k - 1].score);
            }
        }
    }
};

TEST_F(ScoreFile, RoundTripKeepsEveryEntryWhateverTheKeys) {
    RankEntry want[10];
    Fill(want);
    // The seed decides which keys the writer draws, so forty seeds try the same table under many
    // keys. Speed and story result vary with it too: seed 3 gives speed 1 and story result 10003.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        zt::Reseed(seed);
        std::copy(want, want + 10, gRecords.ranking);
        gSession.drawSpeed = seed % 2 ? 1 : 2;
        gRecords.storyResult = seed % 3 ? StoryWonPlatinum : 10000 + (int)seed;
        const int speed = gSession.drawSpeed, story = gRecords.storyResult;
        WriteScoreFile();
        ClearRecords();
        // ClearRecords leaves the speed at 2, which is the expected value for even seeds. 99 makes
        // sure that the speed compared below came from the file.
        gSession.drawSpeed = 99;
        ReadScoreFile();
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(want[k].score, gRecords.ranking[k].score) << k;
            EXPECT_EQ(want[k].paramCode, gRecords.ranking[k].paramCode) << k;
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(want[k].name[j], gRecords.ranking[k].name[j]) << k;
        }
        EXPECT_EQ(speed, gSession.drawSpeed);
        EXPECT_EQ(story, gRecords.storyResult);
    }
}

TEST_F(ScoreFile, WritesEightyThreeNumbersEachFollowedByOneSpaceOnOneLine) {
    Fill(gRecords.ranking);
    WriteScoreFile();
    std::string text = File();
    // The match covers the whole text, so it also rules out leading zeros, a minus before zero, a
    // missing last space and a line end.
    EXPECT_TRUE(std::regex_match(text, std::regex("((0|-?[1-9][0-9]*) ){83}"))) << text;
    EXPECT_FALSE(zt::FileExists(dir / "score.zts.tmp"));
    // Fresh keys each time: the same table is written differently.
    std::set<std::string> versions;
    for (int i = 0; i < 4; ++i) {
        WriteScoreFile();
        versions.insert(File());
    }
    // The keys are drawn at random and two saves may happen to agree, so the test asks only that
    // the four texts are not all the same.
    EXPECT_GT(versions.size(), 1u);
}

TEST_F(ScoreFile, ReadsAFileWrittenByTheDocumentedFormula) {
    RankEntry want[10];
    Fill(want);
    // The file comes from Encode, so a mistake shared by the game's writer and reader would show
    // here. Keys small and large matter: for the first entry key 3 leaves remainders 2, 0 and 1,
    // while for the second key 97 exceeds all three letters and leaves 66, 89 and 67 whole.
    const int keys[10] = {3, 97, 10, 50, 11, 7, 60, 13, 89, 4};
    zt::WriteFile(dir / "score.zts", Encode(want, keys, 1, StoryWonGold));
    ReadScoreFile();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(want[k].score, gRecords.ranking[k].score) << k;
        EXPECT_EQ(want[k].paramCode, gRecords.ranking[k].paramCode) << k;
        EXPECT_EQ(want[k].name[1], gRecords.ranking[k].name[1]) << k;
    }
    EXPECT_EQ(1, gSession.drawSpeed);
    EXPECT_EQ(StoryWonGold, gRecords.storyResult);
}

TEST_F(ScoreFile, NoFileGivesTheDefaultTable) {
    gSession.drawSpeed = 2;
    ReadScoreFile();
    for (int k = 0; k < 10; ++k) {
        // The scores go from 900000000 down to 450000000, and the names from three letters 90 (Z)
        // down to three letters 81 (Q).
        EXPECT_EQ(900000000u - 50000000u * k, gRecords.ranking[k].score);
        EXPECT_EQ(34334, gRecords.ranking[k].paramCode);
        for (int c : gRecords.ranking[k].name) EXPECT_EQ(90 - k, c);
    }
    // The default story result is not one fixed number, so only its range can be checked.
    EXPECT_GE(gRecords.storyResult, 10000);
    EXPECT_LE(gRecords.storyResult, 15000);
    EXPECT_EQ(2, gSession.drawSpeed);
}

TEST_F(ScoreFile, ALetterTheKeyDoesNotDivideMarksOnlyItsEntry) {
    RankEntry want[10];
    Fill(want);
    want[4].name[2] = 90; // 90 mod 10 = 0: the weight does not depend on this letter
    // Rank 5 gets key 10 because its third letter, 90, is a multiple of it. Its weight thus stays
    // the same when that letter is damaged, and the score can still be decoded.
    const int keys[10] = {5, 5, 5, 5, 10, 5, 5, 5, 5, 5};
    std::vector<std::string> words = Words(Encode(want, keys, 2, StoryLostFinal));
    // Third letter of rank 5, moved by the check modulus: same remainder, not a multiple of 10.
    std::string& letter = words[4 * 8 + 3];
    // Adding the modulus to a positive number leaves its remainder, and so the checksum,
    // unchanged. Only the divisibility by the key can give the damage away.
    letter = std::to_string(std::stoi(letter) + ScoreCheckModulus);
    zt::WriteFile(dir / "score.zts", Join(words));
    ReadScoreFile();
    EXPECT_EQ(204, gRecords.ranking[4].name[0]);
    EXPECT_EQ(190, gRecords.ranking[4].name[1]);
    EXPECT_EQ(178, gRecords.ranking[4].name[2]);
    EXPECT_EQ(want[4].score, gRecords.ranking[4].score); // the check still holds: nothing refilled
    // The neighbours on both sides keep their names, which shows that the mark stays within one
    // entry.
    EXPECT_EQ(want[3].name[0], gRecords.ranking[3].name[0]);
    EXPECT_EQ(want[5].name[0], gRecords.ranking[5].name[0]);
    EXPECT_EQ(StoryLostFinal, gRecords.storyResult);
}

TEST_F(ScoreFile, AChangedScoreNumberFailsTheCheckAndRefills) {
    RankEntry want[10];
    Fill(want);
    const int keys[10] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // With eight numbers to an entry, these are words 20 and 21. Adding 1 to either changes its
    // remainder by the modulus and with it the checksum.
    for (int position : {4, 5}) { // "score mod W" and "score div W" of rank 3
        SCOPED_TRACE(position);
        ClearRecords();
        std::vector<std::string> words = Words(Encode(want, keys, 1, StoryWonSilver));
        std::string& n = words[2 * 8 + position];
        n = std::to_string(std::stoll(n) + 1);
        zt::WriteFile(dir / "score.zts", Join(words));
        ReadScoreFile();
        ExpectRefilled();
        // The checksum is the last number, so everything before it has been decoded when the check
        // fails. The refill replaces names and scores, while parameter codes, speed and story
        // result stay as read.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(want[k].paramCode, gRecords.ranking[k].paramCode);
        EXPECT_EQ(1, gSession.drawSpeed);
        EXPECT_EQ(StoryWonSilver, gRecords.storyResult);
    }
}

TEST_F(ScoreFile, DamagedFilesRefillAndKeepWhatWasNotReached) {
    RankEntry want[10];
    Fill(want);
    const int keys[10] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<std::string> good = Words(Encode(want, keys, 1, StoryWonBronze));
    // Each call damages a fresh copy of the good words, so one case never carries over into the
    // next.
    auto with = [&](size_t index, const std::string& value) {
        std::vector<std::string> w = good;
        w[index] = value;
        return Join(w);
    };
    struct Case {
        const char* name;
        std::string text;
        int entriesRead; // entries decoded before reading stopped
        bool speedRead;
        bool storyRead = false;
    };
    // An index divided by 8 gives the number of whole entries before the damage: word 17 is in the
    // third entry, so 2 were read, and word 24 is the fourth entry's key, so 3 were. The first 43
    // words hold 5 entries and three words of a sixth. The binary case gives its length, 7,
    // explicitly.
    const Case cases[] = {
        {"empty", "", 0, false},
        {"ends early", Join({good.begin(), good.begin() + 43}), 5, false},
        {"ends before the checksum", Join({good.begin(), good.end() - 1}), 10, true, true},
        {"not an integer", with(17, "12x"), 2, false},
        {"a word", with(0, "score"), 0, false},
        {"beyond 32 bits", with(9, "99999999999"), 1, false},
        {"below 32 bits", with(9, "-2147483649"), 1, false},
        {"key zero", with(24, std::to_string(ScoreKeyOffset)), 3, false},
        {"key negative", with(24, "-5"), 3, false},
        {"binary", std::string("\x01\xff\x80 7 7", 7), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        zt::WriteFile(dir / "score.zts", c.text);
        ReadScoreFile();
        ExpectRefilled();
        // Entries past the point of damage still have the parameter code 0 from ClearRecords,
        // although their names and scores were refilled like the rest.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(k < c.entriesRead ? want[k].paramCode : 0, gRecords.ranking[k].paramCode)
                << k;
        EXPECT_EQ(c.speedRead ? 1 : 2, gSession.drawSpeed);
        EXPECT_EQ(c.storyRead ? StoryWonBronze : 0, gRecords.storyResult);
    }
}

TEST_F(ScoreFile, RandomlyDamagedFilesNeverCrash) {
    // Extreme values everywhere exercise the wrapping arithmetic (run under UBSan).
    std::mt19937 rng(12345);
    RankEntry want[10];
    Fill(want);
    const int keys[10] = {3, 97, 10, 50, 11, 7, 60, 13, 89, 4};
    std::vector<std::string> good = Words(Encode(want, keys, 2, StoryWonGold));
    const char* extremes[] = {"2147483647", "-2147483648", "0", "-1", "1", "18", "17", "-17"};
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> w = good;
        // One to six edits are made per round: an extreme value, a random 32-bit number, a cut at
        // some word, or an extra digit that may push a number past 32 bits. The generator has a
        // fixed seed, so a failing round comes back on the next run.
        int edits = 1 + (int)(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            size_t i = rng() % w.size();
            switch (rng() % 4) {
            case 0:
                w[i] = extremes[rng() % 8];
                break;
            case 1:
                w[i] = std::to_string((int32_t)rng());
                break;
            case 2:
                w.resize(i);
                break;
            default:
                w[i] += std::to_string(rng() % 10);
            }
            // A cut at word 0 leaves nothing, and the next edit would then take a remainder by a
            // size of zero.
            if (w.empty()) break;
        }
        ClearRecords();
        zt::WriteFile(dir / "score.zts", Join(w));
        ReadScoreFile();
        // A damaged file may be marked, refilled or still accepted, so no exact result is
        // expected. What must hold in each case is that every letter fits in 0 to 255.
        for (const RankEntry& r : gRecords.ranking)
            for (int c : r.name) ASSERT_TRUE(c >= 0 && c <= 255);
    }
}

TEST_F(ScoreFile, AFailedSaveSaysWhyAndLeavesTheOldFileIntact) {
    Fill(gRecords.ranking);
    WriteScoreFile();
    const std::string before = File();
    // The temporary file cannot be created (a folder is in its way): nothing is replaced.
    ASSERT_EQ(0, mkdir((dir / "score.zts.tmp").c_str(), 0755));
    // The table now differs from the saved one, so an unchanged file afterwards means that the
    // save really replaced nothing.
    gRecords.ranking[0].score = 1;
    testing::internal::CaptureStderr();
    WriteScoreFile();
    EXPECT_EQ("zentaris: could not save " + Real("score.zts") +
                  ": cannot create score.zts.tmp: File exists\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(before, File());
    ASSERT_EQ(0, rmdir((dir / "score.zts.tmp").c_str()));
    // The same when the folder has no file yet: nothing appears, nothing crashes.
    ASSERT_EQ(0, unlink((dir / "score.zts").c_str()));
    ASSERT_EQ(0, mkdir((dir / "score.zts.tmp").c_str(), 0755));
    testing::internal::CaptureStderr();
    WriteScoreFile();
    EXPECT_EQ(1, Lines(testing::internal::GetCapturedStderr()));
    EXPECT_FALSE(zt::FileExists(dir / "score.zts"));
}

TEST_F(ScoreFile, SavedTextIsTheDocumentedFormatByteForByte) {
    RankEntry want[10];
    Fill(want);
    std::copy(want, want + 10, gRecords.ranking);
    gSession.drawSpeed = 1;
    gRecords.storyResult = StoryWonGold;
    WriteScoreFile();
    const std::string text = File();
    std::vector<std::string> words = Words(text);
    // This has to be an assertion that stops the test, because the loop below reads words up to
    // index 72.
    ASSERT_EQ(83u, words.size());
    // The keys the game drew, then the whole file by the formula under those keys.
    int keys[10];
    // The keys are random, but each entry's first number is its key plus ScoreKeyOffset, so they
    // can be taken back out of the file. Encode then has to give the same text, checksum and
    // spacing included.
    for (int k = 0; k < 10; ++k) keys[k] = std::stoi(words[8 * k]) - ScoreKeyOffset;
    EXPECT_EQ(Encode(want, keys, 1, StoryWonGold), text);
}

TEST_F(ScoreFile, ShutdownSavesOnlyWhatChanged) {
    struct Case {
        const char* name;
        void (*change)();
        bool saves;
    };
    // Each change differs from both starting tables. Parameter code 11111, for example, replaces
    // 34334 from the defaults or 53531 from Fill. The first case shows that having no file is no
    // reason to write one.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a score", [] { gRecords.ranking[9].score += 1; }, true},
        {"a letter typed", [] { gRecords.ranking[4].name[2] = 165; }, true},
        {"a parameter code", [] { gRecords.ranking[0].paramCode = 11111; }, true},
        {"the story placement", [] { gRecords.storyResult = StoryLostRound2; }, true},
        {"the draw speed", [] { gSession.drawSpeed = 1; }, true},
    };
    for (bool fromFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromFile ? ", read from a file" : ", no file"));
            unlink("score.zts");
            ClearRecords();
            if (fromFile) {
                Fill(gRecords.ranking);
                WriteScoreFile();
            }
            // This is taken before the read, so the comparison below also covers the read itself:
            // neither it nor the shutdown may alter the file.
            const std::string before = File();
            ReadScoreFile();
            c.change();
            std::vector<std::string> trace = zt::CaptureTrace(SaveRecordsIfChanged);
            EXPECT_EQ(c.saves ? std::vector<std::string>{"write score.zts"}
                              : std::vector<std::string>{},
                      trace);
            if (!c.saves) {
                EXPECT_EQ(before, File());
            }
            // What was just written is what the file holds: nothing more to save.
            EXPECT_TRUE(zt::CaptureTrace(SaveRecordsIfChanged).empty());
        }
    }
    // Leaving the ranking screen saves too, and counts as the last save.
    ReadScoreFile();
    // WriteScoreFile must update what SaveRecordsIfChanged compares against, or this letter would
    // be saved a second time at shutdown.
    gRecords.ranking[2].name[0] = 'Q';
    WriteScoreFile();
    EXPECT_TRUE(zt::CaptureTrace(SaveRecordsIfChanged).empty());
}

TEST_F(ScoreFile, TheFirstSaveOverAFileThatFailedToReadKeepsItsBytes) {
    RankEntry want[10];
    Fill(want);
    const int keys[10] = {5, 5, 5, 5, 10, 5, 5, 5, 5, 5};
    const std::string good = Encode(want, keys, 2, StoryLostFinal);
    std::vector<std::string> words = Words(good);
    // Word 35 is the third letter of rank 5, moved by the modulus so that the checksum still
    // holds. One marked entry is enough for the old file to be kept, even though the table is not
    // refilled.
    words[4 * 8 + 3] = std::to_string(std::stoi(words[4 * 8 + 3]) + ScoreCheckModulus);
    struct Case {
        const char* name;
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {"fails the check", "1 2 3 edited\n", true},
        {"a letter marks its entry", Join(words), true},
        {"empty", "", true},
        {"as the game writes it", good, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An older copy is there from the start, so the test can see whether it moves to .1 or
        // stays where it is. In the last case the score file was read in full, and nothing may
        // move.
        zt::WriteFile(dir / "score.zts.damaged", "an older damaged file");
        zt::WriteFile(dir / "score.zts", c.text);
        ReadScoreFile();
        testing::internal::CaptureStderr();
        WriteScoreFile();
        std::string err = testing::internal::GetCapturedStderr();
        if (c.kept) {
            EXPECT_EQ(c.text, zt::ReadFile(dir / "score.zts.damaged"));
            EXPECT_EQ("an older damaged file", zt::ReadFile(dir / "score.zts.damaged.1"));
            EXPECT_EQ("zentaris: " + Real("score.zts") +
                          " could not be read; its old contents are kept in " +
                          Real("score.zts.damaged") + "\n",
                      err);
        } else {
            EXPECT_EQ("an older damaged file", zt::ReadFile(dir / "score.zts.damaged"));
            EXPECT_EQ("", err);
        }
        EXPECT_NE(c.text, File());
        // Only the first save: the file now holds what the game wrote.
        zt::WriteFile(dir / "score.zts.damaged", "kept");
        testing::internal::CaptureStderr();
        WriteScoreFile();
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        EXPECT_EQ("kept", zt::ReadFile(dir / "score.zts.damaged"));
    }
}

TEST_F(ScoreFile, EachDamagedFileIsKeptAndOnlyTheOldestBeyondFiveGoes) {
    // Seven runs in a row, each finding the file damaged anew.
    for (int run = 1; run <= 7; ++run) {
        zt::WriteFile(dir / "score.zts", "damaged in run " + std::to_string(run));
        ReadScoreFile();
        testing::internal::CaptureStderr();
        WriteScoreFile();
        // The text is not needed, but the capture must end here, since GoogleTest allows only one
        // capture of stderr at a time.
        testing::internal::GetCapturedStderr();
    }
    const struct {
        const char* copy;
        const char* bytes; // nullptr: not there
    } kept[] = {
        {"score.zts.damaged", "damaged in run 7"},   {"score.zts.damaged.1", "damaged in run 6"},
        {"score.zts.damaged.2", "damaged in run 5"}, {"score.zts.damaged.3", "damaged in run 4"},
        {"score.zts.damaged.4", "damaged in run 3"}, {"score.zts.damaged.5", nullptr},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.copy);
        EXPECT_EQ(zt::FileExists(dir / k.copy), k.bytes != nullptr);
        if (k.bytes) {
            EXPECT_EQ(k.bytes, zt::ReadFile(dir / k.copy));
        }
    }
    EXPECT_FALSE(zt::FileExists(dir / "score.zts.damaged.tmp"));
}

TEST_F(ScoreFile, ADamagedFileWhoseBytesCannotBeKeptIsNotSavedOver) {
    zt::WriteFile(dir / "score.zts", "7 7 7");
    ReadScoreFile();
    // The copy is first written under a temporary name, and a folder by that name makes keeping
    // the old bytes fail. The save must then stop before it touches score.zts.
    ASSERT_EQ(0, mkdir((dir / "score.zts.damaged.tmp").c_str(), 0755));
    testing::internal::CaptureStderr();
    WriteScoreFile();
    EXPECT_EQ("zentaris: could not save " + Real("score.zts") +
                  ": cannot keep its old contents in score.zts.damaged: cannot create "
                  "score.zts.damaged.tmp: File exists\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ("7 7 7", File());
    EXPECT_FALSE(zt::FileExists(dir / "score.zts.damaged"));
    ASSERT_EQ(0, rmdir((dir / "score.zts.damaged.tmp").c_str()));
    // The failed attempt must not use up the need to keep the old contents: this later save still
    // copies them first.
    WriteScoreFile(); // the way is clear now
    EXPECT_EQ("7 7 7", zt::ReadFile(dir / "score.zts.damaged"));
}

TEST_F(ScoreFile, AFileThatCannotBeReadIsNeverSavedOver) {
    // A link to itself cannot be opened, even by root.
    ASSERT_EQ(0, symlink("score.zts", "score.zts"));
    testing::internal::CaptureStderr();
    ReadScoreFile();
    EXPECT_EQ("zentaris: cannot read " + Real("score.zts") +
                  " (Too many levels of symbolic links); this run will not save over it\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(900000000u, gRecords.ranking[0].score); // the defaults meanwhile
    gRecords.ranking[0].score = 1;
    // Both ways of saving have to refuse. The score changed above gives SaveRecordsIfChanged
    // something to save, as it would otherwise stay silent.
    for (void (*save)() : {WriteScoreFile, SaveRecordsIfChanged}) {
        testing::internal::CaptureStderr();
        save();
        EXPECT_EQ("zentaris: could not save " + Real("score.zts") +
                      ": it could not be read at start (Too many levels of symbolic links)\n",
                  testing::internal::GetCapturedStderr());
    }
    struct stat st;
    // lstat looks at the link itself, while stat would follow it and fail just as the read did.
    ASSERT_EQ(0, lstat("score.zts", &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(zt::FileExists(dir / "score.zts.tmp"));
}

TEST_F(ScoreFile, AFileWithoutReadPermissionIsNeverSavedOver) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file; the link case covers root";
    Fill(gRecords.ranking);
    WriteScoreFile();
    const std::string before = File();
    ASSERT_EQ(0, chmod("score.zts", 0));
    testing::internal::CaptureStderr();
    ReadScoreFile();
    gRecords.ranking[0].score = 1;
    WriteScoreFile();
    std::string err = testing::internal::GetCapturedStderr();
    // The permission must be back before File() can compare the contents.
    ASSERT_EQ(0, chmod("score.zts", 0644));
    // One line comes from the read and one from the refused save.
    EXPECT_EQ(2, Lines(err)) << err;
    EXPECT_NE(std::string::npos, err.find("(Permission denied); this run will not save over it"));
    EXPECT_EQ(before, File());
}

TEST_F(ScoreFile, AFifoIsNeverWaitedForAndCountsAsDamaged) {
    ASSERT_EQ(0, mkfifo("score.zts", 0644));
    // SIGALRM ends the process by default, so a read that blocks fails instead of hanging. The
    // alarm is cancelled after the read, or it would go off during a later test.
    alarm(30); // a read that waits for a writer ends the test here
    testing::internal::CaptureStderr();
    ReadScoreFile();
    alarm(0);
    EXPECT_EQ("zentaris: " + Real("score.zts") + " is not a regular file; it counts as damaged\n",
              testing::internal::GetCapturedStderr());
    ExpectRefilled();
    // Saving replaces it with a file the game reads back; a FIFO has no bytes to keep.
    WriteScoreFile();
    struct stat st;
    ASSERT_EQ(0, lstat("score.zts", &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_FALSE(zt::FileExists(dir / "score.zts.damaged"));
    // Zero is overwritten by the read below, which shows that the table came from the file. The
    // first letter 204 tells the saved refill from the default table, where it would be 90.
    gRecords.ranking[0].score = 0;
    ReadScoreFile();
    EXPECT_EQ(204, gRecords.ranking[0].name[0]);
    EXPECT_NE(0u, gRecords.ranking[0].score);
}

} // namespace
