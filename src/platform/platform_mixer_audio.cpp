// SPDX-License-Identifier: MIT
// Sound effects with three voices each and one music stream, through SDL_mixer. Without a
// sound device the game falls back to SDL's dummy driver and runs on silently; off-screen,
// no device is opened unless SDL_AUDIODRIVER asks for one. Without a device, files are
// still checked, so a missing one is reported as it would be with sound.
#include "platform/platform_internal.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

constexpr int Voices = 3;
const char* const SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Sound {
    Mix_Chunk* chunk = nullptr;
    int next = 0; // the voice the next play takes
};

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Without a sound card ALSA writes eight lines of its configuration's errors straight to
// stderr while SDL tries it; the game's own line after a failed open says what matters.
bool OpenDeviceQuietly() {
    fflush(stderr);
    int kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (kept >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    bool opened = OpenDevice();
    if (kept >= 0) {
        dup2(kept, STDERR_FILENO);
        close(kept);
    }
    if (null >= 0) close(null);
    return opened;
}

class MixerAudio : public Audio {
  public:
    explicit MixerAudio(bool deviceOnlyIfNamed) : deviceOnlyIfNamed(deviceOnlyIfNamed) {}

    void Start() override {
        if (deviceOnlyIfNamed && !getenv("SDL_AUDIODRIVER")) return;
        SdlAcquire();
        usesSdl = true;
        Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
        if (!OpenDeviceQuietly()) {
            fprintf(stderr, "zentaris: missing sound device (%s); running silently\n",
                    Mix_GetError());
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!OpenDevice()) return;
        }
        Mix_AllocateChannels(Voices * MaxSounds);
        open = true;
        ApplyVolumes();
        // The environment variable alone is ignored by this SDL_mixer build.
        if (access(SoundFont, R_OK) == 0)
            Mix_SetSoundFonts(SoundFont);
        else
            LogMissing("sound font", SoundFont, "install timgm6mb-soundfont; music stays silent");
    }

    void End() override {
        if (open) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        StopMusic();
        for (Sound& s : sounds)
            if (s.chunk) Mix_FreeChunk(s.chunk);
        sounds.clear();
        if (open) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (usesSdl) SdlRelease();
        usesSdl = open = false;
    }

    bool LoadSound(int handle, const char* path) override {
        std::string name = GameName(path), file = ResolvePath(path);
        Sound s;
        if (open) {
            s.chunk = Mix_LoadWAV(file.c_str());
            if (!s.chunk) {
                LogMissing("sound", name, Mix_GetError());
                return false;
            }
        } else if (access(file.c_str(), R_OK) != 0) {
            LogMissing("sound", name);
            return false;
        }
        if ((int)sounds.size() <= handle) sounds.resize(handle + 1);
        sounds[handle] = s;
        return true;
    }

    void PlaySound(int handle, bool loop) override {
        if (handle >= (int)sounds.size() || !sounds[handle].chunk) return;
        Sound& s = sounds[handle];
        // Voices in turn: a fourth play cuts the oldest and starts it again.
        int channel = (handle - 1) * Voices + s.next;
        s.next = (s.next + 1) % Voices;
        Mix_PlayChannel(channel, s.chunk, loop ? -1 : 0);
    }

    void StopSound(int handle) override {
        if (open)
            for (int v = 0; v < Voices; ++v) Mix_HaltChannel((handle - 1) * Voices + v);
    }

    int PlayMusic(const char* path, bool loop) override {
        std::string name = GameName(path), file = ResolvePath(path);
        if (!open) {
            if (access(file.c_str(), R_OK) != 0) LogMissing("music", name);
            return 0;
        }
        music = Mix_LoadMUS(file.c_str());
        if (!music) {
            LogMissing("music", name, Mix_GetError());
            return -1;
        }
        Mix_PlayMusic(music, loop ? -1 : 1);
        return 0;
    }

    void StopMusic() override {
        if (open) Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        music = nullptr;
    }

    // Linear in amplitude: half the setting, half the level.
    void SetVolumes(int musicPercent, int effectsPercent) override {
        musicVolume = MIX_MAX_VOLUME * musicPercent / 100;
        effectsVolume = MIX_MAX_VOLUME * effectsPercent / 100;
        ApplyVolumes();
    }

    void Pause(bool paused) override {
        if (!open) return;
        if (paused) {
            Mix_PauseMusic();
            Mix_Pause(-1);
        } else {
            Mix_ResumeMusic();
            Mix_Resume(-1);
        }
    }

  private:
    void ApplyVolumes() {
        if (!open) return;
        Mix_VolumeMusic(musicVolume);
        Mix_Volume(-1, effectsVolume);
    }

    int musicVolume = MIX_MAX_VOLUME, effectsVolume = MIX_MAX_VOLUME;
    bool deviceOnlyIfNamed;
    bool usesSdl = false;
    bool open = false;         // a device, real or dummy, is open
    std::vector<Sound> sounds; // by handle; the media calls check handles
    Mix_Music* music = nullptr;
};

} // namespace

std::unique_ptr<Audio> MakeMixerAudio(bool deviceOnlyIfNamed) {
    return std::make_unique<MixerAudio>(deviceOnlyIfNamed);
}

} // namespace plat
