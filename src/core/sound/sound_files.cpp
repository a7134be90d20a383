// The effect files' names inside the folder they are written to.
#include "core/sound/sound.h"

namespace orbillo {

SoundFiles SoundFiles::InFolder(const std::string& folder) {
    const std::string base = folder.empty() ? std::string() : folder + "/";
    return {base + "C.wav", base + "D.wav", base + "J.wav", base + "N.wav"};
}

}  // namespace orbillo
