// SPDX-License-Identifier: MIT
// The player's settings: volumes, scaling, full screen, the window's size and the language,
// kept in "settings.ini" beside the records and saved the moment one of them changes.
#pragma once

#include "base/language.h"

#include <string>
#include <vector>

enum ScalingMode { ScalingSmooth = 0, ScalingWhole = 1 };
const char* ScalingName(int mode); // "smooth" or "whole", as the file writes them
constexpr int VolumeSteps = 10;    // volumes run 0..10
constexpr int NoLanguage = -1;

// How the language is chosen at start: --language, else settings.ini's, else the program's
// own default (the window: the locale's; the runner: Japanese, so its captures keep their
// meaning). Given before RunGame.
void SetStartLanguage(int commandLine, Language fallback);

struct Settings {
    int musicVolume = VolumeSteps;
    int effectsVolume = VolumeSteps;
    int scaling = ScalingSmooth;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0; // 0: the size the game picks for the display
    std::string board;                     // the world ranking's address, "" for none
    int language = NoLanguage;             // a Language once chosen in the file or the panel
    // Lines of keys this copy does not know, written back unchanged so a newer copy's
    // settings survive a run of an older one.
    std::vector<std::string> otherLines;
};

extern Settings gSettings;

// Reads settings.ini from the working folder. A missing file gives the defaults; unknown
// keys and bad values are skipped, with one line on stderr for the whole file.
void ReadSettingsFile();
// Writes settings.ini atomically; false (with one line on stderr) when it cannot.
bool WriteSettingsFile();
// The settings as file text, and the file text as settings (what ReadSettingsFile uses).
std::string SettingsText(const Settings& s);
// Returns how many lines were skipped; `firstProblem` describes the first of them.
int ParseSettings(const std::string& text, Settings& out, std::string& firstProblem);

// Reads the file, sets the language and hands everything else to the platform, before the
// window opens so that it opens at the size and mode the player left it.
void LoadSettings();
// Removes the temporary file of a save that a killed run left (only where no other copy is
// running); the number removed.
int RemoveSettingsLeftovers();
// Hands the volumes and the scaling to the platform (the overlay changes them).
void ApplySettings();
// Called once per turn of the main loop: notices the player's full-screen toggle and window
// resizing and saves them (a resize once it has settled, not at every step of a drag).
void WatchWindowShape();
