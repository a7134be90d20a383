// Opening and closing SDL's audio for SDL2_mixer.
#include "app/sound/module/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace orbillo {
namespace {

// The rate the tune was recorded at, so it plays as it is.
constexpr int kRate = 44100;
// 512 frames at 44.1 kHz, under 12 ms each: an effect waits for the next buffer and then plays
// out through one, so it is heard within about 25 ms of its call.
constexpr int kBufferFrames = 512;

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    // SDL would turn SIGTERM and Ctrl+C into quit events that nobody reads here, and the
    // game would no longer end when the system asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // The device may come with another rate or other channels, never with another format:
    // SDL converts what it cannot play as it is.
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Channel 0 plays the effects; the tune has the mixer's music channel.
    Mix_AllocateChannels(1);
    open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace orbillo
