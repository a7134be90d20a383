// Which instruments of a General MIDI soundfont a MIDI file plays its notes with, read from the
// file itself, so that only those need to be loaded to play it.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbillo {

// A preset of a soundfont by its bank and program number; the drum kits are bank 128.
struct SoundFontPreset {
    int bank = 0;
    int program = 0;

    auto operator<=>(const SoundFontPreset&) const = default;
};

// The presets the file's notes sound with, sorted and each once. Nothing when the bytes are not
// a standard MIDI file that can be read to its end, or when the file chooses its sounds in a
// way this list cannot follow: bank selects and system exclusive messages, which a synthesiser
// may read as a change of kit or of the drum channel.
std::optional<std::vector<SoundFontPreset>> PresetsOfTune(std::span<const std::uint8_t> midi);

}  // namespace orbillo
