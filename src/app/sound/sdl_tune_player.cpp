// Opening, playing and closing the tune.
#include "app/sound/sdl_tune_player.h"

#include <SDL_mixer.h>

#include "app/sound/sdl_audio_device.h"

namespace orbillo {

void SdlTunePlayer::OpenAndPlay(const std::string& file) {
    // A tune that has played out still blocks another until Close.
    if (!device_.Open() || music_) return;
    music_ = Mix_LoadMUS(file.c_str());
    if (music_) Mix_PlayMusic(music_, 1);
}

void SdlTunePlayer::Close() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    // Null keeps the destructor's Close from freeing the tune twice.
    music_ = nullptr;
}

// After a failed load music_ is null, so this is false.
bool SdlTunePlayer::Playing() const { return music_ && Mix_PlayingMusic() != 0; }

}  // namespace orbillo
