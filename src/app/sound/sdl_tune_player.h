// The start-up tune through SDL2_mixer's MIDI sequencer: opened and started by one call,
// stopped and released by another; silence when there is no device or soundfont.
#pragma once

#include <string>

struct _Mix_Music;

namespace orbillo {

class SdlAudioDevice;

class SdlTunePlayer {
public:
    explicit SdlTunePlayer(SdlAudioDevice& device) : device_(device) {}
    ~SdlTunePlayer() { Close(); }
    SdlTunePlayer(const SdlTunePlayer&) = delete;
    SdlTunePlayer& operator=(const SdlTunePlayer&) = delete;

    // Opens the file and plays it once in the background.
    void OpenAndPlay(const std::string& file);
    // Stops the tune and lets go of the file; nothing happens when it is not open.
    void Close();
    bool Playing() const;

private:
    SdlAudioDevice& device_;
    _Mix_Music* music_ = nullptr;
};

}  // namespace orbillo
