// SPDX-License-Identifier: MIT
// The board serves the web build: only the files its manifest names, each with its type, its
// cache lifetime and, where the client takes it, its gzip form; and without a web build the
// ranking alone, verified by zentaris-verify beside the server.
#include "support/board_rig.h"
#include "support/browser.h"
#include "support/replay_maker.h"

#include "web_build.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Names match whatever their case, and x-gzip counts as gzip. A star stands for gzip only while
// gzip itself is not named: "deflate, *" accepts, but "gzip; q=0.0, *" and "*;q=0.1, gzip;q=0"
// refuse, so the order of the two entries does not matter. An empty header refuses as well.
TEST(BoardWebText, GzipIsSentUnlessTheClientRefusesIt) {
    const struct {
        const char* header;
        bool gzip;
    } cases[] = {
        {"gzip, deflate, br", true}, {"GZIP", true},         {"x-gzip", true},
        {"gzip;q=0.5", true},        {"deflate, *", true},   {"", false},
        {"identity", false},         {"deflate, br", false}, {"gzip;q=0", false},
        {"gzip; q=0.0, *", false},   {"br, *;q=0", false},   {"*;q=0.1, gzip;q=0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << c.header;
}

// Unpacks a whole gzip body in memory. Bad, cut short or empty input gives "not gzip" in place of
// the bytes, so a comparison with the real file fails instead of passing on a partial result.
std::string Gunzip(const std::string& bytes) {
    z_stream z{};
    // 15 is zlib's largest window; adding 16 makes it take a gzip header only, so a bare zlib
    // stream is refused.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    std::string out;
    char chunk[65536];
    z.next_in = (Bytef*)bytes.data();
    z.avail_in = (uInt)bytes.size();
    int status = Z_OK;
    // Z_OK means there may be more to come. The end of the stream leaves the loop with
    // Z_STREAM_END, and input that runs out too early leaves it with an error, since inflate can
    // then make no progress.
    while (status == Z_OK) {
        z.next_out = (Bytef*)chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left over, so only the filled part is kept: 100 bytes unpacked
        // leave 65436 free, and 65536 - 65436 = 100 are appended.
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : "not gzip";
}

// A web build of the test's own: `manifest` and the files beside it.
std::string LoadError(const zt::TempDir& dir, const std::string& manifest) {
    // Each call overwrites the manifest of the call before, while the other files in the folder
    // stay, so one folder serves every case.
    zt::WriteFile(dir / "manifest.json", manifest);
    std::string error;
    // An empty answer means the build loaded. The refusal cases look for a piece of text in it, so
    // a build taken by mistake fails them too.
    return WebBuild::Load(dir.path, error) ? "" : error;
}

// Two real files, one of them in a subfolder, are the ground for every manifest below.
TEST(BoardWebBuild, OnlyAWholeBuildInsideItsFolderIsServed) {
    zt::TempDir dir;
    zt::WriteFile(dir / "a.1.js", "export {}");
    mkdir((dir / "m").c_str(), 0755);
    zt::WriteFile(dir / "m/b.2.png", "png");
    EXPECT_NE(LoadError(dir, "").find("manifest.json"), std::string::npos);
    // The accepted manifest comes first: it shows that both files and the subfolder are fine in
    // themselves, so the refusals that follow are due to what each manifest changes.
    EXPECT_EQ(LoadError(dir, R"({"files": {"a.js": "a.1.js", "m/b.png": "m/b.2.png"},
                                 "pages": []})"),
              "");
    // "m/../a.1.js" is refused although it leads back to a file inside the folder: a path that
    // climbs is turned down wherever it ends. Pages are held to the same rule as files, and a
    // listed file that is not there fails the load itself rather than a later request.
    const struct {
        const char* manifest;
        // A part of the error text, so that a manifest refused for some other reason does not
        // pass.
        const char* why;
    } broken[] = {
        {R"({"files": {"a.js": "a.1.js"}})", "not a web build"},
        {R"({"files": {"a.js": "../a.1.js"}, "pages": []})", "outside"},
        {R"({"files": {"a.js": "/etc/hostname"}, "pages": []})", "outside"},
        {R"({"files": {"a.js": "m/../a.1.js"}, "pages": []})", "outside"},
        {R"({"files": {"a.js": "a.1.js"}, "pages": ["../manifest.json"]})", "outside"},
        {R"({"files": {"a.js": "gone.js"}, "pages": []})", "cannot read"},
        {R"({"files": {"a.js": 3}, "pages": []})", "bad entry"},
    };
    for (const auto& b : broken)
        EXPECT_NE(LoadError(dir, b.manifest).find(b.why), std::string::npos) << b.manifest;
}

// The type each kind of file of the build is served as, and whether it is sent compressed
// to a client that takes gzip (pictures and sounds never: they are compressed already).
const struct {
    // Without the dot, as the manifest test cuts it from the hashed name.
    const char* ext;
    // The whole Content-Type value, compared exactly, charset included.
    const char* type;
    bool gzip;
} Kinds[] = {
    {"wasm", "application/wasm", true},
    {"js", "text/javascript; charset=utf-8", true},
    {"json", "application/json", true},
    {"html", "text/html; charset=utf-8", true},
    {"txt", "text/plain; charset=utf-8", true},
    {"png", "image/png", false},
    {"ogg", "audio/ogg", false},
    {"wav", "audio/wav", false},
    {"mp3", "audio/mpeg", false},
};

class BoardWeb : public zt::BoardTest {
  protected:
    // The answer as sent: never decompressed by the client.
    httplib::Result Fetch(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client c("127.0.0.1", board.port);
        // Otherwise the client could unpack the body itself, and the tests could not compare the
        // compressed bytes.
        c.set_decompress(false);
        return c.Get(path.c_str(), headers);
    }
};

TEST_F(BoardWeb, EveryFileOfTheManifestWithItsTypeLifetimeAndGzipForm) {
    if (!zt::FileExists(ZENTARIS_WEB_DIR "/manifest.json"))
        GTEST_SKIP() << "needs the web build (scripts/build-web)";
    const std::string web = ZENTARIS_WEB_DIR;
    const nlohmann::json manifest = nlohmann::json::parse(zt::ReadFile(web + "/manifest.json"));
    // Gathers the extensions met, so that the check after the loop can tell a full build from one
    // that lists hardly anything.
    std::set<std::string> kindsSeen;
    for (const auto& [logical, hashedJson] : manifest["files"].items()) {
        const std::string hashed = hashedJson.get<std::string>();
        // "a.1.js" gives "js". In a name without a dot rfind gives npos, npos + 1 wraps to 0, and
        // the whole name is looked up as the extension.
        const std::string ext = hashed.substr(hashed.rfind('.') + 1);
        const auto* kind = std::find_if(std::begin(Kinds), std::end(Kinds),
                                        [&](const auto& k) { return ext == k.ext; });
        // Has to stop the test here: kind is dereferenced below, and the end of the table is no
        // entry.
        ASSERT_NE(kind, std::end(Kinds)) << hashed << ": a kind of file the test does not know";
        kindsSeen.insert(ext);
        const std::string bytes = zt::ReadFile(web + "/" + hashed);

        auto plain = Fetch("/web/" + hashed);
        ASSERT_TRUE(plain) << hashed;
        EXPECT_EQ(plain->status, 200) << hashed;
        EXPECT_EQ(plain->get_header_value("Content-Type"), kind->type) << hashed;
        // 31536000 seconds are 365 days. Only the hashed name may be kept that long; the logical
        // name, which can stand for other bytes after a new build, must be asked for again.
        EXPECT_EQ(plain->get_header_value("Cache-Control"), "public, max-age=31536000, immutable")
            << hashed;
        EXPECT_FALSE(plain->has_header("Content-Encoding")) << hashed;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two whole
        // binary files.
        EXPECT_TRUE(plain->body == bytes) << hashed;

        auto gz = Fetch("/web/" + hashed, {{"Accept-Encoding", "gzip, deflate"}});
        ASSERT_TRUE(gz) << hashed;
        // A header that is absent reads as an empty string, so for pictures and sounds this asks
        // that there be no Content-Encoding at all.
        EXPECT_EQ(gz->get_header_value("Content-Encoding"), kind->gzip ? "gzip" : "") << hashed;
        EXPECT_TRUE((kind->gzip ? Gunzip(gz->body) : gz->body) == bytes) << hashed;
        if (kind->gzip) {
            EXPECT_LT(gz->body.size(), bytes.size()) << hashed;
            // Tells caches between server and browser to keep the two forms apart, so a client
            // that takes no gzip is not handed the compressed one.
            EXPECT_EQ(gz->get_header_value("Vary"), "Accept-Encoding") << hashed;
        }
        // A browser that holds it is told so, without the bytes.
        auto again = Fetch("/web/" + hashed, {{"Accept-Encoding", "gzip"},
                                              {"If-None-Match", gz->get_header_value("ETag")}});
        ASSERT_TRUE(again) << hashed;
        // The ETag sent back is the one that came with the gzip form, and gzip is accepted again,
        // so the match is made on the same form.
        EXPECT_EQ(again->status, 304) << hashed;
        EXPECT_TRUE(again->body.empty()) << hashed;

        // Its logical name gives the same bytes, for as long as they are current.
        auto current = Fetch("/web/" + logical);
        ASSERT_TRUE(current) << logical;
        EXPECT_TRUE(current->body == bytes) << logical;
        EXPECT_EQ(current->get_header_value("Cache-Control"), "no-cache") << logical;
    }
    for (const char* ext : {"wasm", "js", "png", "ogg", "txt"}) EXPECT_TRUE(kindsSeen.count(ext));

    // These two keep their plain names from build to build, so they must not be cached like the
    // hashed files. Gunzip also proves that they came compressed.
    for (const std::string name : {"manifest.json", "watch.html"}) {
        auto r = Fetch("/web/" + name, {{"Accept-Encoding", "gzip"}});
        ASSERT_TRUE(r) << name;
        EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache") << name;
        EXPECT_TRUE(Gunzip(r->body) == zt::ReadFile(web + "/" + name)) << name;
    }
    EXPECT_EQ(Fetch("/web/manifest.json")->get_header_value("Content-Type"), "application/json");

    // Nothing the manifest does not name, however the name is put.
    for (const std::string& path : std::vector<std::string>{
             "/web/", "/web/media", "/web/media/", "/web/../zentaris-board",
             "/web/%2e%2e/CMakeCache.txt", "/web/..%2fCMakeCache.txt", "/web//etc/hostname",
             "/web/manifest.json/", "/web/./manifest.json", "/web/" + web + "/manifest.json",
             "/web/zentaris-watch.async.wasm"}) {
        auto r = Fetch(path);
        ASSERT_TRUE(r) << path;
        // Either refusal will do: some of these paths may be turned down as malformed before any
        // name is looked up.
        EXPECT_TRUE(r->status == 404 || r->status == 400) << path << ": " << r->status;
        // The "files" key would give away the manifest, should one of the odd spellings of its
        // path reach it.
        EXPECT_EQ(r->body.find("\"files\""), std::string::npos) << path;
    }
}

// Without a web build beside it, a board is the ranking it was: it says so in one line,
// lists and verifies runs (with zentaris-verify, the one verifier beside it), and offers no
// watching.
TEST_F(BoardWeb, WithoutAWebBuildTheRankingIsServedAlone) {
    zt::TempDir bin;
    // Only the two programs are copied, so the new folder has no web/manifest.json for the server
    // to find.
    const std::string copy = "cp '" ZENTARIS_BOARD "' '" ZENTARIS_VERIFY "' '" + bin.path + "'";
    ASSERT_EQ(system(copy.c_str()), 0);
    // A second board on the fixture's database, with its own port; the requests below go to
    // alone.port, not to board.port.
    zt::BoardProcess alone =
        zt::StartBoard(cluster->Conninfo(database), logs, {}, bin / "zentaris-board");
    ASSERT_GT(alone.pid, 0) << alone.Stderr();
    const std::string said = alone.Stderr();
    const size_t at =
        said.find("zentaris-board: no web build (no " + bin.path + "/web/manifest.json)");
    ASSERT_NE(at, std::string::npos) << said;
    // Cuts the message at its line end, so the next check holds only if the missing path and its
    // consequence stand in the same line.
    const std::string line = said.substr(at, said.find('\n', at) - at);
    EXPECT_NE(line.find("the ranking is served, watching runs is not"), std::string::npos) << line;

    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {3, 3, 3, 3, 3};
    const zt::Reply posted =
        zt::PostReplay(alone.port, zt::ReplayBytes(zt::MakeReplay(4, levels, 0, zt::ChaseNearest)));
    ASSERT_EQ(posted.status, 201) << posted.body << alone.Stderr();
    const std::string id = std::to_string(posted.json()["id"].Int());
    const zt::Reply top = zt::Get(alone.port, "/");
    EXPECT_EQ(top.status, 200);
    EXPECT_NE(top.body.find("href=\"/runs/" + id + "\""), std::string::npos);
    // Neither the ranking nor the run's own page may link to an address that would answer 404.
    EXPECT_EQ(top.body.find("/watch"), std::string::npos);
    EXPECT_EQ(zt::Get(alone.port, "/runs/" + id).body.find("/watch"), std::string::npos);
    // Asked for directly, the address still gives the reason in its body.
    const zt::Reply watch = zt::Get(alone.port, "/runs/" + id + "/watch");
    EXPECT_EQ(watch.status, 404);
    EXPECT_NE(watch.body.find("no web build"), std::string::npos) << watch.body;
    EXPECT_EQ(zt::Get(alone.port, "/web/manifest.json").status, 404);
    // The test started this board itself, so it stops it itself.
    EXPECT_EQ(zt::StopBoard(alone), 0);
}

} // namespace
