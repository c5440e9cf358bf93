// Start and end with the chosen backends, messages, input, pacing, random numbers, the
// runner's controls and the trace.
#include "platform/platform_internal.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

namespace plat {

PlatformConfig config;
bool mediaStarted = false;
bool closed = false;
int currentPass = -1;
bool inHandler = false;
FILE* traceFile = nullptr;
FILE* textCapture = nullptr;
uint32_t backBuffer[ScreenWidth * ScreenHeight];
int brightR = 255, brightG = 255, brightB = 255;
uint64_t flipCount = 0;
int scriptedPad = 0;
bool scriptedEscape = false;

namespace {

// Before InitMedia and after EndMedia every call lands here: nothing shown or played.
Backends NullBackends() {
    return {MakeNoVideo(), MakeScriptInput(), MakeNullRenderer(), MakeNullAudio(),
            MakeVirtualClock()};
}

Backends ChosenBackends() {
    PlatformBackend b = config.backend;
    bool window = b == PlatformBackend::Window;
    Backends s;
    s.video = window ? MakeWindowVideo() : MakeNoVideo();
    s.input = window ? MakeDeviceInput() : MakeScriptInput();
    s.renderer = b == PlatformBackend::Null ? MakeNullRenderer() : MakeSoftwareRenderer();
    s.audio = b == PlatformBackend::Null ? MakeNullAudio() : MakeMixerAudio(!window);
    s.clock = window || config.realtime ? MakeRealClock() : MakeVirtualClock();
    return s;
}

std::string windowTitle = "Zentaris";

} // namespace

Backends backends = NullBackends();

std::string GameName(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string ResolvePath(const char* path) {
    std::string name = GameName(path);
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
    fprintf(stderr, "zentaris: missing %s %s%s%s\n", what, name.c_str(), detail ? ": " : "",
            detail ? detail : "");
}

} // namespace plat

using namespace plat;

void PlatformConfigure(const PlatformConfig& c) {
    config = c;
    if (c.seeded) SeedRandomWord(c.seed);
}

void PlatformBeginPass(int pass) {
    currentPass = pass;
}
void PlatformSetHandlerPhase(bool on) {
    inHandler = on;
}
void PlatformSetKeys(int padBits, bool escape) {
    scriptedPad = padBits;
    scriptedEscape = escape;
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
    windowTitle = title ? title : "";
    backends.video->SetTitle(windowTitle);
    return 0;
}

int InitMedia() {
    if (mediaStarted) EndMedia(); // a second start begins afresh
    if (!config.seeded)
        SeedRandomWord((uint32_t)std::chrono::system_clock::now().time_since_epoch().count());
    backends = ChosenBackends();
    if (!backends.video->Open(windowTitle)) {
        backends = NullBackends();
        return -1;
    }
    backends.input->Start();
    backends.renderer->Start();
    backends.audio->Start();
    brightR = brightG = brightB = 255;
    mediaStarted = true;
    Trace("init");
    return 0;
}

int EndMedia() {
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
    backends.input->NewPass();
    backends.video->PumpMessages(true); // a hidden or unfocused window holds the game
    return closed ? -1 : 0;
}

int Delay(int ms) {
    if (ms < 0) ms = 0;
    if (inHandler) Trace("delay %d", ms);
    backends.clock->Wait(ms, *backends.video);
    return 0;
}

int NowMillis() {
    return (int)(PlatformNowMicros() / 1000);
}

int ReadPadState(PadSource source) {
    return source == PadKeyboardAndPad1 ? backends.input->PadBits() : 0;
}

int IsKeyDown(KeyCode key) {
    return key == KeyEscape && backends.input->Escape() ? 1 : 0;
}

int FlipScreen() {
    ++flipCount;
    if (inHandler) Trace("flip");
    backends.clock->AwaitFlip();
    backends.video->Present(backBuffer);
    return 0;
}

void TraceEvent(const char* event) {
    Trace("%s", event);
}
