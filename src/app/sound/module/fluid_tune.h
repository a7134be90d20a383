// The start-up tune through FluidSynth: a synthesiser sized for a short tune, holding only the
// soundfont presets the tune plays, rendered on demand into whatever asks for sound.
#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/module/cut_sound_font_loader.h"
#include "app/sound/module/tune_presets.h"

namespace orbillo {

class FluidTune {
public:
    enum class Font { kCutToTheTune, kWhole };

    // A synthesiser at this sample rate, ready to play the tune in the file with the given
    // soundfont, cut to the tune's presets where the two can be read, else whole. Null when no
    // soundfont loads: then there is no tune.
    static std::unique_ptr<FluidTune> Prepare(const std::string& tuneFile,
                                              const std::string& soundFont, int rate,
                                              Font font = Font::kCutToTheTune);
    ~FluidTune();
    FluidTune(const FluidTune&) = delete;
    FluidTune& operator=(const FluidTune&) = delete;

    // The General MIDI soundfont of the system.
    static std::string SystemSoundFont();

    // Starts the tune in the file once, from its beginning; false when there is none to read.
    // It plays as it is rendered.
    bool Start(const std::string& tuneFile);
    bool Playing() const;

    // The next frames of sound, 16-bit, interleaved over the given number of channels: the
    // first two are left and right, one is both mixed, any others are silent.
    void Render(std::int16_t* out, int frames, int channels);
    // The same as floating point stereo, before any rounding.
    void RenderFloat(float* stereo, int frames);

    // Whether the soundfont was cut, and to how many presets.
    bool FontCut() const { return served_ != nullptr; }
    int LoadedPresets() const;

private:
    FluidTune() = default;
    bool LoadFont(const std::string& soundFont,
                  const std::optional<std::vector<SoundFontPreset>>& presets, Font font);

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::unique_ptr<ServedSoundFontCut> served_;
    int fontId_ = -1;
};

}  // namespace orbillo
