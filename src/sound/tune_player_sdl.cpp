// Opening, playing and closing the tune.
#include "sound/tune_player_sdl.h"

#include <SDL_mixer.h>

#include "sound/audio_device_sdl.h"

namespace orbillo {

// Plays one tune at a time through SDL_mixer: a loaded tune blocks another open, even after it has
// ended, until Close halts and frees it.
void TunePlayerSdl::OpenAndPlay(const std::string& file) {
    if (!device_.Open() || music_) return;
    music_ = Mix_LoadMUS(file.c_str());
    if (music_) Mix_PlayMusic(music_, 1);
}

void TunePlayerSdl::Close() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool TunePlayerSdl::Playing() const { return music_ && Mix_PlayingMusic() != 0; }

}  // namespace orbillo
