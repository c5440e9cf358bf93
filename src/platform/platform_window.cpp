// SPDX-License-Identifier: MIT
// The SDL window: the back buffer shown scaled and letterboxed, the window's messages,
// and the keyboard and first game controller read from them.
//
// Presses are latched as they arrive, wherever the messages are pumped (in ProcessMessage,
// in a Delay while the pass waits, at every FlipScreen), and count for the next pass: a tap
// shorter than a frame still counts once. A menu does not read the keys for a few passes
// after it acted on one (its guard, counted in passes); a tap in that time waits for the
// first pass that reads them, for up to MaxUnreadPasses passes. Otherwise a tap was lost
// whenever it fell into a guard, which on a busy machine, its passes slowed down to a few a
// second, lasted up to a second.
#include "platform/platform_internal.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plat {
namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_GameController* pad = nullptr;
bool hasFocus = false;
bool focusSeen = false;
bool minimized = false;

constexpr int MinWidth = 320, MinHeight = 240;
bool wholeMultiples = false;
bool startFullscreen = false;
int startWidth = 0, startHeight = 0; // 0: picked for the display
int windowedW = 0, windowedH = 0;    // the window's own size, out of full screen
int chosenW = 0, chosenH = 0;        // as the player last left it (0: never resized)
bool textureCrisp = true;

// Presses since the last turn began (pending) and those that count for this one. Keys as
// bits 1 << KeyCode.
int pendingPad = 0, pendingKeys = 0;
int passPad = 0, passKeys = 0;

// The longest guard a screen sets after a key or a new page: ten passes.
constexpr int MaxUnreadPasses = 10;
// Only what the game's passes read waits for them; the loop reads the pause, help and
// Escape keys itself at every turn.
constexpr int WaitingKeys = 1 << KeyConfirm;
bool gamePassRan = false; // in this turn
bool keysAsked = false;   // by this turn's game pass
int unreadPasses = 0;     // passes that ran without asking since the presses came

struct KeyBinding {
    SDL_Scancode code;
    KeyCode key;
};
const KeyBinding keyBindings[] = {
    {SDL_SCANCODE_ESCAPE, KeyEscape},    {SDL_SCANCODE_RETURN, KeyConfirm},
    {SDL_SCANCODE_KP_ENTER, KeyConfirm}, {SDL_SCANCODE_SPACE, KeyConfirm},
    {SDL_SCANCODE_P, KeyPause},          {SDL_SCANCODE_F1, KeyHelp},
};

struct ButtonBinding {
    SDL_GameControllerButton button;
    KeyCode key;
};
const ButtonBinding buttonBindings[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyConfirm},
    {SDL_CONTROLLER_BUTTON_START, KeyConfirm},
    {SDL_CONTROLLER_BUTTON_BACK, KeyPause},
    {SDL_CONTROLLER_BUTTON_Y, KeyHelp},
};

// Alt+Return is the full-screen toggle, not a confirm.
bool AltReturn(SDL_Scancode code, Uint16 mod) {
    return code == SDL_SCANCODE_RETURN && (mod & KMOD_ALT);
}

int KeyBitsFromKey(SDL_Scancode code, Uint16 mod) {
    int bits = 0;
    for (const KeyBinding& b : keyBindings)
        if (b.code == code && !AltReturn(code, mod)) bits |= 1 << b.key;
    return bits;
}

int KeyBitsFromButton(int button) {
    int bits = 0;
    for (const ButtonBinding& b : buttonBindings)
        if (b.button == button) bits |= 1 << b.key;
    return bits;
}
std::vector<std::string> droppedFiles; // dropped on the window, not yet taken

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

bool Fullscreen() {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ToggleFullscreen() {
    if (!window) return;
    SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A new size of the window itself (not of full screen) is the player's choice.
void Resized(int w, int h) {
    if (Fullscreen() || (w == windowedW && h == windowedH)) return;
    windowedW = chosenW = w;
    windowedH = chosenH = h;
}

// The player has quit: the window goes and the sound stops at once, while the game finishes
// its pass and saves.
void Quit() {
    closed = true;
    if (window) SDL_HideWindow(window);
    backends.audio->Pause(true);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Quit();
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
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized(e.window.data1, e.window.data2);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
            AltReturn(e.key.keysym.scancode, e.key.keysym.mod)) {
            ToggleFullscreen();
            break;
        }
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
            Quit(); // like closing the window, Escape also ends a wait in progress
        pendingKeys |= KeyBitsFromKey(e.key.keysym.scancode, e.key.keysym.mod);
        pendingPad |= PadBitsFromKey(e.key.keysym.scancode);
        break;
    case SDL_DROPFILE:
        if (e.drop.file) {
            droppedFiles.push_back(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        pendingPad |= PadBitsFromButton(e.cbutton.button);
        pendingKeys |= KeyBitsFromButton(e.cbutton.button);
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

void SetIcon() {
    SDL_Surface* icon = IMG_Load(ResolvePath("media/zentaris-icon.png").c_str());
    if (!icon) {
        LogMissing("icon", "media/zentaris-icon.png");
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Gives SDL back when the window cannot open.
bool Fail(const char* message) {
    if (message) fprintf(stderr, "zentaris: %s: %s\n", message, SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    SdlRelease();
    return false;
}

class WindowVideo : public Video {
  public:
    bool Open(const std::string& title) override {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // crisp pixels when scaled
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");         // FlipScreen paces on its own grid
        // Mesa writes its shader cache from a thread of the lowest priority, which must run
        // once more before the process can end: on a busy machine the game took seconds to
        // exit after its window had gone. The renderer's few shaders need no cache.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        SdlAcquire();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
            return Fail("cannot start video");
        // SDL falls back to an invisible driver when there is no display; a game nobody
        // can see is a failed start, unless that driver was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && !getenv("SDL_VIDEODRIVER") &&
            (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy"))) {
            const char* display = getenv("DISPLAY");
            if (display && *display)
                fprintf(stderr, "zentaris: cannot open the display %s for the window\n", display);
            else
                fprintf(stderr, "zentaris: no display to open the window on (is DISPLAY set?)\n");
            return Fail(nullptr);
        }
        SDL_Rect usable{0, 0, 4096, 4096};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Twice the size where the display has room, unless the player left another size.
        int scale = usable.w >= 1320 && usable.h >= 1040 ? 2 : 1;
        windowedW = ScreenWidth * scale;
        windowedH = ScreenHeight * scale;
        if (startWidth > 0 && startHeight > 0) {
            windowedW = std::max(MinWidth, std::min(startWidth, usable.w));
            windowedH = std::max(MinHeight, std::min(startHeight, usable.h));
        }
        chosenW = startWidth;
        chosenH = startHeight;
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  windowedW, windowedH, SDL_WINDOW_RESIZABLE);
        if (!window) return Fail("cannot open the window");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return Fail("cannot draw into the window");
        // After the renderer: an OpenGL one makes SDL recreate the X window, which forgets
        // its size hints. Below a quarter of the picture's area the text cannot be read.
        SDL_SetWindowMinimumSize(window, MinWidth, MinHeight);
        if (startFullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
        textureCrisp = true;
        SetIcon();
        return true;
    }

    void Close() override {
        if (screenTexture) SDL_DestroyTexture(screenTexture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        screenTexture = nullptr;
        renderer = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        SdlRelease();
    }

    void SetTitle(const std::string& title) override {
        if (window) SDL_SetWindowTitle(window, title.c_str());
    }

    // At a whole multiple every pixel becomes an even block; anywhere else the picture is
    // filtered, so that no line of it is drawn one pixel wide and its neighbour two.
    void Present(const uint32_t* pixels) override {
        if (!renderer || !screenTexture) return;
        SDL_UpdateTexture(screenTexture, nullptr, pixels, ScreenWidth * 4);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        PictureBox box = FitPicture(ow, oh, wholeMultiples);
        bool crisp = box.w % ScreenWidth == 0 && box.h % ScreenHeight == 0;
        if (crisp != textureCrisp)
            SDL_SetTextureScaleMode(screenTexture,
                                    crisp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        textureCrisp = crisp;
        SDL_Rect dst{box.x, box.y, box.w, box.h};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, screenTexture, nullptr, &dst);
        SDL_RenderPresent(renderer);
    }

    void PumpMessages() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
    }

    bool Inactive() override { return minimized || (focusSeen && !hasFocus); }

    void SetShape(bool fullscreen, int w, int h) override {
        startFullscreen = fullscreen;
        startWidth = w;
        startHeight = h;
    }

    void GetShape(bool& fullscreen, int& w, int& h) override {
        fullscreen = window ? Fullscreen() : startFullscreen;
        w = chosenW;
        h = chosenH;
    }

    void SetScaling(bool whole) override { wholeMultiples = whole; }

    bool TakeDroppedFile(std::string& path) override {
        if (droppedFiles.empty()) return false;
        path = droppedFiles.front();
        droppedFiles.erase(droppedFiles.begin());
        return true;
    }
};

class DeviceInput : public Input {
  public:
    void Start() override {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    }
    void End() override {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    void NewPass() override {
        // A turn without a pass of the game (paused, or in the overlay) used its presses.
        const bool waiting = (passPad | (passKeys & WaitingKeys)) != 0;
        const bool wait = waiting && gamePassRan && !keysAsked && ++unreadPasses <= MaxUnreadPasses;
        if (!wait) unreadPasses = 0;
        passPad = (wait ? passPad : 0) | pendingPad;
        passKeys = (wait ? passKeys & WaitingKeys : 0) | pendingKeys;
        pendingPad = pendingKeys = 0;
        gamePassRan = keysAsked = false;
    }
    void GamePass() override { gamePassRan = true; }
    int PadBits() override {
        keysAsked = keysAsked || inHandler;
        int bits = passPad;
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        static const SDL_Scancode codes[] = {
            SDL_SCANCODE_DOWN,  SDL_SCANCODE_KP_2, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4,
            SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, SDL_SCANCODE_UP,   SDL_SCANCODE_KP_8};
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
    bool KeyDown(KeyCode key) override {
        keysAsked = keysAsked || (inHandler && ((1 << key) & WaitingKeys));
        if (passKeys & (1 << key)) return true;
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        for (const KeyBinding& b : keyBindings)
            if (b.key == key && keys[b.code] && !AltReturn(b.code, SDL_GetModState())) return true;
        if (pad)
            for (const ButtonBinding& b : buttonBindings)
                if (b.key == key && SDL_GameControllerGetButton(pad, b.button)) return true;
        return false;
    }
};

} // namespace

std::unique_ptr<Video> MakeWindowVideo() {
    return std::make_unique<WindowVideo>();
}
std::unique_ptr<Input> MakeDeviceInput() {
    return std::make_unique<DeviceInput>();
}

} // namespace plat

void PlatformShowMessage(const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zentaris", text, nullptr);
}
