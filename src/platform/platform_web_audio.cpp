// SPDX-License-Identifier: MIT
// Sound effects and music through the page's WebAudio: the page plays the files the game
// names (the tunes pre-rendered from their MIDI files), three voices a sound in turn, the
// mixer volumes as the F1 settings give them.
#include "platform/platform_internal.h"
#include "platform/platform_web_imports.h"

namespace plat {
namespace {

class WebAudio : public Audio {
  public:
    void Start() override {}
    void End() override { zt_music_stop(); }
    bool LoadSound(int handle, const char* path) override {
        std::string name = GameName(path);
        if (zt_sound_load(handle, name.data(), (int)name.size())) return true;
        LogMissing("sound", name);
        return false;
    }
    void PlaySound(int handle, bool loop) override { zt_sound_play(handle, loop ? 1 : 0); }
    void StopSound(int handle) override { zt_sound_stop(handle); }
    int PlayMusic(const char* path, bool loop) override {
        std::string name = GameName(path);
        if (zt_music_play(name.data(), (int)name.size(), loop ? 1 : 0)) return 0;
        LogMissing("music", name);
        return -1;
    }
    void StopMusic() override { zt_music_stop(); }
    void SetVolumes(int musicPercent, int effectsPercent) override {
        zt_volumes(musicPercent, effectsPercent);
    }
    void Pause(bool paused) override { zt_audio_pause(paused ? 1 : 0); }
};

} // namespace

std::unique_ptr<Audio> MakeWebAudio() {
    return std::make_unique<WebAudio>();
}

} // namespace plat
