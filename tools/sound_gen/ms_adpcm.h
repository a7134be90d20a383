// Microsoft 4-bit ADPCM (WAVE format tag 2), mono only: the congratulation jingle is the one
// sound long enough for the 4:1 packing to matter.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "byte_writer.h"

namespace orbillo::sound_gen {

// The seven predictor pairs every MS ADPCM decoder expects in the format header.
inline constexpr std::array<std::int16_t, 7> kMsAdpcmCoef1 = {256, 512, 0, 192, 240, 460, 392};
inline constexpr std::array<std::int16_t, 7> kMsAdpcmCoef2 = {0, -256, 0, 64, 0, -208, -232};

struct MsAdpcmStream {
    Bytes blocks;                   // whole blocks; the last one is padded with silence
    std::uint16_t block_align = 0;  // bytes per block
    std::uint16_t samples_per_block = 0;
    std::uint32_t sample_count = 0;  // real samples, without the padding
};

// A mono block holds a 7-byte header (two raw samples) and two samples per remaining byte.
constexpr std::uint16_t MsAdpcmSamplesPerBlock(std::uint16_t block_align) {
    return static_cast<std::uint16_t>((block_align - 7) * 2 + 2);
}

// Per block, ranks every predictor and starting step size, then searches the nibbles of the
// best few for the smallest squared error. Deterministic: same input, same bytes.
MsAdpcmStream EncodeMsAdpcm(std::span<const std::int16_t> pcm, std::uint16_t block_align);

// Reference decoder, used to measure what a player will actually hear.
std::vector<std::int16_t> DecodeMsAdpcm(const MsAdpcmStream& stream);

}  // namespace orbillo::sound_gen
