// SPDX-License-Identifier: MIT
// The whole game's page (play.html of the web build) in headless Chromium, on its virtual
// clock: its records as stored in the browser, the keys sent as keyboard events, its state.
#pragma once

#include "support/browser.h"

#include <map>
#include <string>

namespace zt {

// A score-attack round from the title that enters an empty ranking; after the tally the
// name B A D is typed (finished by turn 4370) and the ranking left at 4380.
extern const char* const RankedRoundKeys;

class PlayPage {
  public:
    explicit PlayPage(Browser& browser) : browser_(browser) {}
    // Opens the page (play.html?test..., or the board's /play?test...) and waits until its
    // game is loaded, not yet started. False, with the page's message in Error(), if not.
    bool Open(const std::string& url);
    const std::string& Error() const { return error_; }
    // Turn 0 runs; the game then waits for Play.
    void Start();
    // Plays up to turn `until`, each keyboard event [turn, code, down] sent before its turn.
    int Play(const nlohmann::json& events, int until);
    nlohmann::json Dump();
    std::string Corner(); // the line in the page's corner
    // The records as stored in the browser's IndexedDB, by path.
    std::map<std::string, std::string> Stored();
    // Stores a record file, as a visit before this one would have.
    void Keep(const std::string& path, const std::string& bytes);
    // Waits until the page has sent what it had to the board.
    void AwaitSent();
    Browser& browser() { return browser_; }

  private:
    Browser& browser_;
    std::string error_;
};

} // namespace zt
