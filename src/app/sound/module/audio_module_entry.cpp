// The sound module's exported table: the device, its effects and the tune behind plain C calls.
#include <SDL.h>
#include <SDL_mixer.h>
#include <malloc.h>

#include <memory>

#include "app/sound/audio_module_abi.h"
#include "app/sound/module/fluid_tune.h"
#include "app/sound/module/sdl_audio_device.h"
#include "app/sound/module/sdl_effect_player.h"

struct OrbilloAudio {
    orbillo::SdlAudioDevice device;
    orbillo::SdlEffectPlayer effects{device};
    std::unique_ptr<orbillo::FluidTune> tune;
    bool hooked = false;
};

namespace {

using orbillo::FluidTune;

// SDL2_mixer's music hook: the tune is the music, written before the effects are mixed in.
void MixTune(void* data, Uint8* stream, int length) {
    auto* audio = static_cast<OrbilloAudio*>(data);
    const int channels = audio->device.Channels();
    audio->tune->Render(reinterpret_cast<std::int16_t*>(stream),
                        length / static_cast<int>(sizeof(std::int16_t)) / channels, channels);
}

OrbilloAudio* Open() {
    auto audio = std::make_unique<OrbilloAudio>();
    return audio->device.Open() ? audio.release() : nullptr;
}

void LoadEffect(OrbilloAudio* audio, const char* path) {
    if (audio && path) audio->effects.Preload(path);
}

int PrepareTune(OrbilloAudio* audio, const char* tunePath, const char* soundFont) {
    if (!audio || !tunePath || audio->tune) return 0;
    const std::string font =
        soundFont && *soundFont ? std::string(soundFont) : FluidTune::SystemSoundFont();
    audio->tune = FluidTune::Prepare(tunePath, font, audio->device.Rate());
    return audio->tune ? 1 : 0;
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

int PlayTune(OrbilloAudio* audio, const char* tunePath) {
    if (!audio || !tunePath || !audio->tune || audio->hooked) return 0;
    if (!audio->tune->Start(tunePath)) return 0;
    Mix_HookMusic(MixTune, audio);
    audio->hooked = true;
    return 1;
}

void CloseTune(OrbilloAudio* audio) {
    if (!audio) return;
    // The hook is swapped under SDL's audio lock: once it returns, no mixing is inside the
    // synthesiser any more.
    if (audio->hooked) Mix_HookMusic(nullptr, nullptr);
    audio->hooked = false;
    if (!audio->tune) return;
    audio->tune.reset();
    // The synthesiser's memory goes back to the system, not only to the allocator.
    malloc_trim(0);
}

int TunePlaying(OrbilloAudio* audio) {
    return audio && audio->hooked && audio->tune->Playing() ? 1 : 0;
}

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
    PrepareTune,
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
