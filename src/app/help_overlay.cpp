// The controls-and-settings overlay (F1) and the pause sign (P), drawn over the dimmed last
// frame of whatever screen was running. Japanese and English share each line, so one
// panel serves every player.
#include "app/pause.h"
#include "app/pause_state.h"
#include "app/settings.h"
#include "base/assets.h"
#include "platform/platform.h"

namespace {

constexpr int PanelLeft = 36, PanelTop = 28, PanelRight = 604, PanelBottom = 452;
constexpr int KeyColumn = 60, WhatColumn = 316, KeysTop = 84, KeyStep = 26;
constexpr int RowsTop = 258, RowStep = 32, ValueColumn = 350;
// A held arrow acts on its press, again after a quarter second, then about 12 times a second.
constexpr int RepeatFirst = 15, RepeatNext = 5;

struct KeyLine {
    const char* keys;
    const char* what;
};

const KeyLine keyLines[] = {
    {"↑↓←→ / テンキー / パッド", "移動・選択 / move, choose"},
    {"Enter / Space / パッド A・Start", "決定（→と同じ）/ confirm"},
    {"P / パッド Back", "一時停止 / pause"},
    {"F1 / パッド Y", "この画面 / this panel"},
    {"F11 / Alt+Enter", "全画面 / full screen"},
    {"Esc", "すぐに終了 / quit at once"},
};

const char* const rowLabels[HelpRows] = {"音楽の音量 / music", "効果音の音量 / effects",
                                         "画面の拡大 / scaling"};

void ChangeSetting(int step) {
    Settings& s = gSettings;
    switch (gPause.helpRow) {
    case HelpRowMusic:
    case HelpRowEffects: {
        int& v = gPause.helpRow == HelpRowMusic ? s.musicVolume : s.effectsVolume;
        int next = v + step < 0 ? 0 : v + step > VolumeSteps ? VolumeSteps : v + step;
        if (next == v) return;
        v = next;
        break;
    }
    case HelpRowScaling:
        s.scaling = s.scaling == ScalingWhole ? ScalingSmooth : ScalingWhole;
        break;
    }
    ApplySettings();
    WriteSettingsFile();
}

// One arrow, the first of up, down, left, right, as the menus read them.
void Act(int bits) {
    if (bits & PadUp) {
        if (gPause.helpRow > 0) gPause.helpRow -= 1;
    } else if (bits & PadDown) {
        if (gPause.helpRow < HelpRows - 1) gPause.helpRow += 1;
    } else if (bits & PadLeft) {
        ChangeSetting(-1);
    } else if (bits & PadRight) {
        ChangeSetting(1);
    }
}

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

void UpdateHelpOverlay(int pad, int pressed) {
    if (pressed) {
        Act(pressed);
        gPause.repeatWait = RepeatFirst;
    } else if (!pad) {
        gPause.repeatWait = 0;
    } else if (gPause.repeatWait > 0 && --gPause.repeatWait == 0) {
        Act(pad);
        gPause.repeatWait = RepeatNext;
    }
}

void DrawHelpOverlay() {
    DrawRect(PanelLeft, PanelTop, PanelRight, PanelBottom, MakeColor(16, 22, 40), 1);
    DrawRect(PanelLeft, PanelTop, PanelRight, PanelBottom, MakeColor(120, 170, 220), 0);
    DrawRect(PanelLeft + 3, PanelTop + 3, PanelRight - 3, PanelBottom - 3, MakeColor(60, 90, 130),
             0);
    const unsigned int white = MakeColor(235, 235, 235), grey = MakeColor(170, 180, 190),
                       cyan = MakeColor(130, 230, 230);
    DrawCentredText(40, cyan, font24, "操作説明・設定 / Controls & Settings");

    int y = KeysTop;
    for (const KeyLine& k : keyLines) {
        PrintfWithFont(KeyColumn, y, white, font16, "%s", k.keys);
        PrintfWithFont(WhatColumn, y, grey, font16, "%s", k.what);
        y += KeyStep;
    }

    DrawLineSeg(PanelLeft + 16, RowsTop - 12, PanelRight - 16, RowsTop - 12,
                MakeColor(60, 90, 130));
    for (int row = 0; row < HelpRows; ++row) {
        int ry = RowsTop + RowStep * row;
        bool chosen = row == gPause.helpRow;
        unsigned int colour = chosen ? MakeColor(250, 210, 80) : white;
        if (chosen)
            DrawTri(KeyColumn, ry + 2, KeyColumn, ry + 18, KeyColumn + 10, ry + 10, colour, 1);
        PrintfWithFont(KeyColumn + 20, ry, colour, font18, "%s", rowLabels[row]);
        if (row == HelpRowMusic) DrawVolume(ry, gSettings.musicVolume, chosen);
        if (row == HelpRowEffects) DrawVolume(ry, gSettings.effectsVolume, chosen);
        if (row == HelpRowScaling)
            PrintfWithFont(ValueColumn, ry, colour, font18, "%s",
                           gSettings.scaling == ScalingWhole ? "整数倍 / whole multiples"
                                                             : "なめらか / smooth fit");
    }
    PrintfWithFont(KeyColumn + 20, RowsTop + RowStep * HelpRows, grey, font12, "%s",
                   "整数倍: くっきり、まわりに縁 / whole multiples: crisp, with borders");
    DrawCentredText(PanelBottom - 34, cyan, font16,
                    "↑↓ 選ぶ　←→ 変える　F1 閉じる / choose, change, close");
}

void DrawPauseSign() {
    DrawRect(0, 176, ScreenWidth, 306, MakeColor(10, 14, 28), 1);
    DrawLineSeg(0, 176, ScreenWidth, 176, MakeColor(120, 170, 220));
    DrawLineSeg(0, 305, ScreenWidth, 305, MakeColor(120, 170, 220));
    DrawCentredText(194, MakeColor(250, 210, 80), font32, "PAUSE ／ 一時停止");
    DrawCentredText(244, MakeColor(235, 235, 235), font16, "P（パッド Back）: 再開 / resume");
    DrawCentredText(270, MakeColor(170, 180, 190), font16,
                    "F1: 操作説明・設定 / controls　　Esc: 終了 / quit");
}
