// The audio device, opened once for the effects and the tune; without a device every sound
// is silence and nothing else changes.
#pragma once

#include <string>

namespace orbillo {

class SdlAudioDevice {
public:
    // Opens the default device with a short buffer, so an effect is heard within a few
    // milliseconds of its call. The tune is played with the soundfont given, or the system's
    // General MIDI one; none that can be read means no tune.
    SdlAudioDevice() : SdlAudioDevice(SoundFont()) {}
    explicit SdlAudioDevice(const std::string& soundFont);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open() const { return open_; }

    // The General MIDI soundfont the tune is played with.
    static std::string SoundFont();

private:
    bool open_ = false;
};

}  // namespace orbillo
