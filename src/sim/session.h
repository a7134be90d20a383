// One headless game: the core wired to the recording adapters.
#pragma once

#include "core/game/mod_game.h"
#include "sim/recorder.h"

namespace orbillo::sim {

struct Session {
    explicit Session(RandomSource& random) : game(view, sound, clock, random, windows, storage) {
        game.Files = SoundFiles::InFolder("");
    }

    Log log;
    RecordingBoardView view{log};
    RecordingSound sound{log};
    VirtualClock clock{log};
    ScriptedWindows windows{log};
    RecordingStorage storage{log};
    ModGame game;
};

}  // namespace orbillo::sim
