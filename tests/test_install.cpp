// SPDX-License-Identifier: MIT
// An installed copy: its files, where a moved copy looks, the desktop validators, and a real
// run under Xvfb as an unprivileged user that must keep its records in that user's home and
// write nothing under the prefix.
#include "support/install_rig.h"
#include "support/window_rig.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <map>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>

namespace {

using zt::CommandResult;
using zt::Contains;
using zt::ModeOf;
using zt::RunCommand;

// The staging folder stands in front of the prefix, so the installed tree is found at
// t/opt/zentaris. Comparing whole sets fails on a stray file as well as on a missing one.
TEST(Install, PutsTheGameMediaAndDesktopFilesUnderThePrefixAndNothingElse) {
    zt::TempDir t;
    CommandResult r = zt::InstallInto(t.path, "/opt/zentaris");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::string prefix = t / "opt/zentaris";
    std::set<std::string> installed;
    zt::ListFiles(prefix, installed);
    EXPECT_EQ(installed, zt::ExpectedInstall()); // no runner, tests or benchmark
    // The set of names says nothing about modes, so the execute bit is checked apart.
    EXPECT_EQ(access((prefix + "/bin/zentaris").c_str(), X_OK), 0);

    // The closing newline in the first three pins the whole value: "Exec=zentaris %f" would fail.
    // The leading newline in the Comment keys ties them to the start of a line.
    std::string desktop = zt::ReadFile(prefix + "/share/applications/zentaris.desktop");
    for (const char* line : {"Exec=zentaris\n", "Icon=zentaris\n", "Categories=Game;ArcadeGame;\n",
                             "\nComment=", "\nComment[ja]="})
        EXPECT_TRUE(Contains(desktop, line)) << line;
    // The release fragment stops after the version's closing quote, so further attributes may
    // follow it.
    std::string meta = zt::ReadFile(prefix + "/share/metainfo/zentaris.metainfo.xml");
    for (const std::string& part : {"<release version=\"" + zt::ProjectVersion() + "\"",
                                    std::string("<metadata_license>MIT</metadata_license>"),
                                    std::string("<project_license>MIT</project_license>")})
        EXPECT_TRUE(Contains(meta, part)) << part;

    // PNG: the width and height stand big-endian at bytes 16 and 20.
    for (int size : {64, 256}) {
        std::string png = zt::ReadFile(prefix + "/share/icons/hicolor/" + std::to_string(size) +
                                       "x" + std::to_string(size) + "/apps/zentaris.png");
        // Reading the height touches bytes 20 to 23, so a shorter file must end the test here.
        ASSERT_GE(png.size(), 24u);
        // A PNG starts with a byte outside ASCII; the letters follow it.
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // Without the casts a byte of 0x80 or more would be negative where char is signed, and its
        // sign bits would spread over the higher bytes. A width of 256 is stored as 0, 0, 1, 0 and
        // reads back as 1 << 8.
        auto be32 = [&](size_t at) {
            return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
                   (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
        };
        EXPECT_EQ(be32(16), size);
        EXPECT_EQ(be32(20), size);
    }
    EXPECT_TRUE(
        Contains(zt::ReadFile(prefix + "/share/icons/hicolor/scalable/apps/zentaris.svg"), "<svg"));
}

TEST(Install, AMovedCopyFindsItsMediaAndKeepsRecordsInTheUserDataFolder) {
    zt::TempDir t;
    ASSERT_EQ(zt::InstallInto(t.path, "/opt/zentaris").code, 0);
    // After the rename nothing is left at the place of installation, so the paths reported below
    // have to come from where the program now stands.
    ASSERT_EQ(rename((t / "opt/zentaris").c_str(), (t / "moved").c_str()), 0);
    // A usable XDG_DATA_HOME gets only "/zentaris" added, while HOME gets
    // "/.local/share/zentaris". The second HOME ends in a slash, which must not be doubled in the
    // result.
    struct Case {
        std::vector<std::string> env;
        std::string records;
    } cases[] = {
        {{"XDG_DATA_HOME=/data/u", "HOME=/home/u"}, "/data/u/zentaris"},
        {{"-XDG_DATA_HOME", "HOME=/home/u/"}, "/home/u/.local/share/zentaris"},
        // Empty and relative values are invalid and ignored.
        {{"XDG_DATA_HOME=", "HOME=/home/u"}, "/home/u/.local/share/zentaris"},
        {{"XDG_DATA_HOME=data", "HOME=/home/u"}, "/home/u/.local/share/zentaris"},
    };
    for (const Case& c : cases) {
        CommandResult r = RunCommand({t / "moved/bin/zentaris", "--help"}, c.env);
        SCOPED_TRACE(c.env[0]);
        ASSERT_EQ(r.code, 0) << r.err;
        // The line breaks on both sides make the path match as a whole line, not as the beginning
        // of a longer one.
        EXPECT_TRUE(Contains(r.out, "(installed) reads its media from\n  " + t / "moved" +
                                        "/share/zentaris/media\n"))
            << r.out;
        EXPECT_TRUE(Contains(r.out, "keeps its records in\n  " + c.records + "\n")) << r.out;
    }
}

TEST(Install, DesktopEntryAndAppStreamDataPassTheValidators) {
    zt::TempDir t;
    ASSERT_EQ(zt::InstallInto(t.path, "/usr").code, 0);
    struct Check {
        const char* tool;
        std::vector<std::string> argv;
    } checks[] = {
        {"desktop-file-validate",
         {"desktop-file-validate", t / "usr/share/applications/zentaris.desktop"}},
        {"appstreamcli",
         {"appstreamcli", "validate", "--no-net", t / "usr/share/metainfo/zentaris.metainfo.xml"}},
    };
    // One validator is enough for a result; the test counts as skipped only when neither could
    // run.
    int ran = 0;
    for (const Check& c : checks) {
        if (!zt::OnPath(c.tool)) continue;
        CommandResult r = RunCommand(c.argv);
        EXPECT_EQ(r.code, 0) << c.tool << ":\n" << r.out << r.err;
        ran += 1;
    }
    if (ran == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

// ---- the installed game in a real window --------------------------------------------------

// Size, mode and modification time of everything below root.
std::string Snapshot(const std::string& root) {
    // The time has a fraction of a second, so even a rewrite with the same size shows. A file
    // added or removed also changes its folder's time.
    return RunCommand({"find", root, "-printf", "%p %s %m %T@\n"}).out;
}

TEST(InstalledGame, PlaysAsAnUnprivilegedUserAndKeepsItsRecordsInThatUsersHome) {
    if (geteuid() != 0) GTEST_SKIP() << "runs the game as user nobody: needs root";
    for (const char* tool : {"Xvfb", "xdotool", "import", "runuser"})
        if (!zt::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    // This points into storage of the C library that a later getpw call may overwrite.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";

    zt::TempDir t;
    ASSERT_EQ(chmod(t.path.c_str(), 0755), 0); // nobody must reach the prefix and the home
    ASSERT_EQ(zt::InstallInto(t / "root", "/usr").code, 0);
    std::string prefix = t / "root/usr";
    // Must come before the snapshot, which records modes too.
    ASSERT_EQ(RunCommand({"chmod", "-R", "a-w", t / "root"}).code, 0);
    std::string before = Snapshot(prefix);
    std::string home = t / "home";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    // Root made the folder, so without this the game could not create anything in it. It starts
    // empty: whatever is found there later comes from this run.
    ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    // Declared before the game and so destroyed after it.
    zt::VirtualDisplay display(t / "xvfb.err");
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start:\n" << zt::ReadFile(t / "xvfb.err");
    auto xdo = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv, {"DISPLAY=" + display.name});
    };
    // With XDG_DATA_HOME removed the records fall back to HOME, which is set here because the
    // account's own home is not the one under test. The dummy audio driver needs no sound device.
    zt::WindowGame game({"runuser", "-u", "nobody", "--", "env", "-u", "XDG_DATA_HOME",
                         "HOME=" + home, "DISPLAY=" + display.name, "SDL_AUDIODRIVER=dummy",
                         prefix + "/bin/zentaris"},
                        t / "game.err");
    std::string window;
    // Waits at least 15 seconds (150 times 100 ms) for a window, but gives up at once if the game
    // has ended.
    for (int i = 0; i < 150 && window.empty() && !game.Ended(); ++i) {
        window = xdo({"search", "--onlyvisible", "--name", "^Zentaris$"}).out;
        if (window.empty()) usleep(100000);
    }
    ASSERT_FALSE(window.empty()) << "no window on " << display.name << "; the game said:\n"
                                 << zt::ReadFile(t / "game.err") << "Xvfb said:\n"
                                 << zt::ReadFile(t / "xvfb.err");
    // The search prints one window id per line; the first is used.
    window = window.substr(0, window.find('\n'));
    // The taps name no window, so their keys go to whichever has the focus.
    xdo({"windowfocus", window});
    sleep(1);

    // Each tap is checked on the screen and repeated if the game missed it: the passes of a
    // loaded machine can outlast a tap. Held 120 ms, a tap stays shorter than the menus' repeat
    // guard at the normal drawing speed (six passes of 33 ms).
    auto tap = [&](const char* key) {
        // One xdotool call does press, pause and release, so starting a second process cannot
        // lengthen the tap.
        xdo({"keydown", key, "sleep", "0.12", "keyup", key});
        usleep(350000);
    };
    auto screen = [&] { return zt::ReadScreen(display.name, window); };
    int at = zt::Unknown;
    for (int i = 0; i < 100 && (at = screen()) == zt::Unknown; ++i) usleep(100000);
    ASSERT_NE(at, zt::Unknown) << "the title menu did not show";
    // The screen values follow the menu's order, so a smaller one means the entry lies further
    // down. Reading again before each tap lets a missed one be repeated.
    for (int i = 0; i < 20 && (at = screen()) != zt::RankingEntry; ++i)
        tap(at < zt::RankingEntry ? "Down" : "Up");
    ASSERT_EQ(at, zt::RankingEntry);
    for (int i = 0; i < 5 && screen() != zt::OnRanking; ++i) tap("Right");
    ASSERT_EQ(screen(), zt::OnRanking);
    for (int i = 0; i < 5 && screen() == zt::OnRanking; ++i) tap("Down"); // leaving it saves
    ASSERT_NE(screen(), zt::OnRanking);
    usleep(500000);
    xdo({"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"});
    ASSERT_EQ(game.Wait(15), 0) << zt::ReadFile(t / "game.err");

    // Every picture, sound, tune and the icon came from the installed data folder.
    EXPECT_FALSE(Contains(zt::ReadFile(t / "game.err"), "missing")) << zt::ReadFile(t / "game.err");

    std::string records = home + "/.local/share/zentaris";
    // The home was empty, so the game made all three folders itself, and each must be closed to
    // other users.
    for (const std::string& made : {home + "/.local", home + "/.local/share", records})
        EXPECT_EQ(ModeOf(made), 0700) << made;
    struct stat st;
    // The owner check below reads st, which is filled only if this succeeds.
    ASSERT_EQ(stat((records + "/score.zts").c_str(), &st), 0) << "no records in the user's home";
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(Snapshot(prefix), before) << "something under the prefix changed";

    // The saved file reads back whole: the first table, unmarked.
    zt::TempDir check;
    // Works on a copy, so the headless run cannot alter the records just checked.
    zt::WriteFile(check / "score.zts", zt::ReadFile(records + "/score.zts"));
    ASSERT_EQ(zt::RunHeadless(
                  {"--dir", check.path, "--frames", "1", "--dump", "0:" + (check / "state.json")}),
              0);
    zt::Json state = zt::ReadJson(check / "state.json");
    EXPECT_EQ(state["drawSpeed"].Int(), 2);
    // The first letters run backwards from Z: row 0 gives 'Z', row 9 gives 'Q'.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(state["ranking"][k]["name"][0].Int(), 'Z' - k);
}

} // namespace
