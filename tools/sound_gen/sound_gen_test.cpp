// Header checks on the generated sound assets: a player rejects a file long before it plays
// a wrong note, so these are the faults worth catching.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads files already generated into the folder named by the macro, so the generator has to run
// first. A file that cannot be opened gives an empty vector, which the size assertions in the
// tests then report.
Bytes ReadAsset(const std::string& name) {
    std::ifstream in(std::string(ORBILLO_SOUNDS_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes from the highest byte down, so 34 12 reads as 0x1234. at() throws on a truncated file,
// where plain indexing would read past the end.
std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
    return v;
}

std::uint32_t Be(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | b.at(at + i);
    return v;
}

// Iterator arithmetic has no bounds check, so callers must first make sure that four bytes exist
// at this offset.
std::string Tag(const Bytes& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// The body field is the file offset of the payload, just after the 8-byte tag and size.
struct Chunk {
    std::size_t body;
    std::uint32_t size;
};

// Walks the RIFF chunk list; fails if any chunk runs past the end of the file.
std::map<std::string, Chunk> WaveChunks(const Bytes& file) {
    std::map<std::string, Chunk> chunks;
    // Skips the RIFF tag, the size field and the WAVE tag.
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const Chunk chunk{at + 8, Le(file, at + 4, 4)};
        EXPECT_LE(chunk.body + chunk.size, file.size()) << Tag(file, at);
        chunks[Tag(file, at)] = chunk;
        // Odd-sized chunks are followed by a pad byte that their size leaves out: 241 bytes
        // advance by 242.
        at = chunk.body + chunk.size + (chunk.size & 1);
    }
    // Stray bytes after the last chunk, or a wrong size, leave the offset off the end.
    EXPECT_EQ(at, file.size());
    return chunks;
}

// Expected header values for one file; samples counts real samples, without ADPCM padding.
struct WaveCase {
    const char* name;
    std::uint16_t format;
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint16_t block_align;
    std::uint32_t samples;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name in place of the
// struct's raw bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }

constexpr WaveCase kWaves[] = {
    {"JUMP.wav", 1, 22050, 8, 1, 240},
    {"NONO.wav", 1, 8000, 8, 1, 1964},
    {"DISAPPEAR.wav", 1, 8000, 8, 1, 344},
    {"CONGR.wav", 2, 11025, 4, 256, 6284},
};

class WaveHeader : public testing::TestWithParam<WaveCase> {};

TEST_P(WaveHeader, DescribesItsData) {
    const WaveCase& c = GetParam();
    const Bytes file = ReadAsset(c.name);
    // Twelve RIFF bytes, a 24-byte format chunk and an 8-byte data header make 44. Stopping here
    // protects the unchecked Tag reads below.
    ASSERT_GE(file.size(), 44u) << c.name;
    EXPECT_EQ(Tag(file, 0), "RIFF");
    EXPECT_EQ(Tag(file, 8), "WAVE");
    // The RIFF size leaves out its own tag and size field, hence the 8.
    EXPECT_EQ(Le(file, 4, 4), file.size() - 8);

    const auto chunks = WaveChunks(file);
    // Must stop the test on failure, because at() below throws for a missing chunk.
    ASSERT_TRUE(chunks.contains("fmt ") && chunks.contains("data"));
    const std::size_t fmt = chunks.at("fmt ").body;
    EXPECT_EQ(Le(file, fmt, 2), c.format);
    EXPECT_EQ(Le(file, fmt + 2, 2), 1u);  // mono
    EXPECT_EQ(Le(file, fmt + 4, 4), c.rate);
    EXPECT_EQ(Le(file, fmt + 12, 2), c.block_align);
    EXPECT_EQ(Le(file, fmt + 14, 2), c.bits);
    const std::uint32_t data_size = chunks.at("data").size;

    if (c.format == 1) {
        EXPECT_EQ(chunks.at("fmt ").size, 16u);
        EXPECT_EQ(Le(file, fmt + 8, 4), c.rate * c.block_align);
        // At one byte per mono sample, the data size equals the sample count.
        EXPECT_EQ(data_size, c.samples);
        return;
    }

    // MS ADPCM: extended header with the standard coefficient table and a fact chunk.
    const std::uint32_t per_block = (c.block_align - 7u) * 2u + 2u;
    // 16 basic bytes, 2 for cbSize and 32 of extension: two 16-bit fields and seven 4-byte
    // coefficient pairs.
    EXPECT_EQ(chunks.at("fmt ").size, 50u);
    // Integer division: 11025 * 256 / 500 is 5644.8 and must be stored as 5644.
    EXPECT_EQ(Le(file, fmt + 8, 4), c.rate * c.block_align / per_block);
    EXPECT_EQ(Le(file, fmt + 16, 2), 32u);  // cbSize
    EXPECT_EQ(Le(file, fmt + 18, 2), per_block);
    ASSERT_EQ(Le(file, fmt + 20, 2), 7u);
    const std::int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                             {240, 0}, {460, -208}, {392, -232}};
    for (int i = 0; i < 7; ++i) {
        // Le returns unsigned values, so the cast is needed for negative coefficients: 0xFF00
        // becomes -256.
        EXPECT_EQ(static_cast<std::int16_t>(Le(file, fmt + 22 + 4 * i, 2)), coefficients[i][0]);
        EXPECT_EQ(static_cast<std::int16_t>(Le(file, fmt + 24 + 4 * i, 2)), coefficients[i][1]);
    }
    ASSERT_TRUE(chunks.contains("fact"));
    EXPECT_EQ(Le(file, chunks.at("fact").body, 4), c.samples);
    EXPECT_EQ(data_size % c.block_align, 0u);
    // Rounds up to whole blocks: 6284 samples at 500 each take 13.
    EXPECT_EQ(data_size / c.block_align, (c.samples + per_block - 1) / per_block);
}

INSTANTIATE_TEST_SUITE_P(Sounds, WaveHeader, testing::ValuesIn(kWaves), [](const auto& info) {
    std::string name = info.param.name;
    // Test names may not contain a dot, so JUMP.wav becomes JUMP.
    return name.substr(0, name.find('.'));
});

TEST(TuneHeader, IsFormatOneWithTwoTracks) {
    const Bytes file = ReadAsset("ZUVIZ.mid");
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(Tag(file, 0), "MThd");
    EXPECT_EQ(Be(file, 4, 4), 6u);
    EXPECT_EQ(Be(file, 8, 2), 1u);      // format
    EXPECT_EQ(Be(file, 10, 2), 2u);     // tracks
    EXPECT_EQ(Be(file, 12, 2), 1024u);  // ticks per quarter

    // The header is 8 bytes of tag and length plus 6 of data, so the first track starts at 14.
    std::size_t at = 14;
    int tracks = 0;
    while (at + 8 <= file.size()) {
        EXPECT_EQ(Tag(file, at), "MTrk");
        // Jumps by the stored length, so a wrong one makes the next tag or the final offset check
        // fail.
        at += 8 + Be(file, at + 4, 4);
        ++tracks;
    }
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(tracks, 2);
}

}  // namespace
