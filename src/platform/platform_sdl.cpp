// SDL's own start and end, shared by the SDL backends: the first to start starts the
// library, the last to end quits it. The null backend never comes here.
#include "platform/platform_backends.h"

#include <SDL.h>

namespace plat {
namespace {
int users = 0;
} // namespace

void SdlAcquire() {
    if (users++ == 0) SDL_Init(0);
}

void SdlRelease() {
    if (users > 0 && --users == 0) SDL_Quit();
}

} // namespace plat
