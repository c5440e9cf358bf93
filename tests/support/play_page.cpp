// SPDX-License-Identifier: MIT
#include "support/play_page.h"

namespace zt {

// Drives the game's page by evaluating calls on its `zentaris` object and turning the JSON results
// into C++ values. Open comes first, then Start, then Play with its events. Only Open turns a
// page's exception into Error(); the other calls let it pass to the caller.
const char* const RankedRoundKeys = "5 R\n30 R\n"
                                    "100-300 L\n300-420 U\n420-430 UR\n500-700 R\n700-900 D\n"
                                    "900-960 DL\n1400-1500 L\n2000-2100 U\n3000-3040 R\n"
                                    "4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n"
                                    "4380 D\n";

bool PlayPage::Open(const std::string& url) {
    error_.clear();
    if (!browser_.Open(url)) {
        error_ = "the page did not load";
        return false;
    }
    try {
        // Evaluate awaits the promise, so a failed load arrives here as an exception.
        browser_.Evaluate("zentaris.ready()");
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    return true;
}

void PlayPage::Start() {
    browser_.Evaluate("zentaris.start()");
}

int PlayPage::Play(const nlohmann::json& events, int until) {
    return browser_.Evaluate("zentaris.play(" + events.dump() + ", " + std::to_string(until) + ")")
        .get<int>();
}

nlohmann::json PlayPage::Dump() {
    return browser_.Evaluate("zentaris.dump()");
}

std::string PlayPage::Corner() {
    return browser_.Evaluate("zentaris.corner()").get<std::string>();
}

std::map<std::string, std::string> PlayPage::Stored() {
    std::map<std::string, std::string> files;
    const nlohmann::json stored = browser_.Evaluate("zentaris.stored()");
    // Contents travel as base64 because a record may hold bytes that are not valid text in JSON.
    for (auto& [path, text] : stored.items()) files[path] = DecodeBase64(text.get<std::string>());
    return files;
}

void PlayPage::Keep(const std::string& path, const std::string& bytes) {
    // dump() quotes and escapes the path; base64 has no quote or backslash, so plain quotes are
    // enough for the bytes.
    browser_.Evaluate("zentaris.keep(" + nlohmann::json(path).dump() + ", '" + EncodeBase64(bytes) +
                      "')");
}

void PlayPage::AwaitSent() {
    browser_.Evaluate("zentaris.sent()");
}

} // namespace zt
