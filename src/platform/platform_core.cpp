// SPDX-License-Identifier: MIT
// Start and end with the chosen backends, messages, input, pacing, random numbers, the
// runner's controls and the trace.
#include "platform/platform_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <vector>
#include <unistd.h>

namespace plat {

// Holds the state the platform's parts share and passes the public calls on to the current set of
// backends. Settings made before InitMedia are stored here and handed to the backends it starts;
// outside InitMedia and EndMedia a null set stands in, so calls need no test for a missing
// backend. In each turn ProcessMessage pumps the messages and begins a new input pass, and
// FlipScreen paces and shows the back buffer. Once closed is set, ProcessMessage returns -1 and
// FlipScreen stops waiting and presenting.
PlatformConfig config;
bool mediaStarted = false;
bool closed = false;
// Trace puts this number before each line, so lines written ahead of the first PlatformBeginPass
// start with -1.
int currentPass = -1;
// Lets FlipScreen and Delay trace only the calls made inside a screen handler, not those of the
// main loop itself.
bool inHandler = false;
FILE* traceFile = nullptr;
FILE* textCapture = nullptr;
uint32_t backBuffer[ScreenWidth * ScreenHeight];
int brightR = 255, brightG = 255, brightB = 255;
uint64_t flipCount = 0;
int scriptedPad = 0;
bool scriptedEscape = false;
int scriptedKeys = 0;

namespace {

// Before InitMedia and after EndMedia every call lands here: nothing shown or played.
Backends NullBackends() {
    // The order must follow the members of Backends: video, input, renderer, audio, clock.
    return {MakeNoVideo(), MakeScriptInput(), MakeNullRenderer(), MakeNullAudio(),
            MakeVirtualClock()};
}

std::string windowTitle = "Zentaris";

// The player's settings, kept here so that they reach the backends InitMedia starts.
int musicPercent = 100, effectsPercent = 100;
bool wholeMultiples = false, startFullscreen = false;
int startWidth = 0, startHeight = 0;

bool paused = false;
std::vector<uint32_t> keptFrame; // the pause frame's picture

} // namespace

// Filled during static initialisation, so it is ready in main, but another file's static
// initialisers cannot count on it.
Backends backends = NullBackends();

// Turns backslashes into slashes, so "media\a.png" and "media/a.png" give one name in the trace
// and in reports. Null gives an empty string.
std::string GameName(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string ResolvePath(const char* path) {
    std::string name = GameName(path);
    // rfind with position 0 tests the prefix alone, and 6 is the length of "media/". With the root
    // "/opt/m", "media/a.png" becomes "/opt/m/a.png" if that file is readable; otherwise the
    // game's own path is returned, without a check that it exists.
    if (!config.mediaRoot.empty() && name.rfind("media/", 0) == 0) {
        std::string alt = config.mediaRoot + "/" + name.substr(6);
        if (access(alt.c_str(), R_OK) == 0) return alt;
    }
    return name;
}

void Trace(const char* format, ...) {
    if (!traceFile) return;
    fprintf(traceFile, "%d ", currentPass);
    va_list ap;
    va_start(ap, format);
    vfprintf(traceFile, format, ap);
    va_end(ap);
    fputc('\n', traceFile);
}

void LogMissing(const char* what, const std::string& name, const char* detail) {
    // Once per run: a tune that is missing would otherwise be reported at every play.
    static std::set<std::string> reported;
    // The detail is not part of the key, so a second failure of the same file for another reason
    // prints nothing. The set outlives EndMedia and a later InitMedia.
    if (!reported.insert(std::string(what) + " " + name).second) return;
    fprintf(stderr, "zentaris: missing %s %s%s%s\n", what, name.c_str(), detail ? ": " : "",
            detail ? detail : "");
}

PictureBox FitPicture(int outW, int outH, bool whole) {
    // Whole steps that fit both ways: 1920x1080 gives min(3, 2) = 2, a picture of 1280x960 at
    // (320, 60). An output smaller than 640x480 gives 0 and falls through to the fractional fit.
    int scale = std::min(outW / ScreenWidth, outH / ScreenHeight);
    int w, h;
    if (whole && scale >= 1) {
        w = ScreenWidth * scale;
        h = ScreenHeight * scale;
    } else if ((long long)outW * ScreenHeight <= (long long)outH * ScreenWidth) {
        w = outW; // narrower than 4:3: bars above and below
        h = (int)((long long)outW * ScreenHeight / ScreenWidth);
    } else {
        // Wider than 4:3, with bars left and right: 1920x1080 gives 1440x1080 at x = 240. The long
        // long products keep large sizes from overflowing.
        h = outH;
        w = (int)((long long)outH * ScreenWidth / ScreenHeight);
    }
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

} // namespace plat

using namespace plat;

void PlatformConfigure(const PlatformConfig& c) {
    config = c;
    // A fixed seed takes effect here and InitMedia then leaves the generator alone, so random
    // numbers drawn between the two calls shift the sequence.
    if (c.seeded) SeedRandomWord(c.seed);
}

void PlatformBeginPass(int pass) {
    currentPass = pass;
}
void PlatformSetHandlerPhase(bool on) {
    inHandler = on;
    if (on) backends.input->GamePass();
}
void PlatformSetKeys(int padBits, bool escape, int keys) {
    scriptedPad = padBits;
    scriptedEscape = escape;
    scriptedKeys = keys;
}
void PlatformRequestClose() {
    closed = true;
}
void PlatformSetTraceFile(FILE* f) {
    traceFile = f;
}
void PlatformCaptureTexts(FILE* f) {
    textCapture = f;
}
void PlatformGetBrightness(int rgb[3]) {
    rgb[0] = brightR;
    rgb[1] = brightG;
    rgb[2] = brightB;
}
const uint32_t* PlatformBackBuffer() {
    return backBuffer;
}
int64_t PlatformNowMicros() {
    return backends.clock->NowMicros();
}
int PlatformSaveFrame(const char* pngPath) {
    return backends.renderer->SaveFrame(pngPath);
}

int SetWindowTitle(const char* title) {
    // Kept as well as passed on, because InitMedia opens the next video backend with this title.
    windowTitle = title ? title : "";
    backends.video->SetTitle(windowTitle);
    return 0;
}

int InitMedia() {
    if (mediaStarted) EndMedia(); // a second start begins afresh
    if (!config.seeded)
        SeedRandomWord((uint32_t)std::chrono::system_clock::now().time_since_epoch().count());
    backends = ChooseBackends(config);
    // Must match the fresh clock, which runs; a leftover true would make PlatformSetPaused ignore
    // the next pause as no change.
    paused = false;
    // Shape and scaling go in before Open, so that the window opens with them.
    backends.video->SetShape(startFullscreen, startWidth, startHeight);
    backends.video->SetScaling(wholeMultiples);
    if (!backends.video->Open(windowTitle)) {
        // Back to the null set, with mediaStarted still false: the game may go on calling, but
        // nothing is shown or played.
        backends = NullBackends();
        return -1;
    }
    backends.input->Start();
    backends.renderer->Start();
    backends.audio->Start();
    backends.audio->SetVolumes(musicPercent, effectsPercent);
    brightR = brightG = brightB = 255;
    mediaStarted = true;
    Trace("init");
    return 0;
}

int EndMedia() {
    // The other backends end while the video is still open, and the objects are destroyed only
    // when the null set replaces them.
    backends.audio->End();
    backends.input->End();
    backends.renderer->End();
    backends.video->Close();
    backends = NullBackends();
    ForgetMedia();
    mediaStarted = false;
    return 0;
}

int ProcessMessage() {
    // Pumped first: a press that came during the last pass's waits counts for this one.
    backends.video->PumpMessages();
    backends.input->NewPass();
    return closed ? -1 : 0;
}

int Delay(int ms) {
    // A negative time counts as 0; on the real clock even that pumps the messages once.
    if (ms < 0) ms = 0;
    if (inHandler) Trace("delay %d", ms);
    backends.clock->Wait(ms, *backends.video);
    return 0;
}

int NowMillis() {
    return (int)(PlatformNowMicros() / 1000);
}

int64_t NowUnixSeconds() {
    return backends.clock->UnixSeconds();
}

int ReadPadState(PadSource source) {
    return source == PadKeyboardAndPad1 ? backends.input->PadBits() : 0;
}

int IsKeyDown(KeyCode key) {
    return backends.input->KeyDown(key) ? 1 : 0;
}

int FlipScreen() {
    ++flipCount;
    if (inHandler) Trace("flip");
    // Pumped at every frame, a fade's or the setup's slide-in too, so that Escape or a closed
    // window is seen at once; from then on the frames are neither waited for nor shown.
    backends.video->PumpMessages();
    if (closed) return 0;
    // The wait comes before Present, so the frame appears on the tick and not at whatever moment
    // its drawing finished.
    backends.clock->AwaitFlip();
    backends.video->Present(backBuffer);
    return 0;
}

void TraceEvent(const char* event) {
    // Passed through "%s" so that a percent sign in the event is printed, not read as a format.
    Trace("%s", event);
}

void PlatformSetVolumes(int music, int effects) {
    musicPercent = music < 0 ? 0 : music > 100 ? 100 : music;
    effectsPercent = effects < 0 ? 0 : effects > 100 ? 100 : effects;
    backends.audio->SetVolumes(musicPercent, effectsPercent);
}

void PlatformSetScaling(bool whole) {
    wholeMultiples = whole;
    backends.video->SetScaling(whole);
}

void PlatformSetWindowShape(bool fullscreen, int width, int height) {
    startFullscreen = fullscreen;
    startWidth = width;
    startHeight = height;
    backends.video->SetShape(fullscreen, width, height);
}

void PlatformGetWindowShape(bool& fullscreen, int& width, int& height) {
    backends.video->GetShape(fullscreen, width, height);
}

bool PlatformTakeDroppedFile(std::string& path) {
    return backends.video->TakeDroppedFile(path);
}

bool PlatformWindowInactive() {
    return backends.video->Inactive();
}

void PlatformSetPaused(bool on) {
    // Repeated calls do nothing, so pause and resume lines alternate in the trace.
    if (on == paused) return;
    paused = on;
    backends.clock->Pause(on);
    backends.audio->Pause(on);
    Trace(on ? "music-pause" : "music-resume");
}

void PlatformKeepFrame() {
    keptFrame.assign(backBuffer, backBuffer + ScreenWidth * ScreenHeight);
}

void PlatformDrawKeptFrame(int brightness) {
    // Without an earlier PlatformKeepFrame there is nothing to draw and the back buffer stays as
    // it is.
    if (keptFrame.empty()) return;
    uint32_t b = (uint32_t)(brightness < 0 ? 0 : brightness > 255 ? 255 : brightness);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        uint32_t c = keptFrame[i];
        // Scales each channel from the kept copy, not from the back buffer, so repeated calls do
        // not darken further. At brightness 128 a channel of 200 becomes 200 * 128 / 255 = 100.
        backBuffer[i] = (((c >> 16) & 255) * b / 255) << 16 | (((c >> 8) & 255) * b / 255) << 8 |
                        (c & 255) * b / 255;
    }
}
