// SPDX-License-Identifier: MIT
// Pictures through SDL_image: PNG and JPEG decoded, the back buffer saved as PNG.
#include "platform/platform_internal.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

namespace plat {
namespace {

// Decodes picture files into unpadded 0xAARRGGBB words and writes a screen-sized buffer out as
// PNG, holding SDL surfaces only within a call. Start and End bracket its use of the libraries.
class SdlPictureCodec : public PictureCodec {
  public:
    void Start() override {
        SdlAcquire();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    void End() override {
        // SDL_image goes first, since the release may shut SDL itself down.
        IMG_Quit();
        SdlRelease();
    }

    bool Decode(const char* path, int& w, int& h, std::vector<uint32_t>& px) override {
        SDL_Surface* raw = IMG_Load(ResolvePath(path).c_str());
        if (!raw) {
            LogMissing("picture", GameName(path));
            return false;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return false;
        w = s->w;
        h = s->h;
        px.resize((size_t)s->w * s->h);
        // Copied row by row because a surface's pitch may exceed w * 4 bytes, while px has no
        // gaps.
        for (int y = 0; y < s->h; ++y)
            memcpy(&px[(size_t)y * s->w], (const uint8_t*)s->pixels + (size_t)y * s->pitch,
                   (size_t)s->w * 4);
        SDL_FreeSurface(s);
        return true;
    }

    int SavePng(const char* path, const uint32_t* rgb) override {
        // The surface borrows rgb without copying it, hence the const_cast. RGB888 carries no
        // alpha, so the zero top byte of drawn pixels does not make them transparent.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgb), ScreenWidth,
                                                            ScreenHeight, 32, ScreenWidth * 4,
                                                            SDL_PIXELFORMAT_RGB888);
        if (!s) return -1;
        int r = IMG_SavePNG(s, path);
        SDL_FreeSurface(s);
        return r == 0 ? 0 : -1;
    }
};

} // namespace

std::unique_ptr<PictureCodec> MakeSdlPictureCodec() {
    return std::make_unique<SdlPictureCodec>();
}

} // namespace plat
