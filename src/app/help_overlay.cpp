// SPDX-License-Identifier: MIT
// The controls-and-settings overlay (F1) and the pause sign (P), drawn over the dimmed last
// frame of whatever screen was running. The Japanese panel says everything in English too,
// so a player who reads no Japanese can find the language row in it.
#include "app/pause.h"
#include "app/pause_state.h"
#include "app/settings.h"
#include "base/assets.h"
#include "base/words.h"
#include "platform/platform.h"

namespace {

constexpr int PanelLeft = 36, PanelTop = 28, PanelRight = 604, PanelBottom = 452;
// The panel is stacked by hand from these numbers. Six key lines start at 84 to 214, the dividing
// line is at 246, and the four setting rows start at 258 to 354. A seventh key line would start at
// 240 and run into the dividing line unless RowsTop moves down too.
constexpr int KeyColumn = 60, WhatColumn = 316, KeysTop = 84, KeyStep = 26;
constexpr int RowsTop = 258, RowStep = 32, ValueColumn = 350;
// A held arrow acts on its press, again after a quarter second, then about 12 times a second.
constexpr int RepeatFirst = 15, RepeatNext = 5;

const Words keyColumn[] = {
    {"↑↓←→ / テンキー / パッド", "↑↓←→ / keypad / pad"},
    {"Enter / Space / パッド A・Start", "Enter / Space / pad A, Start"},
    {"P / パッド Back", "P / pad Back"},
    {"F1 / パッド Y", "F1 / pad Y"},
    {"F11 / Alt+Enter", "F11 / Alt+Enter"},
    {"Esc", "Esc"},
};
// Matched to keyColumn by position: entry i says what the keys in keyColumn[i] do, so a line is
// added to or moved in both arrays together.
const Words whatColumn[] = {
    {"移動・選択 / move, choose", "move, choose"},
    {"決定（→と同じ）/ confirm", "confirm (same as →)"},
    {"一時停止 / pause", "pause"},
    {"この画面 / this panel", "this panel"},
    {"全画面 / full screen", "full screen"},
    {"すぐに終了 / quit at once", "quit at once"},
};
// Counted from keyColumn alone, and DrawHelpOverlay indexes both arrays with it, so whatColumn
// needs at least as many entries.
constexpr int KeyLines = sizeof keyColumn / sizeof keyColumn[0];

// The language row is named in both languages in either, so that a player who reads only
// the other one finds it.
const Words rowLabels[HelpRows] = {{"音楽の音量 / music", "Music volume"},
                                   {"効果音の音量 / effects", "Effects volume"},
                                   {"画面の拡大 / scaling", "Scaling"},
                                   {"言語 / language", "Language / 言語"}};
// Smooth must stay first and whole multiples second: DrawHelpOverlay picks the entry by number, 1
// for ScalingWhole and 0 otherwise.
const Words scalingNames[] = {{"なめらか / smooth fit", "Smooth fit"},
                              {"整数倍 / whole multiples", "Whole multiples"}};
// The chosen language by its own name.
const Words languageNames = {"日本語", "English"};
const Words scalingNote = {"整数倍: くっきり、まわりに縁 / whole multiples: crisp, with borders",
                           "Whole multiples: crisp, with borders"};
const Words footer = {"↑↓ 選ぶ　←→ 変える　F1 閉じる / choose, change, close",
                      "↑↓ choose    ←→ change    F1 close"};
const Words panelTitle = {"操作説明・設定 / Controls & Settings", "Controls & Settings"};

const Words pauseTitle = {"PAUSE ／ 一時停止", "PAUSE"};
const Words pauseResume = {"P（パッド Back）: 再開 / resume", "P (pad Back): resume"};
const Words pauseKeys = {"F1: 操作説明・設定 / controls　　Esc: 終了 / quit",
                         "F1: controls    Esc: quit"};

// Changes the setting on the chosen row, then applies it and writes the settings file at once, so
// closing the panel has nothing left to save. `step` is -1 or 1 and matters only to the volumes:
// the other two rows have two values, and either arrow flips them.
void ChangeSetting(int step) {
    Settings& s = gSettings;
    switch (gPause.helpRow) {
    case HelpRowMusic:
    case HelpRowEffects: {
        int& v = gPause.helpRow == HelpRowMusic ? s.musicVolume : s.effectsVolume;
        // Clamped to 0..VolumeSteps. At the top, a step of 1 gives the same value again and
        // returns early, so an arrow held against the end does not rewrite the file on every
        // repeat.
        int next = v + step < 0 ? 0 : v + step > VolumeSteps ? VolumeSteps : v + step;
        if (next == v) return;
        v = next;
        break;
    }
    case HelpRowScaling:
        s.scaling = s.scaling == ScalingWhole ? ScalingSmooth : ScalingWhole;
        break;
    case HelpRowLanguage:
        // Flips from the language in use rather than the stored setting, so the press changes what
        // the player sees. UpdatePause compares gLanguage before and after this call to decide
        // whether the frozen frame is redrawn, so it has to change here.
        s.language = gLanguage == LanguageEnglish ? LanguageJapanese : LanguageEnglish;
        gLanguage = (Language)s.language;
        break;
    }
    ApplySettings();
    WriteSettingsFile();
}

// One arrow, the first of up, down, left, right, as the menus read them.
void Act(int bits) {
    if (bits & PadUp) {
        // The choice stops at the first and last row instead of wrapping, which keeps helpRow
        // among the rows ChangeSetting handles.
        if (gPause.helpRow > 0) gPause.helpRow -= 1;
    } else if (bits & PadDown) {
        if (gPause.helpRow < HelpRows - 1) gPause.helpRow += 1;
    } else if (bits & PadLeft) {
        ChangeSetting(-1);
    } else if (bits & PadRight) {
        ChangeSetting(1);
    }
}

// The number, then one box per step, 14 wide and 18 apart, the first `volume` of them filled and
// the rest outlined. A volume of 3 fills the boxes at x 386, 404 and 422.
void DrawVolume(int y, int volume, bool chosen) {
    unsigned int on = chosen ? MakeColor(250, 210, 80) : MakeColor(200, 200, 200);
    unsigned int off = MakeColor(90, 90, 110);
    PrintfWithFont(ValueColumn, y, on, font18, "%2d", volume);
    for (int i = 0; i < VolumeSteps; ++i) {
        int x = ValueColumn + 36 + 18 * i;
        DrawRect(x, y + 3, x + 14, y + 17, i < volume ? on : off, i < volume ? 1 : 0);
    }
}

} // namespace

// Expects one call per turn while the panel is open, since repeatWait counts calls. An arrow
// pressed on turn 0 and held acts on turns 0, 15, 20, 25 and so on. A new press acts alone,
// without the keys already held, and starts the long wait again.
void UpdateHelpOverlay(int pad, int pressed) {
    if (pressed) {
        Act(pressed);
        gPause.repeatWait = RepeatFirst;
    } else if (!pad) {
        // Zero means no repeat is pending. The panel also opens with zero, so an arrow already
        // held at that moment does nothing until it is pressed anew.
        gPause.repeatWait = 0;
    } else if (gPause.repeatWait > 0 && --gPause.repeatWait == 0) {
        Act(pad);
        gPause.repeatWait = RepeatNext;
    }
}

// Draws everything afresh from gPause.helpRow and gSettings and changes neither. UpdatePause calls
// it after UpdateHelpOverlay, so a change shows on the same turn. The filled background goes first
// because it covers whatever is beneath it.
void DrawHelpOverlay() {
    DrawRect(PanelLeft, PanelTop, PanelRight, PanelBottom, MakeColor(16, 22, 40), 1);
    DrawRect(PanelLeft, PanelTop, PanelRight, PanelBottom, MakeColor(120, 170, 220), 0);
    DrawRect(PanelLeft + 3, PanelTop + 3, PanelRight - 3, PanelBottom - 3, MakeColor(60, 90, 130),
             0);
    const unsigned int white = MakeColor(235, 235, 235), grey = MakeColor(170, 180, 190),
                       cyan = MakeColor(130, 230, 230);
    DrawCentredText(40, cyan, font24, Say(panelTitle));

    for (int i = 0; i < KeyLines; ++i) {
        DrawWords(KeyColumn, KeysTop + KeyStep * i, white, font16, Say(keyColumn[i]));
        DrawWords(WhatColumn, KeysTop + KeyStep * i, grey, font16, Say(whatColumn[i]));
    }

    DrawLineSeg(PanelLeft + 16, RowsTop - 12, PanelRight - 16, RowsTop - 12,
                MakeColor(60, 90, 130));
    for (int row = 0; row < HelpRows; ++row) {
        int ry = RowsTop + RowStep * row;
        // The chosen row gets the bright colour and a 10-pixel marker. Labels start 20 pixels in
        // on every row, so the text does not shift as the choice moves.
        bool chosen = row == gPause.helpRow;
        unsigned int colour = chosen ? MakeColor(250, 210, 80) : white;
        if (chosen)
            DrawTri(KeyColumn, ry + 2, KeyColumn, ry + 18, KeyColumn + 10, ry + 10, colour, 1);
        DrawWords(KeyColumn + 20, ry, colour, font18, Say(rowLabels[row]));
        if (row == HelpRowMusic) DrawVolume(ry, gSettings.musicVolume, chosen);
        if (row == HelpRowEffects) DrawVolume(ry, gSettings.effectsVolume, chosen);
        // Any value but ScalingWhole is shown as smooth, the same reading ChangeSetting uses when
        // it flips the setting.
        if (row == HelpRowScaling)
            DrawWords(ValueColumn, ry, colour, font18,
                      Say(scalingNames[gSettings.scaling == ScalingWhole ? 1 : 0]));
        if (row == HelpRowLanguage) DrawWords(ValueColumn, ry, colour, font18, Say(languageNames));
    }
    // Sits where a fifth row would be, at 258 + 4 * 32 = 386. Adding a setting moves it to 418,
    // exactly where the footer is drawn (452 - 34), so the panel would need more height.
    DrawWords(KeyColumn + 20, RowsTop + RowStep * HelpRows, grey, font12, Say(scalingNote));
    DrawCentredText(PanelBottom - 34, cyan, font16, Say(footer));
}

// Fills only a band from 176 to 306 across the window, leaving the dimmed game visible above and
// below it. The lines of text have fixed heights, so a larger font needs new positions here.
void DrawPauseSign() {
    DrawRect(0, 176, ScreenWidth, 306, MakeColor(10, 14, 28), 1);
    DrawLineSeg(0, 176, ScreenWidth, 176, MakeColor(120, 170, 220));
    DrawLineSeg(0, 305, ScreenWidth, 305, MakeColor(120, 170, 220));
    DrawCentredText(194, MakeColor(250, 210, 80), font32, Say(pauseTitle));
    DrawCentredText(244, MakeColor(235, 235, 235), font16, Say(pauseResume));
    DrawCentredText(270, MakeColor(170, 180, 190), font16, Say(pauseKeys));
}

// The panel's columns end where the next begins or 16 px inside its frame (36..604); the
// pause sign's lines span the window.
const BoxedWords helpTexts[] = {
    Boxed("panel title", panelTitle, {&font24, PanelRight - PanelLeft - 32, 0}),
    Boxed("key column", keyColumn, {&font16, WhatColumn - KeyColumn - 6, 0}),
    Boxed("what column", whatColumn, {&font16, PanelRight - 16 - WhatColumn, 0}),
    {"setting rows", rowLabels, HelpRowLanguage, {&font18, ValueColumn - KeyColumn - 20 - 6, 0}},
    Boxed("language row", rowLabels[HelpRowLanguage],
          {&font18, ValueColumn - KeyColumn - 20 - 6, 0}),
    Boxed("scaling values", scalingNames, {&font18, PanelRight - 16 - ValueColumn, 0}),
    Boxed("language names", languageNames, {&font18, PanelRight - 16 - ValueColumn, 0}),
    Boxed("scaling note", scalingNote, {&font12, PanelRight - 16 - KeyColumn - 20, 0}),
    Boxed("panel footer", footer, {&font16, PanelRight - PanelLeft - 32, 0}),
    Boxed("pause title", pauseTitle, {&font32, 600, 0}),
    Boxed("pause resume", pauseResume, {&font16, 600, 0}),
    Boxed("pause keys", pauseKeys, {&font16, 600, 0}),
};
// Taken here, where the array's size is known: pause.h declares helpTexts without one. The box
// widths above come from the same column constants as the drawing, so moving a column also changes
// the width its words are tested against; the key column, for one, has 316 - 60 - 6 = 250 pixels.
const int helpTextsCount = sizeof helpTexts / sizeof helpTexts[0];
