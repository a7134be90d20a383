// The audio device, opened once, and what it mixes: one effect at a time over the tune. Without a
// device every sound is silence and nothing else changes.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbillo {

class VorbisTune;

class SdlAudioDevice {
public:
    // The device's samples: 16-bit signed stereo at this rate, whatever the hardware plays (SDL
    // converts), so the effects and the tune are made ready in this one format.
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;

    // Opens the default device with a short buffer, so an effect is heard within a few
    // milliseconds of its call.
    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open() const { return device_ != 0; }

    // The effect's samples, in the device's format, play from their start; they must stay as
    // they are until the effect ends or is stopped.
    void PlayEffect(const std::vector<std::uint8_t>& samples);
    void StopEffect();
    bool EffectPlaying() const;

    // The tune plays until its recording ends or it is stopped; it must stay until then.
    void PlayTune(VorbisTune& tune);
    void StopTune();
    bool TunePlaying() const;

private:
    static void Mix(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    // What the device's thread reads as it mixes; changed only under the device's lock.
    const std::vector<std::uint8_t>* effect_ = nullptr;
    std::size_t effectAt_ = 0;
    VorbisTune* tune_ = nullptr;
    std::vector<std::int16_t> tuneBuffer_;
};

}  // namespace orbillo
