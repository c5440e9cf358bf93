// The Debian package CPack makes from the build: its fields, its dependencies, its files
// under /usr, and that the unpacked game finds the data the package put beside it.
#include "support/install_rig.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using zt::CommandResult;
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

TEST(Package, DebHoldsTheGameUnderUsrAndDependsOnWhatItRunsWith) {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
        if (!zt::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    zt::TempDir t;
    CommandResult made = RunCommand(
        {"cpack", "-G", "DEB", "--config", zt::BuildDir() + "/CPackConfig.cmake", "-B", t.path});
    ASSERT_EQ(made.code, 0) << made.out << made.err;
    std::string arch = RunCommand({"dpkg", "--print-architecture"}).out;
    arch = arch.substr(0, arch.find('\n'));
    std::string deb = t / ("zentaris_" + zt::ProjectVersion() + "_" + arch + ".deb");
    ASSERT_TRUE(zt::FileExists(deb)) << made.out;

    CommandResult info = RunCommand({"dpkg-deb", "--info", deb});
    ASSERT_EQ(info.code, 0) << info.err;
    for (const std::string& line : std::vector<std::string>{
             " Package: zentaris\n", " Version: " + zt::ProjectVersion() + "\n",
             " Section: games\n", " Architecture: " + arch + "\n"})
        EXPECT_TRUE(zt::Contains(info.out, line)) << line << info.out;
    std::set<std::string> depends =
        DependedOn(RunCommand({"dpkg-deb", "--field", deb, "Depends"}).out);
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                               "libsdl2-mixer-2.0-0", "libfontconfig1", "fontconfig",
                               "fonts-ipafont-gothic", "timgm6mb-soundfont", "libc6", "libstdc++6"})
        EXPECT_EQ(depends.count(needed), 1u) << needed << " missing from Depends";

    // Exactly the files of an installation, with /usr as the prefix.
    std::string root = t / "root";
    ASSERT_EQ(RunCommand({"dpkg-deb", "-x", deb, root}).code, 0);
    std::set<std::string> files, expected;
    zt::ListFiles(root, files);
    for (const std::string& f : zt::ExpectedInstall()) expected.insert("usr/" + f);
    EXPECT_EQ(files, expected);

    CommandResult help = RunCommand({root + "/usr/bin/zentaris", "--help"});
    EXPECT_TRUE(zt::Contains(help.out, "(installed) reads its media from\n  " + root +
                                           "/usr/share/zentaris/media\n"))
        << help.out;
}

} // namespace
