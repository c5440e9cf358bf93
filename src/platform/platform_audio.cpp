// Sound effects with three voices each and one looped music stream. Without a sound
// device the game falls back to SDL's dummy driver and runs on silently; the headless
// runner opens no device unless SDL_AUDIODRIVER asks for one, but traces every call.
#include "platform/platform_internal.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

// Keeps loaded effects in a table whose index is the handle the game holds, and gives each handle
// a fixed block of mixer channels, so playing and stopping need no search. InitAudio opens the
// mixer and sets audioOpen; until then loads and plays go no further than the trace and a check
// that the file can be read. A sound loaded in that state has no chunk and stays silent, so
// InitAudio has to come before the loads. EndAudio frees everything and makes the old handles
// invalid.
constexpr int Voices = 3;
constexpr int MaxSounds = 32;
const char* const SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Sound {
    std::string name;
    Mix_Chunk* chunk = nullptr;
    int next = 0;
};

std::vector<Sound> sounds(1); // handle 0 is never valid
bool audioOpen = false;
Mix_Music* music = nullptr;
std::string musicName;
int musicPercent = 100, effectsPercent = 100;

void ApplyVolumes() {
    if (!audioOpen) return;
    // Multiplied before dividing, as percent / 100 alone would be 0 in integers: with a full
    // volume of 128, 50 percent gives 64.
    Mix_VolumeMusic(MIX_MAX_VOLUME * musicPercent / 100);
    Mix_Volume(-1, MIX_MAX_VOLUME * effectsPercent / 100);
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    // Undoes the successful SDL_InitSubSystem, so that a second attempt starts the audio subsystem
    // afresh and picks its driver again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

} // namespace

bool InitAudio() {
    if (config.headless && !getenv("SDL_AUDIODRIVER")) return false;
    Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
    if (!OpenDevice()) {
        fprintf(stderr, "zentaris: missing sound device (%s); running silently\n", Mix_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The 1 overwrites a driver already named in the environment; otherwise the second
        // OpenDevice could try the one that just failed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenDevice()) return false;
    }
    // One block of channels for each possible handle, 96 in all. It must precede ApplyVolumes,
    // whose -1 reaches just the channels allocated by then.
    Mix_AllocateChannels(Voices * MaxSounds);
    // The environment variable alone is ignored by this SDL_mixer build.
    if (access(SoundFont, R_OK) == 0)
        Mix_SetSoundFonts(SoundFont);
    else
        LogMissing("sound font", SoundFont, "install timgm6mb-soundfont; music stays silent");
    audioOpen = true;
    ApplyVolumes();
    return true;
}

void PauseAudio(bool paused) {
    if (!audioOpen) return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

void EndAudio() {
    if (audioOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Music and chunks are freed while the mixer is still open, since closing it first would leave
    // them to be freed without it.
    if (music) Mix_FreeMusic(music);
    music = nullptr;
    musicName.clear();
    for (Sound& s : sounds)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    sounds.assign(1, Sound{});
    if (audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    audioOpen = false;
}

} // namespace plat

using namespace plat;

int LoadSound(const char* path, int) {
    // The unused entry 0 counts in size(), so a table with 32 real sounds has size 33 and takes no
    // more.
    if ((int)sounds.size() > MaxSounds) return -1;
    Sound s;
    s.name = GameName(path);
    std::string file = ResolvePath(path);
    if (audioOpen) {
        // A failed load returns before push_back and so uses up no handle.
        s.chunk = Mix_LoadWAV(file.c_str());
        if (!s.chunk) {
            LogMissing("sound", s.name, Mix_GetError());
            return -1;
        }
    } else if (access(file.c_str(), R_OK) != 0) {
        LogMissing("sound", s.name);
        return -1;
    }
    sounds.push_back(std::move(s));
    return (int)sounds.size() - 1;
}

int PlaySound(int handle, int mode, int) {
    if (handle <= 0 || handle >= (int)sounds.size()) return -1;
    Sound& s = sounds[handle];
    Trace("%s %s", mode == PlayLoop ? "sound-loop" : "sound", s.name.c_str());
    // Loaded without a device: the play is traced and counts as a success.
    if (!s.chunk) return 0;
    // Voices in turn: a fourth play cuts the oldest and starts it again.
    int channel = (handle - 1) * Voices + s.next;
    s.next = (s.next + 1) % Voices;
    Mix_PlayChannel(channel, s.chunk, mode == PlayLoop ? -1 : 0);
    return 0;
}

int StopSound(int handle) {
    if (handle <= 0 || handle >= (int)sounds.size()) return -1;
    Trace("sound-stop %s", sounds[handle].name.c_str());
    // All voices of the handle are halted, playing or not: handle 2 owns channels 3, 4 and 5.
    if (audioOpen)
        for (int v = 0; v < Voices; ++v) Mix_HaltChannel((handle - 1) * Voices + v);
    return 0;
}

namespace {
void StopCurrentMusic() {
    if (audioOpen) Mix_HaltMusic();
    if (music) Mix_FreeMusic(music);
    music = nullptr;
    musicName.clear();
}
} // namespace

int PlayMusicFile(const char* path, int) {
    // Halts and frees the old stream before musicName is set, because StopCurrentMusic clears that
    // name.
    StopCurrentMusic(); // a new tune replaces the old one
    musicName = GameName(path);
    Trace("music %s", musicName.c_str());
    std::string file = ResolvePath(path);
    if (!audioOpen) {
        if (access(file.c_str(), R_OK) != 0) LogMissing("music", musicName);
        return 0;
    }
    music = Mix_LoadMUS(file.c_str());
    if (!music) {
        LogMissing("music", musicName, Mix_GetError());
        return -1;
    }
    Mix_PlayMusic(music, -1);
    return 0;
}

int StopMusicFile() {
    Trace("music-stop");
    StopCurrentMusic();
    return 0;
}

void PlatformSetVolumes(int music, int effects) {
    // The parameter hides the stream pointer of the same name here. Values are limited to 0..100
    // and kept, so a volume set before InitAudio is applied when the mixer opens.
    musicPercent = music < 0 ? 0 : music > 100 ? 100 : music;
    effectsPercent = effects < 0 ? 0 : effects > 100 ? 100 : effects;
    ApplyVolumes();
}

const char* PlatformCurrentMusic() {
    // The pointer leads into musicName and holds only until the music is next changed or stopped.
    return musicName.empty() ? nullptr : musicName.c_str();
}
