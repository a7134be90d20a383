// The game's effects and its start-up tune, each designed here from scratch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_writer.h"
#include "synth.h"

namespace orbillo::sound_gen {

struct EffectShape {
    std::uint32_t rate;
    std::size_t samples;
};

// Lengths are chosen so each file lands on the size the game's resource table expects.
inline constexpr EffectShape kJumpShape = {22050, 240};             // a ball hopping one cell
inline constexpr EffectShape kNonoShape = {8000, 1964};             // a move that has no path
inline constexpr EffectShape kDisappearShape = {8000, 344};         // a line of balls vanishing
inline constexpr EffectShape kCongratulationShape = {11025, 6284};  // a new best score

Signal MakeJump();
Signal MakeNono();
Signal MakeDisappear();
Signal MakeCongratulation();

// Standard MIDI file: tempo track plus one melody track, 24 notes over 10.8 s.
Bytes MakeStartupTune();

}  // namespace orbillo::sound_gen
