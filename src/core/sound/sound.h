// The two sound operations every event uses: start an effect in the background, stop it.
#pragma once

#include <string>

namespace orbillo {

class Sound {
public:
    virtual ~Sound() = default;
    // Starts the file in the background; dropped while an effect of ours still plays,
    // silent when the file cannot be played.
    virtual void PlayEffect(const std::string& file) = 0;
    virtual void StopEffect() = 0;
};

// Where the four effect files were written at start-up.
struct SoundFiles {
    std::string SoundFileC;
    std::string SoundFileD;
    std::string SoundFileJ;
    std::string SoundFileN;

    static SoundFiles InFolder(const std::string& folder);
};

}  // namespace orbillo
