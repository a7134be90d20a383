// Playing, dropping and stopping the effects on SDL2_mixer's one channel.
#include "app/sound/module/sdl_effect_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "app/sound/module/sdl_audio_device.h"

namespace orbillo {
namespace {

constexpr int kEffectChannel = 0;

// Only wave files are effects. The mixer would also render a tune or other music into a sound,
// which can take seconds; such a file is silence instead.
bool IsWaveFile(const std::string& file) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) return false;
    char head[12] = {};
    const bool read = SDL_RWread(in, head, sizeof head, 1) == 1;
    SDL_RWclose(in);
    return read && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

}  // namespace

SdlEffectPlayer::~SdlEffectPlayer() {
    if (device_.Open()) Mix_HaltChannel(kEffectChannel);
    for (auto& [file, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
}

Mix_Chunk* SdlEffectPlayer::Chunk(const std::string& file) {
    const auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    // A file that cannot be read stays silent, also the next time it is asked for.
    Mix_Chunk* chunk = IsWaveFile(file) ? Mix_LoadWAV(file.c_str()) : nullptr;
    chunks_.emplace(file, chunk);
    return chunk;
}

void SdlEffectPlayer::Preload(const std::string& file) {
    if (device_.Open()) Chunk(file);
}

bool SdlEffectPlayer::Playing() const { return device_.Open() && Mix_Playing(kEffectChannel) != 0; }

void SdlEffectPlayer::PlayEffect(const std::string& file) {
    if (!device_.Open() || Playing()) return;
    if (Mix_Chunk* chunk = Chunk(file)) Mix_PlayChannel(kEffectChannel, chunk, 0);
}

void SdlEffectPlayer::StopEffect() {
    if (device_.Open()) Mix_HaltChannel(kEffectChannel);
}

}  // namespace orbillo
