// The sound effects through SDL2_mixer: one channel, so an effect asked for while another
// still plays is dropped, and a stop silences it at once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace orbillo {

class SdlAudioDevice;

class SdlEffectPlayer final {
public:
    explicit SdlEffectPlayer(SdlAudioDevice& device) : device_(device) {}
    ~SdlEffectPlayer();
    SdlEffectPlayer(const SdlEffectPlayer&) = delete;
    SdlEffectPlayer& operator=(const SdlEffectPlayer&) = delete;

    // Starts the file in the background; dropped while an effect of ours still plays, silent
    // when the file cannot be played.
    void PlayEffect(const std::string& file);
    void StopEffect();
    // Whether an effect of ours is playing now.
    bool Playing() const;
    // Reads the file ahead of its first play.
    void Preload(const std::string& file);

private:
    // A sound at the device's format, in a buffer of exactly its length that the chunk plays
    // from; no chunk when the file cannot be played.
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> samples;
    };

    Mix_Chunk* Chunk(const std::string& file);

    SdlAudioDevice& device_;
    // Each file is read once: the files do not change while the game runs.
    std::map<std::string, Effect> effects_;
};

}  // namespace orbillo
