// The sound module, which the program does not link: found beside the program or at its
// install place and loaded by the system's loader, so the sound libraries cost nothing before the
// window shows and a machine without them still runs the game, in silence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/sound/audio_module_abi.h"

namespace orbillo {

class AudioModule {
public:
    // The first of the files that loads and hands out a table of this program's version;
    // null when none does.
    static std::unique_ptr<AudioModule> Load(const std::vector<std::string>& files);
    // Where the program looks for the module: beside itself, as built, then where the install
    // puts it, relative to the installed program.
    static std::vector<std::string> Candidates(const std::string& programFolder);

    const OrbilloAudioApi& Api() const { return *api_; }
    const std::string& File() const { return file_; }

private:
    AudioModule(const OrbilloAudioApi* api, std::string file) : api_(api), file_(std::move(file)) {}

    const OrbilloAudioApi* api_;
    std::string file_;
};

}  // namespace orbillo
