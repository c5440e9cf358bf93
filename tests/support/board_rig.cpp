// SPDX-License-Identifier: MIT
#include "support/board_rig.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace zt {

namespace {

// Runs a real database server and the board as child processes for the tests, talks HTTP to the
// board, and records or alters replay bytes to post to it. PgCluster gives a connection string,
// StartBoard takes it and hands back a pid and port, and the port goes to Get and PostReplay while
// StopBoard takes the process. The fixture at the end fixes the order: a cluster per suite, then a
// new database, then a board on it. The replay helpers share one byte layout, with a checksum in
// the last four bytes that Patched writes anew after a change.
const std::string PgBin = "/usr/lib/postgresql/15/bin/";
constexpr int PgPort = 5432; // only names the socket file in our own folder

// PostgreSQL's programs refuse to run as root, so the effective user decides whether commands must
// switch to postgres first.
bool AsRoot() {
    return geteuid() == 0;
}

// Runs argv (as the postgres user when we are root) with stdout and stderr appended to
// `log`; returns the exit code.
int RunAsOwner(std::vector<std::string> args, const std::string& log) {
    // The "--" ends runuser's own options, so that flags such as -D reach the program behind it.
    if (AsRoot()) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    // These pointers lead into the strings of args, which must not change from here until exec.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Opened before runuser switches the user, so postgres writes through an inherited
        // descriptor and needs no rights on the log file itself.
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        // _exit leaves out the exit handlers and the unflushed stdio buffers that the child copied
        // from the test process.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes one shell word of s. A quote inside closes the word, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

std::string PostgresMissing() {
    if (access((PgBin + "initdb").c_str(), X_OK) != 0)
        return "PostgreSQL 15 is not installed (" + PgBin + "initdb); scripts/setup installs it";
    if (AsRoot() && !getpwnam("postgres"))
        return "running as root and there is no postgres user to run initdb";
    return "";
}

// A step that fails returns at once with running_ still false. The order matters: the folder must
// belong to postgres before initdb writes in it, and the socket folder must exist before the
// server starts.
PgCluster::PgCluster(bool durable) {
    if (AsRoot()) {
        passwd* pg = getpwnam("postgres");
        if (!pg || chown(dir_.path.c_str(), pg->pw_uid, pg->pw_gid) != 0) return;
    }
    const std::string log = dir_ / "pg.log";
    // Trust authentication lets psql and the board connect without a password, which is why
    // Conninfo gives none.
    if (RunAsOwner({PgBin + "initdb", "-D", dir_ / "data", "-U", "postgres", "--auth=trust",
                    "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"},
                   log) != 0)
        return;
    if (RunAsOwner({"mkdir", dir_ / "socket"}, log) != 0) return;
    // A throwaway cluster: nothing needs to survive a crash of the machine.
    std::string options =
        "-k " + (dir_ / "socket") + " -p " + std::to_string(PgPort) + " -c listen_addresses=";
    if (!durable) options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    // With -w pg_ctl returns once the server takes connections, so SQL can follow directly when
    // running_ is true. The server writes to server.log and pg_ctl itself to pg.log.
    running_ = RunAsOwner({PgBin + "pg_ctl", "-D", dir_ / "data", "-l", dir_ / "server.log", "-w",
                           "-o", options, "start"},
                          log) == 0;
}

PgCluster::~PgCluster() {
    Stop();
}

// Clearing running_ makes a second call do nothing, so a test may stop the cluster itself before
// the destructor does.
void PgCluster::Stop() {
    if (running_)
        RunAsOwner({PgBin + "pg_ctl", "-D", dir_ / "data", "-m", "immediate", "-w", "stop"},
                   dir_ / "pg.log");
    running_ = false;
}

// Either file can be absent, since a failed initdb leaves no server.log. The setup's output comes
// first, then the server's.
std::string PgCluster::Log() const {
    std::string s = FileExists(dir_ / "pg.log") ? ReadFile(dir_ / "pg.log") : "";
    return FileExists(dir_ / "server.log") ? s + ReadFile(dir_ / "server.log") : s;
}

std::string PgCluster::Conninfo(const std::string& database) const {
    // libpq takes a host that starts with a slash as the folder of a Unix socket; the port then
    // picks the socket file in it.
    return "host=" + (dir_ / "socket") + " port=" + std::to_string(PgPort) +
           " user=postgres dbname=" + database;
}

std::string PgCluster::Sql(const std::string& sql, const std::string& database) const {
    // -X ignores a user's psqlrc, which could change the output, and -tA leaves bare values.
    // stderr is merged in so that an error's text is returned too.
    std::string cmd = Quote(PgBin + "psql") + " -X -q -tA -v ON_ERROR_STOP=1 " +
                      Quote(Conninfo(database)) + " -c " + Quote(sql) + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // A failed statement returns text that starts with "psql failed: ", which a test comparing the
    // result will show.
    if (pclose(p) != 0) return "psql failed: " + out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string PgCluster::NewDatabase() {
    const std::string name = "board" + std::to_string(++databases_);
    Sql("CREATE DATABASE " + name);
    return name;
}

BoardProcess StartBoard(const std::string& conninfo, const TempDir& logs,
                        const std::vector<std::string>& extra, const std::string& program) {
    static std::atomic<int> started{0}; // boards may start from several threads at once
    BoardProcess b;
    // The number is unique within this process, so a restarted board does not overwrite the stderr
    // of the one before it.
    b.errPath = logs / ("board" + std::to_string(++started) + ".err");
    // Port 0 lets the kernel pick a free port; the real one is read from the board's first line
    // below.
    std::vector<std::string> args = {program, "--db", conninfo, "--listen", "127.0.0.1:0"};
    // The board's own verifier (zentaris-verify beside it) unless ZENTARIS_BOARD_VERIFIER
    // names another (a sanitizer build's own takes longer than the 5 s limit allows on a busy
    // machine).
    const char* verifier = getenv("ZENTARIS_BOARD_VERIFIER");
    if (verifier && *verifier) args.insert(args.end(), {"--verifier", verifier});
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build's verifier reserves terabytes of address space for its shadow.
    args.insert(args.end(), {"--verify-memory", "0"});
#endif
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps both ends out of other children, such as boards started by other
    // threads. The copy that dup2 makes as descriptor 1 does not have the flag and survives exec.
    if (pipe2(out, O_CLOEXEC) != 0) return b;
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(b.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out[1], 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held a write end, a board that dies early would give no end of file, and
    // the loop would sit out the whole timeout.
    close(out[1]);
    // It prints "zentaris-board: listening on http://127.0.0.1:PORT" once it listens.
    std::string line;
    // Ends at a newline, at end of file or after 30 s without a byte; the limit counts anew for
    // each byte.
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) break;
        char c;
        if (read(out[0], &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    close(out[0]);
    const size_t colon = line.rfind(':');
    // A board that died or stayed silent is killed and reaped. The result keeps pid -1 but has
    // errPath, so the caller can show why.
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return b;
    }
    b.pid = pid;
    b.port = std::stoi(line.substr(colon + 1));
    return b;
}

int StopBoard(BoardProcess& board) {
    // Needed because kill with pid -1 would signal every process this user may signal.
    if (board.pid <= 0) return -1;
    kill(board.pid, SIGTERM);
    int status = 0;
    // Waits up to 1000 times 10 ms, about 10 s. waitpid gives 0 while the board runs and its pid
    // once it is reaped, with the status filled in.
    for (int i = 0; i < 1000 && waitpid(board.pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the loop has reaped the board, this call fails with -1 instead of 0, so the branch is for
    // a board still running.
    if (waitpid(board.pid, &status, WNOHANG) == 0) {
        kill(board.pid, SIGKILL);
        waitpid(board.pid, &status, 0);
        // Not a normal exit status, so a board that outlasted the wait gives -1 even if it exits
        // by itself just before the kill.
        status = -1;
    }
    board.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// Without a response the default Reply goes back, its status 0. A header that is absent becomes an
// empty string.
Reply ReplyOf(const httplib::Result& r) {
    Reply reply;
    if (!r) return reply;
    reply.status = r->status;
    reply.body = r->body;
    reply.contentType = r->get_header_value("Content-Type");
    reply.disposition = r->get_header_value("Content-Disposition");
    reply.retryAfter = r->get_header_value("Retry-After");
    return reply;
}

httplib::Client Client(int port) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(60, 0); // longer than the verifier's limit
    return c;
}
} // namespace

Reply Get(int port, const std::string& path) {
    httplib::Client c = Client(port);
    return ReplyOf(c.Get(path.c_str()));
}

Reply PostReplay(int port, const std::string& bytes) {
    httplib::Client c = Client(port);
    return ReplyOf(c.Post("/api/runs", bytes, "application/octet-stream"));
}

StandInVerifier::StandInVerifier() {
    // The verifier's file stays the same and sources "behaviour" beside it at each run, so Behave
    // takes effect from the next run on. Sourcing keeps $1 and $2 visible, and an exit there ends
    // the verifier with that code.
    WriteFile(path, "#!/bin/sh\n. \"$(dirname \"$0\")/behaviour\"\n");
    chmod(path.c_str(), 0755);
    Behave("exit 2");
}

void StandInVerifier::Behave(const std::string& script) const {
    WriteFile(scripts / "behaviour", script + "\n");
}

std::string RecordedReplay(unsigned seed) {
    // Beside the runner that recorded them, named for its build time: a rebuilt runner (a
    // changed simulation, say) records afresh.
    const std::string runner = ZENTARIS_HEADLESS;
    struct stat built {};
    stat(runner.c_str(), &built);
    const std::string folder = runner.substr(0, runner.rfind('/')) + "/board-replays";
    const std::string cache = folder + "/seed-" + std::to_string(seed) + "-" +
                              std::to_string((long long)built.st_mtime) + ".ztr";
    if (FileExists(cache)) return ReadFile(cache);
    TempDir dir;
    PrepareMedia(dir);
    WriteFile(dir / "score.zts", "1 2 3 edited"); // an empty ranking: every round enters it
    // The round starts in pass 30 and runs out of time 4000 passes later; after the tally
    // the name B A D is typed and the ranking left.
    const char* keys = "5 R\n30 R\n"
                       "100-300 L\n300-420 U\n420-430 UR\n500-700 R\n700-900 D\n"
                       "900-960 DL\n1400-1500 L\n2000-2100 U\n3000-3040 R\n"
                       "4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n4380 D\n";
    // The last key comes in pass 4380, so 4390 frames leave a few passes for it to take effect.
    if (RunHeadless({"--dir", dir.path, "--null", "--seed", std::to_string(seed), "--frames",
                     "4390", "--keys", KeyScript(dir, keys), "--replay-dir", dir / "replays"}) != 0)
        return "";
    const std::string ranked = ReadFile(dir / "replays/ranked.txt"); // "SCORE FILE\n"
    const size_t space = ranked.find(' ');
    if (space == std::string::npos) return "";
    // For "12000 a.ztr\n" the space is at 5 and the newline at 11, so 11 - 5 - 1 = 5 characters
    // from 6 on give "a.ztr".
    const std::string bytes =
        ReadFile(dir / ("replays/" + ranked.substr(space + 1, ranked.find('\n') - space - 1)));
    mkdir(folder.c_str(), 0755);
    // The pid keeps two processes that record the same seed from writing into one temporary file.
    const std::string part = cache + ".part" + std::to_string(getpid());
    WriteFile(part, bytes);
    rename(part.c_str(), cache.c_str()); // whole or absent, for suites running side by side
    return bytes;
}

Json VerifierReport(const std::string& replay) {
    TempDir dir;
    WriteFile(dir / "r.ztr", replay);
    // The exit code is not looked at; callers learn the outcome from the report.
    RunHeadless({"--verify", dir / "r.ztr"}, "", dir / "out.json");
    return ReadJson(dir / "out.json");
}

// Overwrites without changing the length. The replay needs at least the 4 checksum bytes, and an
// offset past its end throws. Empty bytes change nothing but the checksum.
std::string Patched(std::string replay, size_t offset, const std::string& bytes) {
    replay.replace(offset, bytes.size(), bytes);
    const size_t body = replay.size() - 4;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(replay.data()), (uInt)body);
    // The checksum is stored low byte first: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) replay[body + i] = (char)(crc >> (8 * i) & 0xff);
    return replay;
}

namespace {
constexpr size_t RunsAt = 60, RunBytesAt = 58; // where the runs start, where their size is
// The size is two bytes, low first: 2C 01 is 300, so the runs end at 360. The replay must reach
// past the size field.
size_t RunsEnd(const std::string& replay) {
    return RunsAt +
           ((unsigned char)replay[RunBytesAt] | (unsigned char)replay[RunBytesAt + 1] << 8);
}
} // namespace

std::vector<DirectionRun> DirectionRuns(const std::string& replay) {
    auto byte = [&](size_t at) { return (int)(unsigned char)replay[at]; };
    std::vector<DirectionRun> runs;
    for (size_t at = RunsAt; at < RunsEnd(replay);) {
        const int b = byte(at++);
        // 0x35 is bits 5 for 3 + 1 = 4 passes. A high nibble of 15 marks the long form, so F5 2C
        // 01 is bits 5 for 300, and the short form reaches from 1 to 15.
        if (b >> 4 == 15) {
            runs.push_back({b & 15, byte(at) | byte(at + 1) << 8, true});
            at += 2;
        } else {
            runs.push_back({b & 15, (b >> 4) + 1, false});
        }
    }
    return runs;
}

std::string WithDirectionRuns(const std::string& replay, const std::vector<DirectionRun>& runs) {
    std::string packed;
    for (const DirectionRun& r : runs) {
        // Keeping longForm lets runs from DirectionRuns pack to the same bytes again. A short run
        // needs a length of at least 1, and a long one must fit two bytes.
        if (r.longForm || r.length > 15)
            packed += {(char)(0xF0 | r.bits), (char)(r.length & 255), (char)(r.length >> 8)};
        else
            packed += (char)((r.length - 1) << 4 | r.bits);
    }
    const std::string size = {(char)(packed.size() & 255), (char)(packed.size() >> 8)};
    // The tail still carries the old checksum, which gives Patched the four bytes to overwrite.
    return Patched(replay.substr(0, RunBytesAt) + size + packed + replay.substr(RunsEnd(replay)), 0,
                   "");
}

std::string MadeUpRuns(int n) {
    // 37 and 40 share no factor, so 40 runs in a row have 40 different scores and run 41 ties with
    // run 1 at 37000. Hashing i as 4 bytes and as 8 bytes gives sha256 and play_id different
    // values in one row.
    return "INSERT INTO runs (name, score, round_score, max_combo, max_frame_average, eaten, "
           "passes, "
           "end_reason, param_code, simulation_version, replay, sha256, submitted_by, "
           "submitted_at, play_id) "
           "SELECT 'ABC', (i * 37 % 40) * 1000, 0, i, 1, i, 4000, 1, i, 1, '\\x00'::bytea, "
           "sha256(int4send(i)), '127.0.0.1', now() - i * interval '1 minute', "
           "sha256(int8send(i)) "
           "FROM generate_series(1, " +
           std::to_string(n) + ") i";
}

PgCluster* BoardTest::cluster = nullptr;

void BoardTest::SetUpTestSuite() {
    // Without PostgreSQL the cluster stays null, and SetUp skips before it would use it.
    if (PostgresMissing().empty()) cluster = new PgCluster;
}

void BoardTest::TearDownTestSuite() {
    delete cluster;
    cluster = nullptr;
}

void BoardTest::SetUp() {
    if (!PostgresMissing().empty()) GTEST_SKIP() << PostgresMissing();
    ASSERT_TRUE(cluster && cluster->Running()) << (cluster ? cluster->Log() : "");
    database = cluster->NewDatabase();
    // Called here and not in a constructor, so that a derived suite's BoardOptions is the one that
    // runs.
    board = StartBoard(cluster->Conninfo(database), logs, BoardOptions());
    ASSERT_GT(board.pid, 0) << board.Stderr();
}

// Google Test also calls this after a skipped or failed SetUp; pid is then -1 and there is nothing
// to stop.
void BoardTest::TearDown() {
    // A clean exit on SIGTERM (in a sanitizer build: nothing leaked, nothing overrun).
    if (board.pid > 0) {
        EXPECT_EQ(StopBoard(board), 0) << board.Stderr();
    }
}

// The database stays, so a test can check what outlives the board. The port may differ afterwards
// and must be read from board again.
void BoardTest::Restart() {
    StopBoard(board);
    board = StartBoard(cluster->Conninfo(database), logs, BoardOptions());
    ASSERT_GT(board.pid, 0) << board.Stderr();
}

} // namespace zt
