// The tune on SDL2_mixer's music channel, which mixes it under the effects' channel.
#include "app/sound/module/sdl_tune.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace orbillo {

bool SdlTune::Load(const void* data, std::size_t size) {
    if (music_ || !data || size < 4 || size > static_cast<std::size_t>(INT32_MAX)) return false;
    // Only a recording: the mixer would take a MIDI file too, and load a synthesiser for it.
    if (std::memcmp(data, "OggS", 4) != 0) return false;
    SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The music keeps reading as it plays and closes what it reads from when it is freed.
    music_ = in ? Mix_LoadMUSType_RW(in, MUS_OGG, 1) : nullptr;
    return music_ != nullptr;
}

bool SdlTune::Play() {
    if (!music_ || started_) return false;
    started_ = true;
    return Mix_PlayMusic(music_, 0) == 0;
}

bool SdlTune::Playing() const { return music_ && started_ && Mix_PlayingMusic() != 0; }

void SdlTune::Close() {
    if (!music_) return;
    // Halted first, under the mixer's lock: once it returns, nothing is decoding any more.
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

}  // namespace orbillo
