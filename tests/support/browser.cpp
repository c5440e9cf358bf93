// SPDX-License-Identifier: MIT
#include "support/browser.h"

#include "headless/key_script.h"
#include "platform/platform.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zt {

// Serves the web files and drives a headless Chromium for the browser tests. StaticServer answers
// from its mounted folders on a loopback port and passes posted runs on to a board once
// ForwardRunsTo has named its port; that port is atomic because the test changes it while the
// server's threads read it. Browser talks to Chromium over two pipes, and its page actions go
// through Call, which writes one JSON message and reads until the answer with the same id arrives.
// Attach sets the session that page commands are addressed to, and UseTab changes it. The helpers
// at the end turn key scripts into keyboard events and convert Base64.
struct StaticServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> runsPort{0};
};

StaticServer::StaticServer(const std::vector<std::pair<std::string, std::string>>& mounts)
    : impl(new Impl) {
    for (const auto& m : mounts) impl->server.set_mount_point(m.first, m.second);
    impl->server.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res) {
        // Read once, so that a change of port in the middle of a request cannot split its
        // handling.
        const int port = impl->runsPort.load();
        // 0 means no board: the page then meets a plain file host that has no such address.
        if (!port) {
            res.status = 404;
            return;
        }
        httplib::Client board("127.0.0.1", port);
        board.set_read_timeout(15);
        httplib::Result r =
            board.Post("/api/runs", req.body, req.get_header_value("Content-Type").c_str());
        // No answer from the board becomes 502, which a test can tell from the 404 given without a
        // board.
        if (!r) {
            res.status = 502;
            return;
        }
        res.status = r->status;
        res.set_content(r->body, r->get_header_value("Content-Type").c_str());
        // Besides the status, body and content type this is the one header passed on; the board's
        // others are dropped.
        if (r->has_header("Retry-After"))
            res.set_header("Retry-After", r->get_header_value("Retry-After"));
    });
    // Browsers compile WebAssembly while it streams in only when it arrives with this type.
    impl->server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    impl->server.set_file_extension_and_mimetype_mapping("ogg", "audio/ogg");
    // Binding comes before the thread starts, so the port is known and Url works as soon as the
    // constructor returns.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop, hence a thread of its own. The constructor then waits until the
    // server runs, so the first request finds it.
    impl->thread = std::thread([this] { impl->server.listen_after_bind(); });
    while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

StaticServer::~StaticServer() {
    impl->server.stop();
    // stop makes the listening call return. The join must follow, since destroying a thread that
    // is still joinable ends the program.
    impl->thread.join();
}

std::string StaticServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl->port) + path;
}

std::vector<uint8_t> Base64(const std::string& text) {
    const std::string bytes = DecodeBase64(text);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string DumpDom(const std::string& url, const std::string& profile) {
    // A separate Chromium run, without the pipes that Browser uses. The profile and the URL stand
    // in single quotes for the shell, so neither may contain one.
    const std::string cmd = "chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
                            profile + "' --dump-dom '" + url + "' 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Holds from the next posted run on; 0 turns forwarding off again.
void StaticServer::ForwardRunsTo(int port) {
    impl->runsPort = port;
}

bool HaveChromium() {
    // The same fixed path that Browser starts, so a Chromium elsewhere on PATH does not count.
    return access("/usr/bin/chromium", X_OK) == 0;
}

bool WebBuilt() {
    return access(ZENTARIS_WEB_DIR "/manifest.json", R_OK) == 0;
}

Browser::Browser() {
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char dir[] = "/tmp/zentaris-chromium-XXXXXX";
    if (!mkdtemp(dir) || !HaveChromium()) return;
    profile = dir;
    int in[2], out[2]; // in: commands to the browser (its fd 3); out: its answers (fd 4)
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
        dup2(in[0], 3);
        dup2(out[1], 4);
        // Closes what the child inherited, the parent's pipe ends among it. With its own copy of
        // the command pipe's write end, the browser would not see that pipe close when the test
        // goes away.
        for (int fd = 5; fd < 1024; ++fd) close(fd);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string profileArg = "--user-data-dir=" + profile;
        execl("/usr/bin/chromium", "chromium", "--headless", "--no-sandbox", "--disable-gpu",
              "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
              "--autoplay-policy=no-user-gesture-required", profileArg.c_str(), "about:blank",
              (char*)nullptr);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toBrowser = in[1];
    fromBrowser = out[0];
    // Programs started later must not inherit these ends, or they would hold the pipes open after
    // this object has closed them.
    fcntl(toBrowser, F_SETFD, FD_CLOEXEC);
    fcntl(fromBrowser, F_SETFD, FD_CLOEXEC);
    // Writing to a browser that has died then fails with an error, which Call turns into an
    // exception, where the signal would end the test program. The setting holds for the whole
    // process.
    signal(SIGPIPE, SIG_IGN);
    try {
        Attach();
    } catch (const std::exception&) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // The child is already reaped, so the destructor must not signal or wait for this pid
        // again.
        pid = -1;
    }
}

Browser::~Browser() {
    if (toBrowser >= 0) close(toBrowser);
    if (fromBrowser >= 0) close(fromBrowser);
    if (pid > 0) {
        kill(pid, SIGTERM);
        // The browser must be gone before its profile is removed, or it could still write files
        // there.
        waitpid(pid, nullptr, 0);
    }
    if (!profile.empty() && system(("rm -rf '" + profile + "'").c_str()) != 0)
        fprintf(stderr, "cannot remove %s\n", profile.c_str());
}

// Sends one command and returns the "result" of its answer. Throws when the browser reports an
// error, closes its pipe or takes longer than timeoutMs.
nlohmann::json Browser::Call(const std::string& method, const nlohmann::json& params, int timeoutMs,
                             bool inPage) {
    const int id = nextId++;
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", params}};
    // The session id addresses a tab. Commands for the browser as a whole, such as those that
    // create tabs, go without it.
    if (inPage) message["sessionId"] = session;
    std::string text = message.dump();
    // A zero byte ends each message in both directions on the debugging pipes.
    text.push_back('\0');
    // A pipe may take part of a long message, so writing goes on from where it stopped.
    for (size_t at = 0; at < text.size();) {
        ssize_t n = write(toBrowser, text.data() + at, text.size() - at);
        if (n <= 0) throw std::runtime_error("the browser went away");
        at += (size_t)n;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t end;
        // buffer outlives the call: a read may end inside a message, and the rest is joined to it
        // by a later read.
        while ((end = buffer.find('\0')) != std::string::npos) {
            nlohmann::json answer = nlohmann::json::parse(buffer.substr(0, end), nullptr, false);
            buffer.erase(0, end + 1);
            // Drops events, which have no id, and late answers to earlier calls that ran out of
            // time. Text that does not parse is no object and is dropped too.
            if (!answer.is_object() || !answer.contains("id") || answer["id"] != id) continue;
            if (answer.contains("error")) throw std::runtime_error(answer["error"].dump());
            return answer["result"];
        }
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                       deadline - std::chrono::steady_clock::now())
                       .count();
        if (left <= 0) throw std::runtime_error(method + ": no answer in time");
        pollfd p{fromBrowser, POLLIN, 0};
        // A timeout or an interrupting signal leads back to the deadline check, which decides
        // whether to give up.
        if (poll(&p, 1, left) <= 0) continue;
        char chunk[65536];
        ssize_t n = read(fromBrowser, chunk, sizeof chunk);
        if (n <= 0) throw std::runtime_error("the browser went away");
        buffer.append(chunk, (size_t)n);
    }
}

nlohmann::json Browser::Evaluate(const std::string& expression, int timeoutMs) {
    // A promise is awaited and its value comes back as JSON. The script's own limit ends 5 s
    // before Call's, so a slow script is reported by the browser first.
    nlohmann::json r = Call("Runtime.evaluate",
                            {{"expression", expression},
                             {"awaitPromise", true},
                             {"returnByValue", true},
                             {"timeout", timeoutMs}},
                            timeoutMs + 5000);
    if (r.contains("exceptionDetails")) {
        const nlohmann::json& d = r["exceptionDetails"];
        std::string what = d.contains("exception") && d["exception"].contains("description")
                               ? d["exception"]["description"].get<std::string>()
                               : d.dump();
        throw std::runtime_error(what);
    }
    // An expression that gives undefined has no value in the answer and becomes JSON null.
    return r["result"].contains("value") ? r["result"]["value"] : nlohmann::json();
}

bool Browser::Screenshot(const std::string& pngPath) {
    nlohmann::json shot = Call("Page.captureScreenshot", {{"format", "png"}}, 30000);
    const std::string bytes = DecodeBase64(shot.value("data", ""));
    FILE* f = fopen(pngPath.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed whatever ok says, and it also reports data
    // that could not be flushed. An empty picture counts as failure.
    return fclose(f) == 0 && ok && !bytes.empty();
}

int Browser::Attach() {
    nlohmann::json target = Call("Target.createTarget", {{"url", "about:blank"}}, 30000, false);
    // Flat mode lets messages for the tab travel over the same pipe, told apart by their session
    // id.
    nlohmann::json attached =
        Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, 30000,
             false);
    // Must be set before the language override below, which is sent to this session.
    session = attached["sessionId"];
    tabs.emplace_back(target["targetId"], session);
    // The pages follow the browser's language and the runner starts in Japanese, so every
    // tab reads Japanese like the runner; a test asks for English with ?language=en.
    const nlohmann::json version =
        Call("Browser.getVersion", nlohmann::json::object(), 30000, false);
    Call("Emulation.setUserAgentOverride",
         {{"userAgent", version.value("userAgent", "")}, {"acceptLanguage", "ja"}}, 30000);
    // The tab's number is its index in tabs, as UseTab and CloseTab expect; the first tab is 0.
    return (int)tabs.size() - 1;
}

int Browser::NewTab() {
    return Attach();
}

void Browser::UseTab(int tab) {
    // Changes where later page commands go and nothing in the browser itself. An unknown number
    // throws.
    session = tabs.at(tab).second;
}

// The entry stays in tabs, so the other tabs keep their numbers. After closing the tab in use,
// call UseTab before the next page command.
void Browser::CloseTab(int tab) {
    Call("Target.closeTarget", {{"targetId", tabs.at(tab).first}}, 30000, false);
}

// Applies to documents the current tab loads afterwards, so it has to come before Open or Load.
void Browser::AddStartScript(const std::string& source) {
    Call("Page.enable", nlohmann::json::object(), 30000); // without it, the script never runs
    Call("Page.addScriptToEvaluateOnNewDocument", {{"source", source}}, 30000);
}

void Browser::AllowDownloads(const std::string& folder) {
    Call("Browser.setDownloadBehavior", {{"behavior", "allow"}, {"downloadPath", folder}}, 30000,
         false);
}

bool Browser::Open(const std::string& url, int timeoutMs) {
    if (!Ready()) return false;
    Call("Page.navigate", {{"url", url}}, timeoutMs);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // An evaluation can throw while the old page gives way to the new one. That counts as not
        // ready yet and is tried again until the deadline.
        try {
            if (Evaluate("document.readyState === 'complete' && window.zentarisReady === true",
                         5000) == true)
                return true;
        } catch (const std::exception&) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Like Open but without waiting for zentarisReady, for pages that do not set it.
bool Browser::Load(const std::string& url, int timeoutMs) {
    if (!Ready()) return false;
    Call("Page.navigate", {{"url", url}}, timeoutMs);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            if (Evaluate("document.readyState === 'complete'", 5000) == true) return true;
        } catch (const std::exception&) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Scripts stay off in this tab afterwards, so a later Open there would wait in vain for
// zentarisReady.
std::string Browser::WithoutScripts(const std::string& url, int timeoutMs) {
    if (!Ready()) return "";
    // The page's own scripts are off; the protocol's evaluation still runs.
    Call("Emulation.setScriptExecutionDisabled", {{"value", true}}, timeoutMs);
    Call("Page.navigate", {{"url", url}}, timeoutMs);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            // An empty string stands for a page still loading, so the loop goes on.
            nlohmann::json dom = Evaluate(
                "document.readyState === 'complete' ? document.documentElement.outerHTML : ''",
                5000);
            if (dom.is_string() && !dom.get<std::string>().empty()) return dom;
        } catch (const std::exception&) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

// Compares the keys held in each pass with those of the pass before and emits [pass, code, down]
// for each difference. A script that does not parse throws.
nlohmann::json KeyboardEvents(const std::string& keyScript) {
    std::vector<KeyRange> script;
    std::string error;
    if (!ParseKeyScript(keyScript, script, error)) throw std::runtime_error(error);
    unsigned last = 0;
    for (const KeyRange& r : script) last = std::max(last, r.last);
    // The runner's keys as codes a keyboard sends: each bit of the pad, Escape, the others.
    const std::vector<std::pair<int, const char*>> padCodes = {{PadDown, "ArrowDown"},
                                                               {PadLeft, "ArrowLeft"},
                                                               {PadRight, "ArrowRight"},
                                                               {PadUp, "ArrowUp"}};
    const std::vector<std::pair<int, const char*>> keyCodes = {
        {1 << KeyConfirm, "Enter"}, {1 << KeyPause, "KeyP"}, {1 << KeyHelp, "F1"}};
    nlohmann::json events = nlohmann::json::array();
    int heldPad = 0, heldKeys = 0;
    bool heldEscape = false;
    // Goes one pass beyond the last so that keys held to the end are let go: a key held in passes
    // 3 to 5 gives a press at 3 and a release at 6.
    for (unsigned turn = 0; turn <= last + 1; ++turn) {
        int pad = 0, keys = 0;
        bool escape = false;
        KeysForPass(script, turn, pad, escape, keys);
        for (const auto& [bit, code] : padCodes)
            if ((pad & bit) != (heldPad & bit)) events.push_back({turn, code, (pad & bit) != 0});
        for (const auto& [bit, code] : keyCodes)
            if ((keys & bit) != (heldKeys & bit)) events.push_back({turn, code, (keys & bit) != 0});
        if (escape != heldEscape) events.push_back({turn, "Escape", escape});
        heldPad = pad;
        heldKeys = keys;
        heldEscape = escape;
    }
    return events;
}

namespace {

// A letter's position is its 6-bit value; encoding indexes this string and decoding searches it.
const std::string Base64Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string EncodeBase64(const std::string& bytes) {
    std::string out;
    int bits = 0;
    unsigned value = 0; // only its low `bits` bits count; the rest shift out
    for (unsigned char c : bytes) {
        value = value << 8 | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += Base64Letters[(value >> bits) & 63];
        }
    }
    // Two or four bits can be left over and are filled up with zeros. "M" is 77: its top six bits
    // give T, the remaining 01 becomes 010000 and gives Q, and padding makes "TQ==".
    if (bits) out += Base64Letters[(value << (6 - bits)) & 63];
    while (out.size() % 4) out += '=';
    return out;
}

std::string DecodeBase64(const std::string& text) {
    std::string out;
    int bits = 0;
    unsigned value = 0; // only its low `bits` bits count; the rest shift out
    for (char c : text) {
        size_t k = Base64Letters.find(c);
        // Skips padding, line breaks and other characters outside the alphabet without an error.
        if (k == std::string::npos) continue;
        value = value << 6 | (unsigned)k;
        bits += 6;
        // Bits that do not fill a byte at the end are dropped: "TQ==" brings 12 bits, of which 8
        // give 77, "M", and 4 are left.
        if (bits >= 8) {
            bits -= 8;
            out.push_back((char)(value >> bits));
        }
    }
    return out;
}

} // namespace zt
