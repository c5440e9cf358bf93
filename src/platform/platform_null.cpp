// SPDX-License-Identifier: MIT
// The null backend: no window, no sound device, no SDL at all. Pictures, fonts and sounds
// are never opened, so every load succeeds and the handles, the trace and the game's state
// come out as on a machine with all the media; nothing is drawn or heard. Keys come from
// the runner's script. The off-screen backend uses the same video and input.
#include "platform/platform_internal.h"

namespace plat {
namespace {

// Keeps the window's shape as it was given, as a window nobody resizes would.
class NoVideo : public Video {
  public:
    bool Open(const std::string&) override { return true; }
    void Close() override {}
    void SetTitle(const std::string&) override {}
    void Present(const uint32_t*) override {}
    void PumpMessages() override {}
    bool Inactive() override { return false; }
    void SetShape(bool f, int w, int h) override {
        fullscreen = f;
        width = w;
        height = h;
    }
    void GetShape(bool& f, int& w, int& h) override {
        f = fullscreen;
        w = width;
        h = height;
    }
    void SetScaling(bool) override {}

  private:
    bool fullscreen = false;
    int width = 0, height = 0;
};

class ScriptInput : public Input {
  public:
    void Start() override {}
    void End() override {}
    void NewPass() override {}
    int PadBits() override { return scriptedPad; }
    bool KeyDown(KeyCode key) override {
        return key == KeyEscape ? scriptedEscape : (scriptedKeys >> key) & 1;
    }
};

// Width in the cells of a fixed-pitch face: one for ASCII and half-width katakana, two
// for the rest, so centred text sits about where the real face would put it.
int Cells(const std::string& text) {
    int cells = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = c;
        if (len == 3 && i + 2 < text.size())
            cp = ((c & 0x0Fu) << 12) | (((unsigned char)text[i + 1] & 0x3Fu) << 6) |
                 ((unsigned char)text[i + 2] & 0x3Fu);
        cells += (c < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
        i += len;
    }
    return cells;
}

class NullRenderer : public Renderer {
  public:
    void Start() override {}
    void End() override {}
    bool LoadImage(int, const char*) override { return true; }
    bool LoadImageCells(int, const char*, int, int, int, int, int) override { return true; }
    void GetImageSize(int, int* w, int* h) override { *w = *h = 0; } // nothing decoded
    void DeleteImage(int) override {}
    size_t ImageBytes() override { return 0; }
    void DrawImage(int, int, int, bool, bool) override {}
    void Clear() override {}
    void Pixel(int, int, uint32_t) override {}
    void Line(int, int, int, int, uint32_t) override {}
    void Rect(int, int, int, int, uint32_t, bool) override {}
    void Disc(int, int, int, uint32_t, bool) override {}
    void Tri(int, int, int, int, int, int, uint32_t, bool) override {}
    bool OpenFont(int, int, int, FontFace) override { return true; }
    int DrawText(int, int, uint32_t, int, const std::string&) override { return 0; }
    int MeasureText(int font, const std::string& text) override {
        return Cells(text) * FontSize(font) / 2;
    }
    int SaveFrame(const char*) override { return -1; } // there are no pixels
};

class NullAudio : public Audio {
  public:
    void Start() override {}
    void End() override {}
    bool LoadSound(int, const char*) override { return true; }
    void PlaySound(int, bool) override {}
    void StopSound(int) override {}
    int PlayMusic(const char*, bool) override { return 0; }
    void StopMusic() override {}
    void SetVolumes(int, int) override {}
    void Pause(bool) override {}
};

} // namespace

std::unique_ptr<Video> MakeNoVideo() {
    return std::make_unique<NoVideo>();
}
std::unique_ptr<Input> MakeScriptInput() {
    return std::make_unique<ScriptInput>();
}
std::unique_ptr<Renderer> MakeNullRenderer() {
    return std::make_unique<NullRenderer>();
}
std::unique_ptr<Audio> MakeNullAudio() {
    return std::make_unique<NullAudio>();
}

} // namespace plat
