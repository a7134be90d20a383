// The tune through FluidSynth, rendered without a device: as loud, as long and of the same shape
// as SDL2_mixer's own MIDI player made it, the same from the cut soundfont as from the whole
// one, in every channel layout, and no tune without a soundfont.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/sound/module/fluid_tune.h"
#include "sf2_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;
// Quieter than this (about -60 dBFS) counts as silence.
constexpr int kSilence = 32;

// The tune as SDL2_mixer's MIDI player made it (FluidSynth at full music volume, TimGM6mb,
// 44.1 kHz) before it was played here: root mean square over its first 9 s and 3 s from its
// first sound, as a fraction of full scale; its peak; and its length to the end of the final
// chord's release.
constexpr double kRms9 = 0.100013;
constexpr double kRms3 = 0.094668;
constexpr int kPeak = 22165;
constexpr double kSeconds = 11.106;

const std::string kTune = ORBILLO_SOUNDS_DIR "/ZUVIZ.mid";

std::vector<std::int16_t> Render(FluidTune& tune, double seconds, int channels) {
    const int blocks = static_cast<int>(seconds * kRate / kBlock);
    std::vector<std::int16_t> out(static_cast<std::size_t>(blocks) * kBlock * channels);
    for (int b = 0; b < blocks; ++b) {
        tune.Render(out.data() + static_cast<std::size_t>(b) * kBlock * channels, kBlock, channels);
    }
    return out;
}

std::vector<float> RenderFloat(FluidTune& tune, double seconds) {
    const int blocks = static_cast<int>(seconds * kRate / kBlock);
    std::vector<float> out(static_cast<std::size_t>(blocks) * kBlock * 2);
    for (int b = 0; b < blocks; ++b) {
        tune.RenderFloat(out.data() + static_cast<std::size_t>(b) * kBlock * 2, kBlock);
    }
    return out;
}

std::unique_ptr<FluidTune> Started(FluidTune::Font font = FluidTune::Font::kCutToTheTune) {
    std::unique_ptr<FluidTune> tune = FluidTune::Prepare(kTune, ORBILLO_SOUND_FONT, kRate, font);
    if (tune && !tune->Start(kTune)) tune.reset();
    return tune;
}

TEST(FluidTune, IsAsLoudAndAsLongAsItAlwaysWas) {
    const std::unique_ptr<FluidTune> tune = Started();
    ASSERT_TRUE(tune) << "install timgm6mb-soundfont";
    EXPECT_TRUE(tune->Playing());
    const std::vector<std::int16_t> heard = Render(*tune, 12.0, 2);

    long long first = -1;
    long long last = -1;
    int peak = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const int v = std::abs(heard[i]);
        peak = std::max(peak, v);
        if (v <= kSilence) continue;
        if (first < 0) first = static_cast<long long>(i / 2);
        last = static_cast<long long>(i / 2);
    }
    ASSERT_GE(first, 0);
    const auto rms = [&](double seconds) {
        double sum = 0;
        const auto end = first + static_cast<long long>(seconds * kRate);
        for (long long i = 2 * first; i < 2 * end; ++i) sum += double(heard[i]) * heard[i];
        return std::sqrt(sum / static_cast<double>(2 * (end - first))) / 32768.0;
    };
    EXPECT_NEAR(rms(9), kRms9, kRms9 * 0.01);
    EXPECT_NEAR(rms(3), kRms3, kRms3 * 0.01);
    EXPECT_NEAR(peak, kPeak, kPeak * 0.01);
    EXPECT_NEAR(static_cast<double>(last - first) / kRate, kSeconds, 0.01);
    // Once, not again: the player lets the last notes ring for a while, then ends.
    Render(*tune, 4.0, 2);
    EXPECT_FALSE(tune->Playing());
}

TEST(FluidTune, SoundsTheSameFromTheCutFontAsFromTheWholeOne) {
    const std::unique_ptr<FluidTune> cut = Started(FluidTune::Font::kCutToTheTune);
    const std::unique_ptr<FluidTune> whole = Started(FluidTune::Font::kWhole);
    ASSERT_TRUE(cut);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(cut->FontCut());
    EXPECT_EQ(cut->LoadedPresets(), 1);
    EXPECT_FALSE(whole->FontCut());
    EXPECT_GT(whole->LoadedPresets(), 100);
    const std::vector<float> fromCut = RenderFloat(*cut, 12.0);
    const std::vector<float> fromWhole = RenderFloat(*whole, 12.0);
    ASSERT_EQ(fromCut.size(), fromWhole.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < fromCut.size(); ++i) differ += fromCut[i] != fromWhole[i];
    EXPECT_EQ(differ, 0u);
}

class ChannelLayoutTest : public ::testing::TestWithParam<int> {};

// What the device may turn out to have: the stereo tune in its first two channels, or mixed
// into one.
TEST_P(ChannelLayoutTest, CarriesTheStereoTune) {
    const int channels = GetParam();
    const std::unique_ptr<FluidTune> stereoTune = Started();
    const std::unique_ptr<FluidTune> tune = Started();
    ASSERT_TRUE(stereoTune);
    ASSERT_TRUE(tune);
    const std::vector<std::int16_t> stereo = Render(*stereoTune, 2.0, 2);
    const std::vector<std::int16_t> heard = Render(*tune, 2.0, channels);
    ASSERT_EQ(heard.size() / channels, stereo.size() / 2);
    double energy = 0;
    for (std::size_t f = 0; f < stereo.size() / 2; ++f) {
        const std::int16_t* frame = &heard[f * channels];
        const std::int16_t l = stereo[2 * f];
        const std::int16_t r = stereo[2 * f + 1];
        energy += double(l) * l;
        if (channels == 1) {
            ASSERT_EQ(frame[0], (l + r) / 2) << f;
            continue;
        }
        ASSERT_EQ(frame[0], l) << f;
        ASSERT_EQ(frame[1], r) << f;
        for (int c = 2; c < channels; ++c) ASSERT_EQ(frame[c], 0) << f;
    }
    EXPECT_GT(energy, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, ChannelLayoutTest, ::testing::Values(1, 4, 6),
                         [](const auto& info) { return std::to_string(info.param) + "_channels"; });

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbillo-tune-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(FluidTune, WithoutASoundFontThereIsNoTune) {
    const TempFolder folder;
    for (const std::string& font :
         {std::string(), folder.Path() + "/missing.sf2", folder.Path(),
          folder.Write("garbage.sf2", Bytes(5000, 0x5A)), folder.Write("half.sf2", [] {
              Bytes f = ReadWholeFile(ORBILLO_SOUND_FONT);
              f.resize(f.size() / 2);
              return f;
          }())}) {
        EXPECT_FALSE(FluidTune::Prepare(kTune, font, kRate)) << font;
    }
}

// A font without the tune's preset, and a tune that chooses its sounds by bank, are played
// from the whole font, as the synthesiser alone would.
TEST(FluidTune, WhatCannotBeCutIsLoadedWhole) {
    const TempFolder folder;
    Sf2Font small = SmallFont();
    small.presets.erase(small.presets.begin() + 1);
    const std::unique_ptr<FluidTune> withoutPreset =
        FluidTune::Prepare(kTune, folder.Write("small.sf2", small.Build()), kRate);
    ASSERT_TRUE(withoutPreset);
    EXPECT_FALSE(withoutPreset->FontCut());
    EXPECT_EQ(withoutPreset->LoadedPresets(), 3);

    Bytes banked = ReadWholeFile(kTune);
    // The tune's program change (delta 0, C0 0B) becomes a bank select of bank 0 (B0 00 00),
    // and its track a byte longer.
    const Bytes program{0x00, 0xC0, 0x0B};
    const Bytes trackTag{'M', 'T', 'r', 'k'};
    const auto at = std::search(banked.begin(), banked.end(), program.begin(), program.end());
    ASSERT_NE(at, banked.end());
    const auto track = std::find_end(banked.begin(), at, trackTag.begin(), trackTag.end());
    ASSERT_NE(track, at);
    const std::size_t lengthAt = static_cast<std::size_t>(track - banked.begin()) + 7;
    const std::size_t programAt = static_cast<std::size_t>(at - banked.begin());
    ASSERT_LT(banked[lengthAt], 0xFF);
    banked[lengthAt] += 1;
    banked[programAt + 1] = 0xB0;
    banked[programAt + 2] = 0x00;
    banked.insert(banked.begin() + static_cast<std::ptrdiff_t>(programAt) + 3, 0x00);
    const std::unique_ptr<FluidTune> fromBanks =
        FluidTune::Prepare(folder.Write("banked.mid", banked), ORBILLO_SOUND_FONT, kRate);
    ASSERT_TRUE(fromBanks);
    EXPECT_FALSE(fromBanks->FontCut());
    EXPECT_GT(fromBanks->LoadedPresets(), 100);
}

TEST(FluidTune, StartsOnceAndOnlyFromAFileThatIsThere) {
    const std::unique_ptr<FluidTune> tune = FluidTune::Prepare(kTune, ORBILLO_SOUND_FONT, kRate);
    ASSERT_TRUE(tune);
    EXPECT_FALSE(tune->Playing());
    EXPECT_FALSE(tune->Start("/nonexistent/Zuviz.mid"));
    EXPECT_FALSE(tune->Playing());
    EXPECT_TRUE(tune->Start(kTune));
    EXPECT_FALSE(tune->Start(kTune));
    EXPECT_TRUE(tune->Playing());
}

}  // namespace
