// SPDX-License-Identifier: MIT
// settings.ini: read leniently, written atomically, kept across runs, never in the way of a
// start, and never touching the records.
#include "support/test_support.h"

#include "app/settings.h"
#include "platform/platform_control.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::string_literals;

// The settings that the tests compare as a whole. The lines kept for unknown keys are not among
// them and are checked separately.
struct Values {
    int music, effects, scaling;
    bool fullscreen;
    int width, height;
};

Values Of(const Settings& s) {
    return {s.musicVolume, s.effectsVolume, s.scaling, s.fullscreen, s.windowWidth, s.windowHeight};
}

bool operator==(const Values& a, const Values& b) {
    return a.music == b.music && a.effects == b.effects && a.scaling == b.scaling &&
           a.fullscreen == b.fullscreen && a.width == b.width && a.height == b.height;
}

// GoogleTest prints values through this operator, so a failed comparison shows the settings in
// readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Values& v) {
    return o << v.music << " " << v.effects << " " << v.scaling << " " << v.fullscreen << " "
             << v.width << "x" << v.height;
}

// A width and height of 0 mean that no size was set, in which case SettingsText writes no window
// lines.
const Values Defaults = {10, 10, ScalingSmooth, false, 0, 0};

TEST(SettingsFile, ReadsWhatItCanAndCountsTheRest) {
    // The count of skipped lines covers bad values, unknown keys and lines without an equals sign,
    // but not blank lines, comments or a key given twice. The out-of-range case has seven lines
    // and skips all seven, so each value keeps its default. The damaged text needs the s suffix,
    // as it would otherwise end at its first zero byte.
    struct Case {
        const char* name;
        std::string text;
        Values want;
        int skipped;
    } cases[] = {
        {"empty", "", Defaults, 0},
        {"all keys",
         "music_volume = 3\neffects_volume = 0\nscaling = whole\nfullscreen = on\n"
         "window_width = 1280\nwindow_height = 960\n",
         {3, 0, ScalingWhole, true, 1280, 960},
         0},
        {"spacing, comments, CRLF",
         "# mine\r\n\t music_volume=7 \r\n; old style\r\n\r\n"
         "fullscreen =true\r\n",
         {7, 10, ScalingSmooth, true, 0, 0},
         0},
        {"other spellings of yes and no", "fullscreen = yes\nfullscreen = 0\n", Defaults, 0},
        {"out of range and not numbers",
         "music_volume = 11\neffects_volume = -1\nmusic_volume = loud\neffects_volume = 5x\n"
         "window_width = 0\nwindow_height = 99999999\nmusic_volume =\n",
         Defaults, 7},
        {"bad ones skipped, good ones kept",
         "music_volume = 4\nscaling = huge\nfullscreen = maybe\neffects_volume = 6\n",
         {4, 6, ScalingSmooth, false, 0, 0},
         2},
        {"unknown keys and lines without =",
         "colour_theme = night\njust words\n"
         "music_volume = 2\n",
         {2, 10, ScalingSmooth, false, 0, 0},
         2},
        {"a later key wins",
         "music_volume = 2\nmusic_volume = 8\n",
         {8, 10, ScalingSmooth, false, 0, 0},
         0},
        {"damaged", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe=\x01\n"s, Defaults, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        std::string problem;
        EXPECT_EQ(ParseSettings(c.text, s, problem), c.skipped);
        EXPECT_EQ(Of(s), c.want);
        if (c.skipped) {
            // A search backwards from position 0 can only match at the start, so this tests that
            // the message begins with the word and a line reference.
            EXPECT_EQ(problem.rfind("line ", 0), 0u) << problem;
        }
    }
}

TEST(SettingsFile, WritesBackWhatItReadsAndKeepsKeysItDoesNotKnow) {
    Settings s;
    std::string problem;
    ASSERT_EQ(ParseSettings("colour_theme = night\nmusic_volume = 6\nscaling = whole\n"
                            "window_width = 800\nwindow_height = 600\n",
                            s, problem),
              1);
    // An unknown key is counted as skipped and yet kept, so writing the settings does not lose it.
    // Reading the text and writing it again must give the same text, or the file would change with
    // each save.
    std::string text = SettingsText(s);
    EXPECT_NE(text.find("colour_theme = night\n"), std::string::npos) << text;
    Settings again;
    EXPECT_EQ(ParseSettings(text, again, problem), 1); // the kept line is still unknown
    EXPECT_EQ(Of(again), Of(s));
    EXPECT_EQ(SettingsText(again), text);
    // Junk is not a key to keep.
    Settings junk;
    EXPECT_EQ(ParseSettings("\x01\xff key = 1\n"s, junk, problem), 1);
    // A line whose key has unreadable bytes is counted but dropped, unlike colour_theme above.
    EXPECT_TRUE(junk.otherLines.empty());
    // Without a size of its own the window keeps choosing one for the display.
    EXPECT_EQ(SettingsText(Settings{}).find("window_"), std::string::npos);
}

// Runs the runner in dir; returns the dump after `turn` and fills stderr.
zt::Json RunIn(const zt::TempDir& dir, const std::string& keys, unsigned frames, unsigned turn,
               std::string& err) {
    std::string errFile = dir / "stderr";
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. The slash binds tighter than the plus, so the last argument is the turn, a
    // colon and the full path of the dump.
    EXPECT_EQ(0, zt::RunHeadless({"--dir", dir.path, "--frames", std::to_string(frames), "--keys",
                                  zt::KeyScript(dir, keys), "--trace", dir / "trace", "--dump",
                                  std::to_string(turn) + ":" + dir / "d.json"},
                                 errFile));
    err = zt::ReadFile(errFile);
    return zt::ReadJson(dir / "d.json");
}

TEST(SettingsFile, ChangesSurviveARestartAndLeaveTheRecordsAlone) {
    zt::TempDir dir;
    zt::PrepareMedia(dir);
    zt::WriteFile(dir / "score.zts", "1 2 3 edited");
    std::string records = zt::ReadFile(dir / "score.zts");
    std::string err;
    // Overlay: effects down twice, scaling to whole multiples, closed.
    zt::Json d = RunIn(dir, "2 H\n5 D\n8 L\n11 L\n14 D\n17 R\n20 H\n", 25, 24, err);
    EXPECT_EQ(d["settings"]["effectsVolume"].Int(), 8);
    EXPECT_EQ(zt::TraceLines(dir / "trace", "write").size(), 3u); // each change, at once
    EXPECT_FALSE(zt::FileExists(dir / "settings.ini.tmp"));

    // The second run has no key presses, so the values in its dump can only come from
    // settings.ini. They must be there by turn 0, and a run without changes must write nothing.
    d = RunIn(dir, "", 2, 0, err);
    EXPECT_EQ(d["settings"]["musicVolume"].Int(), 10);
    EXPECT_EQ(d["settings"]["effectsVolume"].Int(), 8);
    EXPECT_EQ(d["settings"]["scaling"].text, "whole");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(zt::TraceLines(dir / "trace", "write").empty());

    // The score file was damaged from the start, and neither run may repair, replace or move it.
    EXPECT_EQ(zt::ReadFile(dir / "score.zts"), records);
    EXPECT_EQ(zt::ReadFile(dir / "settings.ini"),
              "# Zentaris settings, saved by the game (F1 in the game changes them)\n"
              "music_volume = 10\neffects_volume = 8\nscaling = whole\nfullscreen = off\n");
}

TEST(SettingsFile, ADamagedFileStartsWithDefaultsAndOneLineOnStderr) {
    // The second text has three bad lines and the third is one line of 200000 characters. Each
    // must still give a single message, however many lines were skipped.
    const std::string damaged[] = {
        "\0\0\xff\xfe garbage = = =\n\x01\x02"s,
        "music_volume = loud\nvolume = 3\nscaling =\n",
        std::string(200000, 'x'),
    };
    for (const std::string& text : damaged) {
        zt::TempDir dir;
        zt::PrepareMedia(dir);
        zt::WriteFile(dir / "settings.ini", text);
        std::string err;
        zt::Json d = RunIn(dir, "", 2, 1, err);
        EXPECT_EQ(d["screenState"].Int(), 1);
        EXPECT_EQ(d["settings"]["musicVolume"].Int(), 10);
        EXPECT_EQ(d["settings"]["effectsVolume"].Int(), 10);
        EXPECT_EQ(d["settings"]["scaling"].text, "smooth");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("settings.ini"), std::string::npos) << err;
        EXPECT_EQ(zt::ReadFile(dir / "settings.ini"), text); // left as it was until a change
    }
}

// As score.zts: a folder or a FIFO by the name is said once and never waited for.
TEST(SettingsFile, NoFileByTheNameStartsWithDefaultsAndOneLineOnStderr) {
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each case can carry the
        // call that makes its obstacle.
        int (*make)(const char* path);
    } cases[] = {
        {"a folder", [](const char* path) { return mkdir(path, 0755); }},
        {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
    };
    for (const auto& c : cases) {
        zt::TempDir dir;
        zt::PrepareMedia(dir);
        ASSERT_EQ(0, c.make((dir / "settings.ini").c_str())) << c.what;
        std::string err;
        // No process writes to the FIFO, so a plain blocking open would keep the runner from ever
        // returning.
        zt::Json d = RunIn(dir, "", 2, 1, err);
        EXPECT_EQ(d["screenState"].Int(), 1) << c.what;
        EXPECT_EQ(d["settings"]["musicVolume"].Int(), 10) << c.what;
        EXPECT_EQ(err, "zentaris: cannot read " + zt::RealPath(dir.path) + "/settings.ini" +
                           " (not a regular file); the game starts with the default settings\n")
            << c.what;
    }
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFile) {
    zt::TempDir dir;
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // The settings file is found by a relative name, so the test has to work inside its own
    // folder.
    ASSERT_EQ(0, chdir(dir.path.c_str()));
    zt::WriteFile("settings.ini", "music_volume = 4\n");
    mkdir("settings.ini.tmp", 0755); // the temporary file cannot be made
    gSettings.musicVolume = 9;
    // The failure is reported by the return value, and the old text must still be there in full.
    // Once the folder is out of the way, the same call succeeds.
    EXPECT_FALSE(WriteSettingsFile());
    EXPECT_EQ(zt::ReadFile("settings.ini"), "music_volume = 4\n");
    rmdir("settings.ini.tmp");
    EXPECT_TRUE(WriteSettingsFile());
    ReadSettingsFile();
    EXPECT_EQ(gSettings.musicVolume, 9);
    ASSERT_EQ(0, chdir(cwd));
}

} // namespace

namespace {

// The player's full-screen toggle is saved at once; a resize once it has held still for
// half a second (30 turns), not at every step of a drag.
TEST(SettingsFile, WindowShapeIsSavedWhenThePlayerChangesIt) {
    zt::TempDir dir;
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(0, chdir(dir.path.c_str()));
    // gSettings is shared by the whole program and another test sets its music volume to 9, while
    // the values expected below start from the defaults.
    gSettings = Settings{};
    // The platform's shape now agrees with the settings, so the first WatchWindowShape call finds
    // no difference to save.
    PlatformSetWindowShape(false, 0, 0); // as the window opened
    // This reads the file into a Settings of its own, so it shows what was written and leaves
    // gSettings alone.
    auto saved = [] {
        Settings s;
        std::string problem;
        ParseSettings(zt::ReadFile("settings.ini"), s, problem);
        return Of(s);
    };
    WatchWindowShape();
    EXPECT_FALSE(zt::FileExists("settings.ini")); // nothing changed, nothing written

    PlatformSetWindowShape(true, 0, 0); // F11
    // One call is enough for the full-screen change, which does not wait for the shape to hold
    // still.
    WatchWindowShape();
    EXPECT_EQ(saved(), (Values{10, 10, ScalingSmooth, true, 0, 0}));

    PlatformSetWindowShape(true, 800, 600); // dragged...
    // Twenty turns are too few to save 800x600, and the next size starts the count again. After 29
    // more turns, 49 since the drag began, the saved width is still 0.
    for (int t = 0; t < 20; ++t) WatchWindowShape();
    PlatformSetWindowShape(true, 900, 700); // ...further
    for (int t = 0; t < 29; ++t) WatchWindowShape();
    EXPECT_EQ(saved().width, 0);
    // The thirtieth turn at 900x700 saves it. The size in between never reaches the file.
    WatchWindowShape();
    EXPECT_EQ(saved(), (Values{10, 10, ScalingSmooth, true, 900, 700}));
    ASSERT_EQ(0, chdir(cwd));
}

} // namespace
