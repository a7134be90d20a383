// Reading the effects' wave files into the device's format, and playing them on its one channel.
#include "app/sound/module/sdl_effect_player.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "app/sound/module/sdl_audio_device.h"

namespace orbillo {
namespace {

// Only wave files are effects; anything else is silence.
bool IsWaveFile(const std::string& file) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) return false;
    char head[12] = {};
    const bool read = SDL_RWread(in, head, sizeof head, 1) == 1;
    SDL_RWclose(in);
    return read && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

// The wave file's sound (PCM or Microsoft ADPCM) converted to the device's format, in a buffer
// of its own length: the converter works in one several times larger, which goes at once.
std::vector<std::uint8_t> DeviceSamples(const std::string& file) {
    if (!IsWaveFile(file)) return {};
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) return {};
    SDL_AudioCVT cvt{};
    std::vector<std::uint8_t> samples;
    const int built =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, SdlAudioDevice::kFormat,
                          SdlAudioDevice::kChannels, SdlAudioDevice::kRate);
    const Uint32 frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (built >= 0 && frame > 0 && length / frame > 0 && length <= INT32_MAX / 16) {
        cvt.len = static_cast<int>(length - length % frame);
        // Left unwritten but for what the converter writes, so the rest never takes memory.
        const auto work = std::make_unique_for_overwrite<std::uint8_t[]>(
            static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(work.get(), data, static_cast<std::size_t>(cvt.len));
        cvt.buf = work.get();
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const int made = built == 0 ? cvt.len : cvt.len_cvt;
            samples.assign(work.get(), work.get() + made);
        }
    }
    SDL_FreeWAV(data);
    return samples;
}

}  // namespace

SdlEffectPlayer::~SdlEffectPlayer() { device_.StopEffect(); }

const std::vector<std::uint8_t>& SdlEffectPlayer::Samples(const std::string& file) {
    const auto found = effects_.find(file);
    if (found != effects_.end()) return found->second;
    // A file that cannot be read stays silent, also the next time it is asked for.
    return effects_.emplace(file, DeviceSamples(file)).first->second;
}

void SdlEffectPlayer::Preload(const std::string& file) {
    if (device_.Open()) Samples(file);
}

bool SdlEffectPlayer::Playing() const { return device_.EffectPlaying(); }

void SdlEffectPlayer::PlayEffect(const std::string& file) {
    if (!device_.Open() || Playing()) return;
    device_.PlayEffect(Samples(file));
}

void SdlEffectPlayer::StopEffect() { device_.StopEffect(); }

}  // namespace orbillo
