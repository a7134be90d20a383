// The effect files' names inside the folder they are written to.
#include "core/sound/sound.h"
#include "core/sound/sound_table.h"

namespace orbillo {

SoundFiles SoundFiles::InFolder(const std::string& folder) {
    const std::string base = folder.empty() ? std::string() : folder + "/";
    SoundFiles files;
    for (const SoundFileRow& row : kSoundFiles) {
        if (row.effect) files.*row.effect = base + std::string(row.file);
    }
    return files;
}

}  // namespace orbillo
