// The sound module's exported table: the device, its effects and the tune behind plain C calls.
#include <SDL.h>

#include <memory>

#include "app/sound/audio_module_abi.h"
#include "app/sound/module/sdl_audio_device.h"
#include "app/sound/module/sdl_effect_player.h"
#include "app/sound/module/vorbis_tune.h"

struct OrbilloAudio {
    orbillo::SdlAudioDevice device;
    orbillo::SdlEffectPlayer effects{device};
    std::unique_ptr<orbillo::VorbisTune> tune;
    bool tuneStarted = false;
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
    if (!audio || audio->tune || audio->tuneStarted) return 0;
    auto tune = std::make_unique<orbillo::VorbisTune>();
    if (!tune->Load(data, size, orbillo::SdlAudioDevice::kRate)) return 0;
    audio->tune = std::move(tune);
    return 1;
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

// Once: a tune that has played, or been closed, does not start again.
int PlayTune(OrbilloAudio* audio) {
    if (!audio || !audio->tune || audio->tuneStarted) return 0;
    audio->tuneStarted = true;
    audio->device.PlayTune(*audio->tune);
    return 1;
}

void CloseTune(OrbilloAudio* audio) {
    if (!audio) return;
    // Taken off the device under its lock first: once that returns, nothing is decoding.
    audio->device.StopTune();
    audio->tune.reset();
    audio->tuneStarted = true;
}

int TunePlaying(OrbilloAudio* audio) { return audio && audio->device.TunePlaying() ? 1 : 0; }

void Close(OrbilloAudio* audio) {
    if (!audio) return;
    CloseTune(audio);
    delete audio;
}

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
