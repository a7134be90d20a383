// Cut soundfonts served to FluidSynth through its file callbacks: FluidSynth opens a cut by a
// name of its own, as often as it likes (it opens the font again whenever it loads a preset's
// samples), and reads it as if it were a file, while the bytes come from the cut's plan and
// the original font.
#pragma once

#include <fluidsynth.h>

#include <string>

#include "app/sound/module/sound_font_cut.h"

namespace orbillo {

// A cut made available under a name of its own for as long as this lives.
class ServedSoundFontCut {
public:
    ServedSoundFontCut(SoundFontCut cut, const std::string& sourcePath);
    ~ServedSoundFontCut();
    ServedSoundFontCut(const ServedSoundFontCut&) = delete;
    ServedSoundFontCut& operator=(const ServedSoundFontCut&) = delete;

    // What to hand to fluid_synth_sfload.
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// FluidSynth's own SoundFont 2 loader reading through the served cuts. It finds nothing under
// any other name, so a synthesiser with this loader added still loads ordinary files with its
// default loader.
fluid_sfloader_t* NewCutSoundFontLoader(fluid_settings_t* settings);

}  // namespace orbillo
