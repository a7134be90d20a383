// The soundfont cut: the presets it keeps play as they do in the whole font, nothing else is
// left, the sample data is the font's own, and a font that is not what it claims is refused
// instead of being read past its end.
#include "app/sound/module/sound_font_cut.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "sf2_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

Bytes ReadCut(const SoundFontCut& cut, const ByteSource& source) {
    Bytes out(cut.Size());
    EXPECT_TRUE(
        cut.Read(source, 0, std::span<char>(reinterpret_cast<char*>(out.data()), out.size())));
    return out;
}

std::optional<Bytes> Cut(const Bytes& font, const std::vector<SoundFontPreset>& presets) {
    const MemorySource source(font);
    const std::optional<SoundFontCut> cut = SoundFontCut::Make(source, presets);
    if (!cut) return std::nullopt;
    return ReadCut(*cut, source);
}

struct KeptCase {
    const char* name;
    std::vector<SoundFontPreset> presets;
    int instruments;
    int samples;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class CutKeepsTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(CutKeepsTest, WhatItKeepsPlaysAsInTheWholeFont) {
    const KeptCase& c = GetParam();
    const Bytes font = SmallFont().Build();
    const MemorySource source(font);
    const std::optional<SoundFontCut> cut = SoundFontCut::Make(source, c.presets);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Presets(), static_cast<int>(c.presets.size()));
    EXPECT_EQ(cut->Instruments(), c.instruments);
    EXPECT_EQ(cut->Samples(), c.samples);

    const Bytes bytes = ReadCut(*cut, source);
    EXPECT_EQ(ReadU32(bytes.data() + 4), bytes.size() - 8);
    const auto whole = Describe(font);
    const auto kept = Describe(bytes);
    ASSERT_EQ(kept.size(), c.presets.size());
    for (const SoundFontPreset& p : c.presets) {
        EXPECT_EQ(kept.at({p.bank, p.program}), whole.at({p.bank, p.program}));
    }
    EXPECT_EQ(SampleData(bytes), SampleData(font));
    // A cut is a well-formed font in its own right: cut again, it stays as it is.
    EXPECT_EQ(Cut(bytes, c.presets), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, CutKeepsTest,
    ::testing::Values(
        // The stereo pair keeps both halves, and the sample it shares with the piano.
        KeptCase{"the_vibraphone_alone", {{0, 11}}, 1, 3},
        KeptCase{"the_drum_kit", {{128, 0}}, 1, 2},
        KeptCase{"two_presets_sharing_a_sample", {{0, 0}, {0, 11}}, 2, 4},
        KeptCase{"every_preset_but_not_the_unused_sample", {{0, 0}, {0, 11}, {128, 0}}, 3, 6},
        KeptCase{"a_preset_without_instruments", {{0, 99}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFontCut, APresetTheFontLacksMeansNoCut) {
    EXPECT_FALSE(Cut(SmallFont().Build(), {{0, 11}, {0, 12}}));
    EXPECT_FALSE(Cut(SmallFont().Build(), {}));
}

void Put16(Bytes& font, std::size_t at, std::uint16_t v) {
    font.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    font.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& font, std::size_t at, std::uint32_t v) {
    Put16(font, at, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(font, at + 2, static_cast<std::uint16_t>(v >> 16));
}
// Where record i of a table of the preset data starts.
std::size_t Record(const Bytes& font, const char* id, std::size_t size, std::size_t i) {
    return ChunkAt(font, id) + 8 + i * size;
}

struct BrokenCase {
    const char* name;
    std::function<void(Bytes&)> spoil;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenFontTest : public ::testing::TestWithParam<BrokenCase> {};

// In the fixture the vibraphone is preset 1 with bags 1 and 2; its instrument is generator 3 of
// the presets, and generator 6 of the instruments names its first sample.
TEST_P(BrokenFontTest, IsNotCut) {
    Bytes font = SmallFont().Build();
    ASSERT_TRUE(Cut(font, {{0, 11}}));
    GetParam().spoil(font);
    EXPECT_FALSE(Cut(font, {{0, 11}}));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, BrokenFontTest,
    ::testing::Values(
        BrokenCase{"not_a_riff_file", [](Bytes& f) { f[0] = 'X'; }},
        BrokenCase{"a_riff_of_another_kind", [](Bytes& f) { std::memcpy(&f[8], "WAVE", 4); }},
        BrokenCase{"longer_than_the_file",
                   [](Bytes& f) { Put32(f, 4, static_cast<std::uint32_t>(f.size())); }},
        BrokenCase{"cut_off_in_the_preset_data", [](Bytes& f) { f.resize(f.size() - 30); }},
        BrokenCase{"too_short_for_a_header", [](Bytes& f) { f.resize(10); }},
        BrokenCase{"no_preset_data",
                   [](Bytes& f) { std::memcpy(&f[ChunkAt(f, "pdta")], "xdta", 4); }},
        BrokenCase{"no_sample_data",
                   [](Bytes& f) { std::memcpy(&f[ChunkAt(f, "sdta")], "xdta", 4); }},
        BrokenCase{"a_table_larger_than_its_list",
                   [](Bytes& f) { Put32(f, ChunkAt(f, "pbag") + 4, 0x7FFFFFF0); }},
        BrokenCase{"a_table_missing",
                   [](Bytes& f) { std::memcpy(&f[ChunkAt(f, "igen")], "xgen", 4); }},
        BrokenCase{"headers_of_a_wrong_size",
                   [](Bytes& f) {
                       // One record less and two bytes more: no longer whole records.
                       const std::size_t at = ChunkAt(f, "inst");
                       Put32(f, at + 4, ReadU32(&f[at + 4]) - 20);
                   }},
        BrokenCase{"zones_beyond_the_bags",
                   [](Bytes& f) { Put16(f, Record(f, "phdr", 38, 1) + 24, 200); }},
        BrokenCase{"zones_going_backwards",
                   [](Bytes& f) { Put16(f, Record(f, "phdr", 38, 2) + 24, 0); }},
        BrokenCase{"generators_beyond_the_table",
                   [](Bytes& f) { Put16(f, Record(f, "pbag", 4, 2), 500); }},
        BrokenCase{"modulators_beyond_the_table",
                   [](Bytes& f) { Put16(f, Record(f, "pbag", 4, 2) + 2, 300); }},
        BrokenCase{"an_instrument_that_is_not_there",
                   [](Bytes& f) { Put16(f, Record(f, "pgen", 4, 3) + 2, 99); }},
        BrokenCase{"a_sample_that_is_not_there",
                   [](Bytes& f) { Put16(f, Record(f, "igen", 4, 6) + 2, 99); }},
        BrokenCase{"an_instruments_zones_beyond_the_bags",
                   [](Bytes& f) { Put16(f, Record(f, "inst", 22, 1) + 20, 90); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFontCut, ReadsJoinTheirPiecesAndStopAtTheEnd) {
    const Bytes font = SmallFont().Build();
    const MemorySource source(font);
    const std::optional<SoundFontCut> cut = SoundFontCut::Make(source, {{{128, 0}}});
    ASSERT_TRUE(cut);
    const Bytes whole = ReadCut(*cut, source);
    // Small reads at every offset cross from made bytes into the font's and back.
    for (std::size_t at = 0; at + 7 <= whole.size(); at += 3) {
        char part[7];
        ASSERT_TRUE(cut->Read(source, at, part)) << at;
        EXPECT_EQ(std::memcmp(part, whole.data() + at, 7), 0) << at;
    }
    char two[2];
    EXPECT_FALSE(cut->Read(source, cut->Size() - 1, two));
    EXPECT_FALSE(cut->Read(source, cut->Size() + 5, two));
    EXPECT_TRUE(cut->Read(source, cut->Size(), std::span<char>()));
    // The font shrank since it was cut: its bytes can no longer be had.
    const MemorySource shorter(std::span<const std::uint8_t>(font).first(font.size() / 2));
    Bytes again(cut->Size());
    EXPECT_FALSE(cut->Read(shorter, 0,
                           std::span<char>(reinterpret_cast<char*>(again.data()), again.size())));
}

// The General MIDI font the game plays its tune with, cut to the tune's vibraphone.
TEST(SoundFontCut, TheSystemFontCutToOnePresetPlaysItAsWhole) {
    const FileSource source(ORBILLO_SOUND_FONT);
    ASSERT_TRUE(source.IsOpen()) << "install timgm6mb-soundfont";
    const std::optional<SoundFontCut> cut = SoundFontCut::Make(source, {{{0, 11}}});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Presets(), 1);
    const Bytes font = ReadWholeFile(ORBILLO_SOUND_FONT);
    const Bytes bytes = ReadCut(*cut, source);
    const auto kept = Describe(bytes);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.at({0, 11}), Describe(font).at({0, 11}));
    EXPECT_EQ(SampleData(bytes), SampleData(font));
}

TEST(FileSource, ReadsOnlyARegularFileAndNeverWaits) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("orbillo-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto fifo = folder / "font.sf2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading would wait for a writer that never comes.
    EXPECT_FALSE(FileSource(fifo.string()).IsOpen());
    EXPECT_FALSE(FileSource(folder.string()).IsOpen());
    EXPECT_FALSE(FileSource((folder / "missing.sf2").string()).IsOpen());
    std::filesystem::remove_all(folder);

    const FileSource font(ORBILLO_SOUND_FONT);
    ASSERT_TRUE(font.IsOpen());
    char head[4];
    EXPECT_TRUE(font.ReadAt(0, head));
    EXPECT_EQ(std::memcmp(head, "RIFF", 4), 0);
    EXPECT_FALSE(font.ReadAt(font.Size() - 2, head));
}

}  // namespace
