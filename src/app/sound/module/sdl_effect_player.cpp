// Playing, dropping and stopping the effects on SDL2_mixer's one channel.
#include "app/sound/module/sdl_effect_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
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

// The wave file's sound at the device's format, in a buffer of its own length. The mixer's
// loader leaves it in the converter's working buffer, several times that length, for as long
// as the chunk lives; copied out, that buffer goes at once.
std::vector<std::uint8_t> DeviceSamples(const std::string& file) {
    Mix_Chunk* loaded = Mix_LoadWAV(file.c_str());
    if (!loaded) return {};
    std::vector<std::uint8_t> samples(loaded->abuf, loaded->abuf + loaded->alen);
    Mix_FreeChunk(loaded);
    return samples;
}

}  // namespace

SdlEffectPlayer::~SdlEffectPlayer() {
    if (device_.Open()) Mix_HaltChannel(kEffectChannel);
    for (auto& [file, effect] : effects_) {
        if (effect.chunk) Mix_FreeChunk(effect.chunk);
    }
}

Mix_Chunk* SdlEffectPlayer::Chunk(const std::string& file) {
    const auto found = effects_.find(file);
    if (found != effects_.end()) return found->second.chunk;
    // A file that cannot be read stays silent, also the next time it is asked for.
    Effect& effect = effects_[file];
    if (IsWaveFile(file)) effect.samples = DeviceSamples(file);
    if (!effect.samples.empty() && effect.samples.size() <= UINT32_MAX) {
        // The chunk plays from the buffer, which it neither copies nor frees.
        effect.chunk =
            Mix_QuickLoad_RAW(effect.samples.data(), static_cast<Uint32>(effect.samples.size()));
    }
    return effect.chunk;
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
