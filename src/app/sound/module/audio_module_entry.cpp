// The sound module's exported table: the device, its effects and the tune behind plain C calls.
#include <SDL.h>

#include <memory>

#include "app/sound/audio_module_abi.h"
#include "app/sound/module/sdl_audio_device.h"
#include "app/sound/module/sdl_effect_player.h"
#include "app/sound/module/sdl_tune.h"

// Members close in reverse: the tune and the effects before the device they play on.
struct OrbilloAudio {
    orbillo::SdlAudioDevice device;
    orbillo::SdlEffectPlayer effects{device};
    orbillo::SdlTune tune;
};

namespace {

OrbilloAudio* Open() {
    auto audio = std::make_unique<OrbilloAudio>();
    return audio->device.Open() ? audio.release() : nullptr;
}

void LoadEffect(OrbilloAudio* audio, const char* path) {
    if (audio && path) audio->effects.Preload(path);
}

int LoadTune(OrbilloAudio* audio, const void* data, size_t size) {
    return audio && audio->tune.Load(data, size) ? 1 : 0;
}

// SDL keeps per-thread data (its error text among it) that it frees only for the threads it
// started itself.
void LeaveThread() { SDL_TLSCleanup(); }

void PlayEffect(OrbilloAudio* audio, const char* path) {
    if (audio && path) audio->effects.PlayEffect(path);
}

void StopEffect(OrbilloAudio* audio) {
    if (audio) audio->effects.StopEffect();
}

int EffectPlaying(OrbilloAudio* audio) { return audio && audio->effects.Playing() ? 1 : 0; }

int PlayTune(OrbilloAudio* audio) { return audio && audio->tune.Play() ? 1 : 0; }

void CloseTune(OrbilloAudio* audio) {
    if (audio) audio->tune.Close();
}

int TunePlaying(OrbilloAudio* audio) { return audio && audio->tune.Playing() ? 1 : 0; }

void Close(OrbilloAudio* audio) { delete audio; }

constexpr OrbilloAudioApi kApi = {
    ORBILLO_AUDIO_ABI_VERSION,
    sizeof(OrbilloAudioApi),
    Open,
    LoadEffect,
    LoadTune,
    LeaveThread,
    PlayEffect,
    StopEffect,
    EffectPlaying,
    PlayTune,
    CloseTune,
    TunePlaying,
    Close,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const OrbilloAudioApi* orbillo_audio_api() {
    return &kApi;
}
