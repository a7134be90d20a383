// The audio device, opened once for the effects and the tune; without a device every sound
// is silence and nothing else changes.
#pragma once

namespace orbillo {

class SdlAudioDevice {
public:
    // Opens the default device with a short buffer, so an effect is heard within a few
    // milliseconds of its call.
    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace orbillo
