// The points of the main window's start-up and end where the sound files and the tune are
// made, started and removed; by default nothing happens there.
#pragma once

#include <string>

#include "core/sound/sound.h"

namespace orbillo {

class AudioHooks {
public:
    virtual ~AudioHooks() = default;

    // Start-up, before the generator is seeded: write the tune's file into the folder and
    // start the Music timer, whose first tick plays it.
    virtual void StartTune(const std::string& /*folder*/) {}
    // Start-up, once the effect paths are set and before the first deal: write the effects.
    virtual void WriteEffectFiles(const SoundFiles& /*files*/) {}
    // Start-up, right after the window is shown: what the sound needs may be loaded now.
    virtual void WindowShown() {}
    // A close that goes ahead: the Music timer stops, so a tick not yet due never comes.
    virtual void StopMusicTimer() {}
    // The end of the run: close the tune and delete every file made at start-up.
    virtual void CloseTuneAndDeleteFiles() {}
};

}  // namespace orbillo
