/*
 * Builds mono WAVE files in memory, as 8-bit PCM or MS ADPCM. Each maker fills a fmt body, appends
 * its chunks to one buffer with data last, and wraps that buffer at the end, since the RIFF header
 * needs the total size.
 */
#include "wave_file.h"

namespace orbillo::sound_gen {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatMsAdpcm = 2;

void PutChunk(Bytes& out, std::string_view id, const Bytes& body) {
    PutTag(out, id);
    // Leaves out the pad byte: a 3-byte body is recorded as 3 although 4 bytes follow.
    PutLe32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);  // RIFF chunks start on even offsets
}

Bytes WrapRiff(const Bytes& chunks) {
    Bytes out;
    PutTag(out, "RIFF");
    // The 4 covers the WAVE tag; the RIFF tag and this field are not counted.
    PutLe32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace

Bytes MakePcm8Wave(std::span<const std::uint8_t> samples, std::uint32_t sample_rate) {
    Bytes fmt;
    PutLe16(fmt, kFormatPcm);
    PutLe16(fmt, 1);  // channels
    PutLe32(fmt, sample_rate);
    PutLe32(fmt, sample_rate);  // bytes per second: one byte per frame
    PutLe16(fmt, 1);            // block align
    PutLe16(fmt, 8);            // bits per sample

    Bytes chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", Bytes(samples.begin(), samples.end()));
    return WrapRiff(chunks);
}

Bytes MakeMsAdpcmWave(const MsAdpcmStream& stream, std::uint32_t sample_rate) {
    Bytes fmt;
    PutLe16(fmt, kFormatMsAdpcm);
    PutLe16(fmt, 1);  // channels
    PutLe32(fmt, sample_rate);
    // Multiplies first so that integer division drops less; samples_per_block must not be zero.
    PutLe32(fmt, sample_rate * stream.block_align / stream.samples_per_block);
    PutLe16(fmt, stream.block_align);
    PutLe16(fmt, 4);   // bits per sample
    // Two 2-byte fields plus seven 4-byte coefficient pairs make 32, so a table of another length
    // needs a new value here.
    PutLe16(fmt, 32);  // cbSize: the extra bytes below
    PutLe16(fmt, stream.samples_per_block);
    PutLe16(fmt, static_cast<std::uint16_t>(kMsAdpcmCoef1.size()));
    for (std::size_t i = 0; i < kMsAdpcmCoef1.size(); ++i) {
        PutLe16(fmt, static_cast<std::uint16_t>(kMsAdpcmCoef1[i]));
        PutLe16(fmt, static_cast<std::uint16_t>(kMsAdpcmCoef2[i]));
    }

    Bytes fact;
    PutLe32(fact, stream.sample_count);

    Bytes chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "fact", fact);
    PutChunk(chunks, "data", stream.blocks);
    return WrapRiff(chunks);
}

}  // namespace orbillo::sound_gen
