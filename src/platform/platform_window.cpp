// The SDL window: the back buffer shown scaled and letterboxed, the window's messages,
// and the keyboard and first game controller read from them.
#include "platform/platform_internal.h"

#include <SDL.h>
#include <SDL_image.h>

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

// Presses seen since the last pass, so that a tap shorter than a frame still counts once.
int latchedPad = 0;
bool latchedEscape = false;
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
    case SDL_DROPFILE:
        if (e.drop.file) {
            droppedFiles.push_back(e.drop.file);
            SDL_free(e.drop.file);
        }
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

bool Inactive() {
    return minimized || (focusSeen && !hasFocus);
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
        SdlAcquire();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
            return Fail("cannot start video");
        // SDL falls back to an invisible driver when there is no display; a game nobody
        // can see is a failed start, unless that driver was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && !getenv("SDL_VIDEODRIVER") &&
            (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy"))) {
            fprintf(stderr, "zentaris: no display to open the window on (is DISPLAY set?)\n");
            return Fail(nullptr);
        }
        int scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1320 && usable.h >= 1040)
            scale = 2;
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!window) return Fail("cannot open the window");
        SDL_SetWindowMinimumSize(window, ScreenWidth / 2, ScreenHeight / 2);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) return Fail("cannot draw into the window");
        SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight); // letterboxed 4:3
        screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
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

    void Present(const uint32_t* pixels) override {
        if (!renderer || !screenTexture) return;
        SDL_UpdateTexture(screenTexture, nullptr, pixels, ScreenWidth * 4);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    void PumpMessages(bool holdWhileInactive) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        while (holdWhileInactive && !closed && Inactive())
            if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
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
        latchedPad = 0;
        latchedEscape = false;
    }
    int PadBits() override {
        int bits = latchedPad;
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
    bool Escape() override {
        return latchedEscape || SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE];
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

bool PlatformTakeDroppedFile(std::string& path) {
    if (plat::droppedFiles.empty()) return false;
    path = plat::droppedFiles.front();
    plat::droppedFiles.erase(plat::droppedFiles.begin());
    return true;
}
