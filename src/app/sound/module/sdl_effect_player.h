// The sound effects on the device's one effect channel: an effect asked for while another still
// plays is dropped, and a stop silences it at once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
    // The file's sound at the device's format; empty when the file cannot be played.
    const std::vector<std::uint8_t>& Samples(const std::string& file);

    SdlAudioDevice& device_;
    // Each file is read once: the files do not change while the game runs.
    std::map<std::string, std::vector<std::uint8_t>> effects_;
};

}  // namespace orbillo
