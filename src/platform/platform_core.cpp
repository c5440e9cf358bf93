// Window, messages, input, clock, pacing, random numbers and the runner's trace.
#include "platform/platform_internal.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace plat {

PlatformConfig config;
bool mediaStarted = false;
int currentPass = -1;
bool inHandler = false;
FILE* traceFile = nullptr;
FILE* textCapture = nullptr;
uint32_t backBuffer[ScreenWidth * ScreenHeight];
int brightR = 255, brightG = 255, brightB = 255;
uint64_t flipCount = 0;

namespace {

constexpr double TickExact = 1000000.0 / 60.0;

std::string windowTitle = "Zentaris";
int iconResource = 0;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_GameController* pad = nullptr;
bool closed = false;
bool hasFocus = false;
bool focusSeen = false;
bool minimized = false;

// Input: held state from SDL, plus presses seen since the last pass so that a tap shorter
// than a frame still counts once.
int latchedPad = 0;
bool latchedEscape = false;
int scriptedPad = 0;
bool scriptedEscape = false;

// Clock: virtual microseconds in the headless build, real ones otherwise.
int64_t virtualMicros = 0;
std::chrono::steady_clock::time_point realStart;

int64_t RealMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 realStart)
        .count();
}

bool VirtualClock() {
    return config.headless && !config.realtime;
}

int64_t NextTick(int64_t nowUs) {
    // First tick of the 60 Hz grid at least 1 ms from now.
    int64_t k = (int64_t)((double)(nowUs + 1000) / TickExact);
    while ((int64_t)(k * TickExact) < nowUs + 1000) ++k;
    return (int64_t)(k * TickExact);
}

void SleepUntil(int64_t targetUs) {
    int64_t now = RealMicros();
    if (targetUs > now) std::this_thread::sleep_for(std::chrono::microseconds(targetUs - now));
}

void OpenPad(int index) {
    if (pad || !SDL_IsGameController(index)) return;
    pad = SDL_GameControllerOpen(index);
}

int PadBitsFromKey(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2:
        return PadDown;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4:
        return PadLeft;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6:
        return PadRight;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8:
        return PadUp;
    default:
        return 0;
    }
}

int PadBitsFromButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadUp;
    default:
        return 0;
    }
}

void ToggleFullscreen() {
    if (!window) return;
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hasFocus = true;
            focusSeen = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hasFocus = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized = false;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
            (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            ToggleFullscreen();
            break;
        }
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) latchedEscape = true;
        latchedPad |= PadBitsFromKey(e.key.keysym.scancode);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        latchedPad |= PadBitsFromButton(e.cbutton.button);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
        }
        break;
    default:
        break;
    }
}

void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

bool Inactive() {
    return minimized || (focusSeen && !hasFocus);
}

} // namespace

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

void PresentBackBuffer() {
    if (!renderer || !screenTexture) return;
    SDL_UpdateTexture(screenTexture, nullptr, backBuffer, ScreenWidth * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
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
    return VirtualClock() ? virtualMicros : RealMicros();
}

int PlatformSaveFrame(const char* pngPath) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(backBuffer, ScreenWidth, ScreenHeight, 32,
                                                        ScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (!s) return -1;
    int r = IMG_SavePNG(s, pngPath);
    SDL_FreeSurface(s);
    return r == 0 ? 0 : -1;
}

int ChangeWindowMode(int) {
    return 0;
} // always a window; F11 is the player's own choice
int SetWindowTitle(const char* title) {
    windowTitle = title ? title : "";
    if (window) SDL_SetWindowTitle(window, windowTitle.c_str());
    return 0;
}
int SetWindowIcon(int resourceId) {
    iconResource = resourceId;
    return 0;
}

int InitMedia() {
    realStart = std::chrono::steady_clock::now();
    virtualMicros = 0;
    if (!config.seeded)
        SeedRandomWord((uint32_t)std::chrono::system_clock::now().time_since_epoch().count());
    if (config.headless) {
        if (SDL_Init(0) != 0) return -1;
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // crisp pixels when scaled
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");         // FlipScreen paces on its own grid
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            fprintf(stderr, "zentaris: cannot start video: %s\n", SDL_GetError());
            return -1;
        }
        // SDL falls back to an invisible driver when there is no display; a game nobody
        // can see is a failed start, unless that driver was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && !getenv("SDL_VIDEODRIVER") &&
            (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy"))) {
            fprintf(stderr, "zentaris: no display to open the window on (is DISPLAY set?)\n");
            SDL_Quit();
            return -1;
        }
        int scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1320 && usable.h >= 1040)
            scale = 2;
        window =
            SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!window) {
            fprintf(stderr, "zentaris: cannot open the window: %s\n", SDL_GetError());
            SDL_Quit();
            return -1;
        }
        SDL_SetWindowMinimumSize(window, ScreenWidth / 2, ScreenHeight / 2);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            fprintf(stderr, "zentaris: cannot draw into the window: %s\n", SDL_GetError());
            SDL_DestroyWindow(window);
            SDL_Quit();
            return -1;
        }
        SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight); // letterboxed 4:3
        screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (window && iconResource == 101) {
        SDL_Surface* icon = IMG_Load(ResolvePath("media/zentaris-icon.png").c_str());
        if (icon) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        } else {
            LogMissing("icon", "media/zentaris-icon.png");
        }
    }
    InitText();
    InitAudio();
    memset(backBuffer, 0, sizeof backBuffer);
    brightR = brightG = brightB = 255;
    mediaStarted = true;
    Trace("init");
    return 0;
}

int EndMedia() {
    EndAudio();
    EndText();
    EndImages();
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    screenTexture = nullptr;
    renderer = nullptr;
    window = nullptr;
    IMG_Quit();
    SDL_Quit();
    mediaStarted = false;
    return 0;
}

int ProcessMessage() {
    if (config.headless) return closed ? -1 : 0;
    latchedPad = 0;
    latchedEscape = false;
    PumpEvents();
    // A hidden or unfocused window holds the game where it stands.
    while (!closed && Inactive()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    }
    return closed ? -1 : 0;
}

int Delay(int ms) {
    if (ms < 0) ms = 0;
    if (inHandler) Trace("delay %d", ms);
    if (VirtualClock()) {
        virtualMicros += (int64_t)ms * 1000;
        return 0;
    }
    int64_t end = RealMicros() + (int64_t)ms * 1000;
    while (!closed) {
        if (!config.headless) PumpEvents();
        int64_t left = end - RealMicros();
        if (left <= 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(left < 5000 ? left : 5000));
    }
    return 0;
}

int NowMillis() {
    return (int)(PlatformNowMicros() / 1000);
}

int ReadPadState(int source) {
    if (source != PadKeyboardAndPad1) return 0;
    if (config.headless) return scriptedPad;
    int bits = latchedPad;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    static const SDL_Scancode codes[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2,  SDL_SCANCODE_LEFT,
                                         SDL_SCANCODE_KP_4, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6,
                                         SDL_SCANCODE_UP,   SDL_SCANCODE_KP_8};
    for (SDL_Scancode c : codes)
        if (keys[c]) bits |= PadBitsFromKey(c);
    if (pad) {
        for (int b = SDL_CONTROLLER_BUTTON_DPAD_UP; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b)
            if (SDL_GameControllerGetButton(pad, (SDL_GameControllerButton)b))
                bits |= PadBitsFromButton(b);
        const int dead = 16000;
        int ax = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        int ay = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        if (ax < -dead) bits |= PadLeft;
        if (ax > dead) bits |= PadRight;
        if (ay < -dead) bits |= PadUp;
        if (ay > dead) bits |= PadDown;
    }
    return bits;
}

int IsKeyDown(int key) {
    if (key != KeyEscape) return 0;
    if (config.headless) return scriptedEscape ? 1 : 0;
    return (latchedEscape || SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE]) ? 1 : 0;
}

int SetDrawTarget(int) {
    return 0;
} // the back buffer is the only target

int FlipScreen() {
    ++flipCount;
    if (inHandler) Trace("flip");
    if (VirtualClock()) {
        virtualMicros = NextTick(virtualMicros);
        return 0;
    }
    SleepUntil(NextTick(RealMicros()));
    PresentBackBuffer();
    return 0;
}

void TraceEvent(const char* event) {
    Trace("%s", event);
}
