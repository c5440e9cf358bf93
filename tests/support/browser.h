// SPDX-License-Identifier: MIT
// Headless Chromium for the web build's tests: the browser driven over its DevTools
// protocol on a pipe (no network port, no extra packages), and a static file server on
// loopback for the pages, the modules and the test's own files.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace zt {

// Serves folders over HTTP on 127.0.0.1 and a free port while it lives.
class StaticServer {
  public:
    // (URL prefix, folder) pairs, e.g. {"/", "build/web"}, {"/t", "/tmp/x"}.
    explicit StaticServer(const std::vector<std::pair<std::string, std::string>>& mounts);
    ~StaticServer();
    std::string Url(const std::string& path) const; // "http://127.0.0.1:PORT" + path
    // Hands POST /api/runs on to a board on this loopback port, as a reverse proxy in front
    // of it would: a board that does not answer is a 502. 0 stops it (then a 404).
    void ForwardRunsTo(int port);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

class Browser {
  public:
    Browser(); // starts Chromium with a fresh profile; Ready() tells whether it did
    ~Browser();
    bool Ready() const { return pid > 0; }
    // Opens the page and waits until it sets window.zentarisReady (up to timeoutMs).
    bool Open(const std::string& url, int timeoutMs = 30000);
    // Opens a page of any kind and waits until it has loaded.
    bool Load(const std::string& url, int timeoutMs = 30000);
    // The value of a JavaScript expression (a promise is awaited), as JSON; throws
    // std::runtime_error with the page's message when it throws.
    nlohmann::json Evaluate(const std::string& expression, int timeoutMs = 120000);
    // The page as shown, as a PNG file.
    bool Screenshot(const std::string& pngPath);
    // The page as a browser with JavaScript off loads it: its serialised DOM once loaded
    // ("" if it did not load in time). The browser's scripts stay off from then on.
    std::string WithoutScripts(const std::string& url, int timeoutMs = 30000);
    // Another tab of the same profile (its storage shared), which becomes the current one;
    // returns its number (the first tab is 0).
    int NewTab();
    void UseTab(int tab);
    void CloseTab(int tab); // as the player closes it: the page hears pagehide
    // A script run before any of the current tab's pages' own, in every page it opens next.
    void AddStartScript(const std::string& source);
    // Downloads go into `folder` without asking.
    void AllowDownloads(const std::string& folder);

  private:
    nlohmann::json Call(const std::string& method, const nlohmann::json& params, int timeoutMs,
                        bool inPage = true);
    int Attach();
    pid_t pid = -1;
    int toBrowser = -1, fromBrowser = -1;
    int nextId = 1;
    std::string session, buffer, profile;
    std::vector<std::pair<std::string, std::string>> tabs; // (target id, session)
};

// The bytes of a base64 text (as the browser hands pictures and frames over).
std::vector<uint8_t> Base64(const std::string& text);

// Chromium's serialised DOM of a page once it has loaded and laid it out (--dump-dom).
// `profile`: a folder for the browser's profile.
std::string DumpDom(const std::string& url, const std::string& profile);
// Base64, for bytes handed to and from a page.
std::string EncodeBase64(const std::string& bytes);
std::string DecodeBase64(const std::string& text);

// A runner key script ("FIRST[-LAST] KEYS" lines) as the keyboard events a player would
// send: [[turn, code, down], ...], each to be sent just before its turn ("ArrowUp", "Escape",
// "KeyP", "F1", "Enter").
nlohmann::json KeyboardEvents(const std::string& keyScript);

// Whether Chromium is installed where the tests look for it, and the web build is made.
bool HaveChromium();
bool WebBuilt();
#define ZT_SKIP_WITHOUT_WEB()                                                                      \
    if (!zt::WebBuilt() || !zt::HaveChromium())                                                    \
    GTEST_SKIP() << "needs the web build in " ZENTARIS_WEB_DIR " (scripts/build-web) and "         \
                    "chromium (scripts/setup)"

} // namespace zt
