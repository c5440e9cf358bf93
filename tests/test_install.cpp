// An installed copy: its files, where a moved copy looks, the desktop validators, and a real
// run under Xvfb as an unprivileged user that must keep its records in that user's home and
// write nothing under the prefix.
#include "support/install_rig.h"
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

TEST(Install, PutsTheGameMediaAndDesktopFilesUnderThePrefixAndNothingElse) {
    zt::TempDir t;
    CommandResult r = zt::InstallInto(t.path, "/opt/zentaris");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    std::string prefix = t / "opt/zentaris";
    std::set<std::string> installed;
    zt::ListFiles(prefix, installed);
    EXPECT_EQ(installed, zt::ExpectedInstall()); // no runner, tests or benchmark
    EXPECT_EQ(access((prefix + "/bin/zentaris").c_str(), X_OK), 0);

    std::string desktop = zt::ReadFile(prefix + "/share/applications/zentaris.desktop");
    for (const char* line : {"Exec=zentaris\n", "Icon=zentaris\n", "Categories=Game;ArcadeGame;\n",
                             "\nComment=", "\nComment[ja]="})
        EXPECT_TRUE(Contains(desktop, line)) << line;
    std::string meta = zt::ReadFile(prefix + "/share/metainfo/zentaris.metainfo.xml");
    EXPECT_TRUE(Contains(meta, "<release version=\"" + zt::ProjectVersion() + "\""));

    // PNG: the width and height stand big-endian at bytes 16 and 20.
    for (int size : {64, 256}) {
        std::string png = zt::ReadFile(prefix + "/share/icons/hicolor/" + std::to_string(size) +
                                       "x" + std::to_string(size) + "/apps/zentaris.png");
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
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
    ASSERT_EQ(rename((t / "opt/zentaris").c_str(), (t / "moved").c_str()), 0);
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

// An Xvfb server on a display number it picks itself, stopped when the object goes.
struct VirtualDisplay {
    pid_t pid = -1;
    int reader = -1;
    std::string name;

    explicit VirtualDisplay(const std::string& errFile) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = zt::Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24",
                         "-nolisten", "tcp"},
                        {}, "", errFile);
        close(fds[1]);
        // The number comes in more than one write, and Xvfb gives up if the pipe closes
        // before the last one: read up to the newline, close only when the server is done.
        reader = fds[0];
        std::string number;
        pollfd p = {reader, POLLIN, 0};
        char c;
        while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) == 1 &&
               read(reader, &c, 1) == 1)
            number += c;
        if (number.find('\n') != std::string::npos)
            name = ":" + std::to_string(atoi(number.c_str()));
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (reader >= 0) close(reader);
    }
};

// The game started in a process group of its own, so a hung run is ended whole.
struct GameRun {
    pid_t pid = -1;
    int code = -2;

    GameRun(const std::vector<std::string>& argv, const std::string& errFile)
        : pid(zt::Spawn(argv, {}, "", errFile, true)) {}
    // True once the game has ended; `code` is then its exit code, -1 if it did not exit.
    bool Ended() {
        int status;
        if (pid > 0 && code == -2 && waitpid(pid, &status, WNOHANG) == pid)
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code != -2;
    }
    // The exit code, or -1 when the game is still running after `seconds`.
    int Wait(int seconds) {
        for (int i = 0; i < seconds * 10 && !Ended(); ++i) usleep(100000);
        return Ended() ? code : -1;
    }
    ~GameRun() {
        if (pid <= 0 || Ended()) return;
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// What the window shows, read from one column of pixels through the X server: the title
// entry the menu's blinking frame marks, the ranking screen (its orange rule), or neither.
constexpr int OnRanking = -1, Unknown = 0, RankingEntry = 355;

int ReadScreen(const std::string& display, const std::string& window) {
    CommandResult r =
        RunCommand({"import", "-window", window, "-crop", "1x380+216+50", "-depth", "8", "txt:-"},
                   {"DISPLAY=" + display});
    std::map<int, std::array<int, 3>> column;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        int x, y, red, green, blue;
        if (sscanf(line.c_str(), "%d,%d: (%d,%d,%d", &x, &y, &red, &green, &blue) == 5)
            column[50 + y] = {red, green, blue};
    }
    if (column[55] == std::array<int, 3>{230, 120, 30}) return OnRanking;
    // The frame's left edge at x 216 blinks through (150 + 10k, 200 - 10k, 200).
    for (int entry = 250; entry <= 390; entry += 35) {
        std::array<int, 3> p = column[entry + 14];
        if (p[2] == 200 && p[0] >= 150 && p[0] <= 240 && p[0] + p[1] == 350) return entry;
    }
    return Unknown;
}

// Size, mode and modification time of everything below root.
std::string Snapshot(const std::string& root) {
    return RunCommand({"find", root, "-printf", "%p %s %m %T@\n"}).out;
}

TEST(InstalledGame, PlaysAsAnUnprivilegedUserAndKeepsItsRecordsInThatUsersHome) {
    if (geteuid() != 0) GTEST_SKIP() << "runs the game as user nobody: needs root";
    for (const char* tool : {"Xvfb", "xdotool", "import", "runuser"})
        if (!zt::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";

    zt::TempDir t;
    ASSERT_EQ(chmod(t.path.c_str(), 0755), 0); // nobody must reach the prefix and the home
    ASSERT_EQ(zt::InstallInto(t / "root", "/usr").code, 0);
    std::string prefix = t / "root/usr";
    ASSERT_EQ(RunCommand({"chmod", "-R", "a-w", t / "root"}).code, 0);
    std::string before = Snapshot(prefix);
    std::string home = t / "home";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    VirtualDisplay display(t / "xvfb.err");
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start:\n" << zt::ReadFile(t / "xvfb.err");
    auto xdo = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv, {"DISPLAY=" + display.name});
    };
    GameRun game({"runuser", "-u", "nobody", "--", "env", "-u", "XDG_DATA_HOME", "HOME=" + home,
                  "DISPLAY=" + display.name, "SDL_AUDIODRIVER=dummy", prefix + "/bin/zentaris"},
                 t / "game.err");
    std::string window;
    for (int i = 0; i < 150 && window.empty() && !game.Ended(); ++i) {
        window = xdo({"search", "--onlyvisible", "--name", "^Zentaris$"}).out;
        if (window.empty()) usleep(100000);
    }
    ASSERT_FALSE(window.empty()) << "no window on " << display.name << "; the game said:\n"
                                 << zt::ReadFile(t / "game.err") << "Xvfb said:\n"
                                 << zt::ReadFile(t / "xvfb.err");
    window = window.substr(0, window.find('\n'));
    xdo({"windowfocus", window});
    sleep(1);

    // Each tap is checked on the screen and repeated if the game missed it: the passes of a
    // loaded machine can outlast a tap. Held 120 ms, a tap stays shorter than the menus' repeat
    // guard at the normal drawing speed (six passes of 33 ms).
    auto tap = [&](const char* key) {
        xdo({"keydown", key, "sleep", "0.12", "keyup", key});
        usleep(350000);
    };
    auto screen = [&] { return ReadScreen(display.name, window); };
    int at = Unknown;
    for (int i = 0; i < 100 && (at = screen()) == Unknown; ++i) usleep(100000);
    ASSERT_NE(at, Unknown) << "the title menu did not show";
    for (int i = 0; i < 20 && (at = screen()) != RankingEntry; ++i)
        tap(at < RankingEntry ? "Down" : "Up");
    ASSERT_EQ(at, RankingEntry);
    for (int i = 0; i < 5 && screen() != OnRanking; ++i) tap("Right");
    ASSERT_EQ(screen(), OnRanking);
    for (int i = 0; i < 5 && screen() == OnRanking; ++i) tap("Down"); // leaving it saves
    ASSERT_NE(screen(), OnRanking);
    usleep(500000);
    xdo({"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"});
    ASSERT_EQ(game.Wait(15), 0) << zt::ReadFile(t / "game.err");

    // Every picture, sound, tune and the icon came from the installed data folder.
    EXPECT_FALSE(Contains(zt::ReadFile(t / "game.err"), "missing")) << zt::ReadFile(t / "game.err");

    std::string records = home + "/.local/share/zentaris";
    for (const std::string& made : {home + "/.local", home + "/.local/share", records})
        EXPECT_EQ(ModeOf(made), 0700) << made;
    struct stat st;
    ASSERT_EQ(stat((records + "/score.zts").c_str(), &st), 0) << "no records in the user's home";
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(Snapshot(prefix), before) << "something under the prefix changed";

    // The saved file reads back whole: the first table, unmarked.
    zt::TempDir check;
    zt::WriteFile(check / "score.zts", zt::ReadFile(records + "/score.zts"));
    ASSERT_EQ(zt::RunHeadless(
                  {"--dir", check.path, "--frames", "1", "--dump", "0:" + (check / "state.json")}),
              0);
    zt::Json state = zt::ReadJson(check / "state.json");
    EXPECT_EQ(state["drawSpeed"].Int(), 2);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(state["ranking"][k]["name"][0].Int(), 'Z' - k);
}

} // namespace
