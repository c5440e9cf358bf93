// SPDX-License-Identifier: MIT
// Pictures decoded with stb_image, for platforms without SDL_image (the browser). PNG only
// is exact: JPEG pictures are served to the page as lossless PNG, since stb's JPEG decoder
// differs from libjpeg by a few levels.
#include "platform/platform_internal.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <vector>

namespace plat {
namespace {

class StbPictureCodec : public PictureCodec {
  public:
    bool Decode(const char* path, int& w, int& h, std::vector<uint32_t>& px) override {
        std::vector<unsigned char> bytes;
        if (FILE* f = fopen(ResolvePath(path).c_str(), "rb")) {
            unsigned char chunk[65536];
            size_t n;
            while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
                bytes.insert(bytes.end(), chunk, chunk + n);
            fclose(f);
        }
        int channels = 0;
        unsigned char* rgba = bytes.empty() ? nullptr
                                            : stbi_load_from_memory(bytes.data(), (int)bytes.size(),
                                                                    &w, &h, &channels, 4);
        if (!rgba) {
            LogMissing("picture", GameName(path));
            return false;
        }
        px.resize((size_t)w * h);
        for (size_t i = 0; i < px.size(); ++i) {
            const unsigned char* p = rgba + i * 4;
            px[i] = (uint32_t)p[3] << 24 | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        }
        stbi_image_free(rgba);
        return true;
    }
    int SavePng(const char*, const uint32_t*) override { return -1; } // the page has the canvas
};

} // namespace

std::unique_ptr<PictureCodec> MakeStbPictureCodec() {
    return std::make_unique<StbPictureCodec>();
}

} // namespace plat
