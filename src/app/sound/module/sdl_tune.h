// The start-up tune, a recording played by SDL2_mixer's music player from memory the program
// keeps for the whole run.
#pragma once

#include <cstddef>

struct _Mix_Music;

namespace orbillo {

class SdlTune final {
public:
    SdlTune() = default;
    ~SdlTune() { Close(); }
    SdlTune(const SdlTune&) = delete;
    SdlTune& operator=(const SdlTune&) = delete;

    // Reads the recording's headers; false when it cannot be played.
    bool Load(const void* data, std::size_t size);
    // Plays it once from its beginning, in the background; false when there is nothing to play.
    bool Play();
    bool Playing() const;
    // Stops it and frees its decoder; nothing plays it again.
    void Close();

private:
    _Mix_Music* music_ = nullptr;
    bool started_ = false;
};

}  // namespace orbillo
