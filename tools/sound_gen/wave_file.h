// RIFF WAVE containers for the effect files the game plays.
#pragma once

#include <cstdint>
#include <span>

#include "byte_writer.h"
#include "ms_adpcm.h"

namespace orbillo::sound_gen {

// 8-bit unsigned mono PCM; 128 is silence.
Bytes MakePcm8Wave(std::span<const std::uint8_t> samples, std::uint32_t sample_rate);

// Mono MS ADPCM with the full coefficient table and a fact chunk holding the true length,
// because the padded last block would otherwise read as trailing silence.
Bytes MakeMsAdpcmWave(const MsAdpcmStream& stream, std::uint32_t sample_rate);

}  // namespace orbillo::sound_gen
