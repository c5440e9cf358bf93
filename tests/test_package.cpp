// SPDX-License-Identifier: MIT
// The Debian package CPack makes from the build: its fields, its dependencies, Debian's layout
// for a game (/usr/games, the copyright file and the changelog), that the unpacked game finds
// the data the package put beside it, and that lintian finds nothing to report.
#include "support/install_rig.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using zt::CommandResult;
using zt::Contains;
using zt::RunCommand;

// Package names of a Depends field, without versions or alternatives' bars.
std::set<std::string> DependedOn(const std::string& field) {
    std::set<std::string> names;
    std::string name;
    std::istringstream in(field);
    while (in >> name) {
        if (name.back() == ',') name.pop_back();
        if (name[0] == '(' || name.back() == ')' || name == "|") continue;
        names.insert(name);
    }
    return names;
}

// The words of a text, one space between them, so two wrappings of it compare equal.
std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string word, out;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The package CPack made, and its files unpacked beside it.
struct Deb {
    std::string arch, path, root;
    std::string Field(const std::string& name) const {
        std::string value = RunCommand({"dpkg-deb", "--field", path, name}).out;
        return value.substr(0, value.find_last_not_of('\n') + 1);
    }
};

void CheckFields(const Deb& deb) {
    EXPECT_EQ(deb.Field("Package"), "zentaris");
    EXPECT_EQ(deb.Field("Version"), zt::ProjectVersion());
    EXPECT_EQ(deb.Field("Section"), "games");
    EXPECT_EQ(deb.Field("Architecture"), deb.arch);
    EXPECT_TRUE(Contains(deb.Field("Maintainer"), "<")) << "Maintainer needs an address";
    // Debian's tools show the description in 80 columns: the synopsis follows "Package - ".
    std::istringstream description(deb.Field("Description"));
    std::string line;
    ASSERT_TRUE(std::getline(description, line));
    EXPECT_LE(line.size(), 80u - std::string("zentaris - ").size()) << line;
    int lines = 0;
    for (; std::getline(description, line); ++lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_GE(lines, 3) << "no extended description";

    std::set<std::string> depends = DependedOn(deb.Field("Depends"));
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                               "libsdl2-mixer-2.0-0", "libfontconfig1", "fontconfig",
                               "fonts-ipafont-gothic", "timgm6mb-soundfont", "libc6", "libstdc++6"})
        EXPECT_EQ(depends.count(needed), 1u) << needed << " missing from Depends";
}

void CheckFiles(const Deb& deb) {
    std::set<std::string> files,
        expected = {"usr/share/doc/zentaris/copyright", "usr/share/doc/zentaris/changelog.gz"};
    zt::ListFiles(deb.root, files);
    for (const std::string& f : zt::ExpectedInstall())
        expected.insert(f == "bin/zentaris" ? "usr/games/zentaris" : "usr/" + f);
    EXPECT_EQ(files, expected);

    // From /usr/games the data folder is found by the same relative path as from /usr/bin.
    CommandResult help = RunCommand({deb.root + "/usr/games/zentaris", "--help"});
    EXPECT_TRUE(Contains(help.out, "(installed) reads its media from\n  " + deb.root +
                                       "/usr/share/zentaris/media\n"))
        << help.out;
}

void CheckCopyright(const Deb& deb) {
    std::string copyright = zt::ReadFile(deb.root + "/usr/share/doc/zentaris/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u);
    EXPECT_TRUE(Contains(copyright, "\nFiles: *\nCopyright: 2026 the Zentaris developers\n"
                                    "License: Expat\n"));
    // The licence's text, as the stand-alone paragraph holds it, is LICENSE's own.
    const std::string heading = "\nLicense: Expat\n";
    size_t text = copyright.rfind(heading);
    ASSERT_NE(text, std::string::npos);
    std::string body = copyright.substr(text + heading.size());
    for (size_t dot; (dot = body.find("\n .\n")) != std::string::npos;) body.replace(dot, 4, "\n");
    std::string license = zt::ReadFile(std::string(ZENTARIS_SOURCE_DIR) + "/LICENSE");
    size_t permission = license.find("Permission is hereby granted");
    ASSERT_NE(permission, std::string::npos);
    EXPECT_EQ(Words(body), Words(license.substr(permission)));
}

void CheckChangelog(const Deb& deb) {
    // A package the project makes itself is native: its changelog is changelog.gz.
    CommandResult log =
        RunCommand({"gzip", "-dc", deb.root + "/usr/share/doc/zentaris/changelog.gz"});
    ASSERT_EQ(log.code, 0) << log.err;
    EXPECT_EQ(log.out.rfind("zentaris (" + zt::ProjectVersion() + ") ", 0), 0u) << log.out;
}

void CheckLintian(const Deb& deb) {
    if (!zt::OnPath("lintian")) {
        ADD_FAILURE() << "lintian is not installed (scripts/setup installs it)";
        return;
    }
    // Info tags too: missing hardening (bind-now, fortified calls) is reported as one.
    CommandResult r =
        RunCommand({"lintian", "--info", "--fail-on", "error,warning,info", deb.path});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

// One package for every check: making it takes the better part of a minute.
TEST(Package, DebIsDebiansGameLayoutWithCopyrightChangelogAndNothingForLintian) {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
        if (!zt::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    zt::TempDir t;
    CommandResult made = RunCommand(
        {"cpack", "-G", "DEB", "--config", zt::BuildDir() + "/CPackConfig.cmake", "-B", t.path});
    ASSERT_EQ(made.code, 0) << made.out << made.err;
    Deb deb;
    deb.arch = RunCommand({"dpkg", "--print-architecture"}).out;
    deb.arch = deb.arch.substr(0, deb.arch.find('\n'));
    deb.path = t / ("zentaris_" + zt::ProjectVersion() + "_" + deb.arch + ".deb");
    ASSERT_TRUE(zt::FileExists(deb.path)) << made.out;
    deb.root = t / "root";
    ASSERT_EQ(RunCommand({"dpkg-deb", "-x", deb.path, deb.root}).code, 0);

    struct {
        const char* what;
        void (*check)(const Deb&);
    } checks[] = {{"fields", CheckFields},
                  {"files", CheckFiles},
                  {"copyright", CheckCopyright},
                  {"changelog", CheckChangelog},
                  {"lintian", CheckLintian}};
    for (const auto& c : checks) {
        SCOPED_TRACE(c.what);
        c.check(deb);
    }
}

} // namespace
