// The sound module as the program loads it, heard through a capturing device: an effect is
// heard, one asked for while another plays is dropped, a stop silences at once, a bad file or no
// device is silence, and the tune's recording plays whole, unclipped, and stops when closed; a
// module that is missing or of another version is no module.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sound/audio_module.h"
#include "disk_capture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

std::string Asset(const std::string& name) { return std::string(ORBILLO_SOUNDS_DIR) + "/" + name; }

std::string ReadAsset(const std::string& name) {
    std::ifstream in(Asset(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A plain 16-bit mono tone, longer than any effect of the game, so that a stop in its middle
// can be told from its end.
void WriteTone(const std::filesystem::path& path, double seconds) {
    constexpr int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out.write("RIFF", 4);
    put(36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = 0.3 * std::sin(2 * std::numbers::pi * 440.0 * i / rate);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)), 2);
    }
}

const AudioModule& Module() {
    static const std::unique_ptr<AudioModule> module = AudioModule::Load({ORBILLO_AUDIO_MODULE});
    if (!module) throw std::runtime_error("the sound module did not load");
    return *module;
}

// The device with the effects and the tune on it, through the module's table as the game has
// them; closed when it goes.
struct Player {
    Player() : api(Module().Api()), audio(api.open()) {}
    ~Player() {
        if (audio) api.close(audio);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void PlayEffect(const std::string& file) { api.play_effect(audio, file.c_str()); }
    void StopEffect() { api.stop_effect(audio); }
    bool Playing() const { return api.effect_playing(audio) == 1; }
    // Loads the recording, kept here while it plays, and starts it.
    bool LoadAndPlay(std::string recording) {
        tune = std::move(recording);
        return api.load_tune(audio, tune.data(), tune.size()) == 1 && api.play_tune(audio) == 1;
    }
    void CloseTune() { api.close_tune(audio); }
    bool TunePlaying() const { return api.tune_playing(audio) == 1; }

    const OrbilloAudioApi& api;
    OrbilloAudio* audio;
    std::string tune;
};

class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<Player>();
        ASSERT_TRUE(player->audio) << SDL_GetError();
    }

    // The energy of the file's sound as SDL's own converter makes it at the device's format
    // (16-bit stereo at 44100 Hz, what the capture reader takes for granted): what the effect
    // adds to the output when it plays whole.
    static double EnergyOf(const std::string& file) {
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) return 0;
        SDL_AudioCVT cvt{};
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16LSB, kChannels,
                              kRate) < 0) {
            SDL_FreeWAV(data);
            return 0;
        }
        std::vector<Uint8> work(static_cast<std::size_t>(length) *
                                static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(work.data(), data, length);
        SDL_FreeWAV(data);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return 0;
        const int made = cvt.needed ? cvt.len_cvt : cvt.len;
        double sum = 0;
        for (int i = 0; i + 1 < made; i += 2) {
            const auto s = static_cast<std::int16_t>(work[i] | (work[i + 1] << 8));
            sum += static_cast<double>(s) * s;
        }
        return sum;
    }

    // Waits for the effect to end and for the device to write it out, then closes the device so
    // that the capture is complete.
    Capture PlayOutAndClose() {
        EXPECT_TRUE(WaitFor([&] { return !player->Playing(); }));
        const long long written = capture.FramesWritten();
        EXPECT_TRUE(capture.WaitForFrames(written + kRate / 10));
        player.reset();
        return capture.Read();
    }

    DiskCapture capture;
    std::unique_ptr<Player> player;
};

TEST_F(SdlSoundTest, TheJumpClickIsHeardWhole) {
    const double expected = EnergyOf(Asset("JUMP.wav"));
    ASSERT_GT(expected, 0);
    player->PlayEffect(Asset("JUMP.wav"));
    const Capture heard = PlayOutAndClose();
    EXPECT_GE(heard.FirstSound(), 0);
    EXPECT_NEAR(heard.Energy(), expected, expected * 0.01);
}

struct DroppedCase {
    const char* playing;
    const char* asked;
};

void PrintTo(const DroppedCase& c, std::ostream* out) { *out << c.playing << " then " << c.asked; }

class EffectWhilePlayingTest : public SdlSoundTest,
                               public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(EffectWhilePlayingTest, IsDroppedAndTheFirstPlaysOnWhole) {
    const std::string first = Asset(GetParam().playing);
    const std::string second = Asset(GetParam().asked);
    const double firstEnergy = EnergyOf(first);
    const double secondEnergy = EnergyOf(second);
    ASSERT_GT(firstEnergy, 0);
    ASSERT_GT(secondEnergy, 0);

    player->PlayEffect(first);
    player->PlayEffect(second);
    EXPECT_TRUE(player->Playing());
    const Capture heard = PlayOutAndClose();
    // Had the second cut in, part of the first would be missing and the second heard whole.
    EXPECT_NEAR(heard.Energy(), firstEnergy, firstEnergy * 0.01);
    EXPECT_GT(std::abs(heard.Energy() - (firstEnergy + secondEnergy)), firstEnergy * 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectWhilePlayingTest,
    // The first must last: the click alone is over within one buffer of the mixer.
    ::testing::Values(DroppedCase{"NONO.wav", "JUMP.wav"},  // the refused move and its click
                      DroppedCase{"CONGR.wav", "DISAPPEAR.wav"}),
    [](const auto& info) {
        std::string name = std::string(info.param.playing) + "_then_" + info.param.asked;
        std::erase(name, '.');
        return name;
    });

TEST_F(SdlSoundTest, AStopSilencesAtOnce) {
    const auto tone = capture.Folder() / "tone.wav";
    WriteTone(tone, 4.0);
    player->PlayEffect(tone.string());
    ASSERT_TRUE(WaitFor([&] { return capture.HeardSomething(); }));

    player->StopEffect();
    EXPECT_FALSE(player->Playing());
    const long long atStop = capture.FramesWritten();
    // Long enough for a tone that went on to be heard well past the stop.
    ASSERT_TRUE(capture.WaitForFrames(atStop + kRate));
    player.reset();

    const Capture heard = capture.Read();
    // What was mixed before the stop may still be on its way out: a buffer, and what the
    // file's own buffering held back.
    EXPECT_LT(heard.LastSound(), atStop + kRate / 4);
    EXPECT_LT(heard.LastSound() - heard.FirstSound(), 3 * kRate);
}

TEST_F(SdlSoundTest, AStopWithNothingPlayingIsHarmless) {
    player->StopEffect();
    player->PlayEffect(Asset("JUMP.wav"));
    EXPECT_GE(PlayOutAndClose().FirstSound(), 0);
}

class UnplayableFileTest : public SdlSoundTest,
                           public ::testing::WithParamInterface<const char*> {};

// A bad file is silence, takes nothing from the next effect, and stays silent when asked again.
TEST_P(UnplayableFileTest, IsSilenceAndTheNextEffectStillPlays) {
    const auto folder = capture.Folder();
    const std::string kind = GetParam();
    std::filesystem::path file = folder / "missing.wav";
    if (kind == "garbage") {
        file = folder / "garbage.wav";
        std::ofstream(file) << "RIFF, but nothing a player could use";
    } else if (kind == "empty") {
        file = folder / "empty.wav";
        std::ofstream{file};
    } else if (kind == "tune") {
        file = Asset("ZUVIZ.mid");
    } else if (kind == "folder") {
        file = folder;
    }
    for (int i = 0; i < 2; ++i) {
        player->PlayEffect(file.string());
        EXPECT_FALSE(player->Playing());
    }
    player->PlayEffect(Asset("JUMP.wav"));
    EXPECT_GE(PlayOutAndClose().FirstSound(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableFileTest,
                         ::testing::Values("missing", "garbage", "empty", "tune", "folder"),
                         [](const auto& info) { return std::string(info.param); });

// The recording as a player hears it: it starts at once, lasts the nine seconds the Music timer
// gives it, nothing in it clips, and it is about as loud as the effects.
TEST_F(SdlSoundTest, TheTuneIsHeardWholeAndUnclipped) {
    ASSERT_TRUE(player->LoadAndPlay(ReadAsset("ZUVIZ.ogg")));
    EXPECT_TRUE(player->TunePlaying());
    // Playing again while it plays changes nothing.
    EXPECT_EQ(player->api.play_tune(player->audio), 0);
    ASSERT_TRUE(WaitFor([&] { return !player->TunePlaying(); }, 60000));
    ASSERT_TRUE(capture.WaitForFrames(capture.FramesWritten() + kRate / 4));
    player.reset();

    const Capture heard = capture.Read();
    const long long first = heard.FirstSound();
    ASSERT_GE(first, 0);
    const double seconds = static_cast<double>(heard.LastSound() - first) / kRate;
    EXPECT_NEAR(seconds, 9.0, 0.1);
    const auto loudest = std::ranges::max(
        heard.samples, {}, [](std::int16_t s) { return std::abs(static_cast<int>(s)); });
    EXPECT_LT(std::abs(static_cast<int>(loudest)), 32767);
    // Peaks about -3 dBFS, as the loudest effect's, never near full scale.
    EXPECT_GT(std::abs(static_cast<int>(loudest)), 16384);
    EXPECT_GT(heard.Rms(first, first + 9 * kRate), 0.02);
}

TEST_F(SdlSoundTest, TheTuneStopsWhenClosedAndNeverPlaysAgain) {
    ASSERT_TRUE(player->LoadAndPlay(ReadAsset("ZUVIZ.ogg")));
    ASSERT_TRUE(capture.WaitForFrames(capture.FramesWritten() + 2 * kRate));
    // An effect is mixed over the tune.
    player->PlayEffect(Asset("NONO.wav"));
    EXPECT_TRUE(player->Playing());

    player->CloseTune();
    EXPECT_FALSE(player->TunePlaying());
    const long long atClose = capture.FramesWritten();
    ASSERT_TRUE(WaitFor([&] { return !player->Playing(); }));
    ASSERT_TRUE(capture.WaitForFrames(atClose + kRate));
    // Closed is closed: it neither plays nor closes again.
    EXPECT_EQ(player->api.play_tune(player->audio), 0);
    player->CloseTune();
    player.reset();

    const Capture heard = capture.Read();
    EXPECT_GT(heard.Rms(0, atClose), 0.01);
    EXPECT_LT(heard.LastSound(), atClose + kRate / 2);
}

// A recording that cannot be read is no tune, and the effects play as ever.
TEST_F(SdlSoundTest, AnUnreadableTuneIsSilence) {
    for (std::string bad : {std::string(), std::string("OggS, but nothing a player could use"),
                            ReadAsset("ZUVIZ.mid")}) {
        EXPECT_FALSE(player->LoadAndPlay(bad));
        EXPECT_FALSE(player->TunePlaying());
        player->CloseTune();
    }
    player->PlayEffect(Asset("NONO.wav"));
    const Capture heard = PlayOutAndClose();
    // Only the refusal was heard: well under a second of sound.
    ASSERT_GE(heard.FirstSound(), 0);
    EXPECT_LT(heard.LastSound() - heard.FirstSound(), kRate / 2);
}

// Without any audio device there is nothing to play on, and nothing fails.
TEST(SdlSoundWithoutDevice, ThereIsNoDevice) {
    NoAudioDevice();
    Player player;
    EXPECT_FALSE(player.audio);
    // The table takes no device as no device.
    player.api.load_effect(nullptr, Asset("JUMP.wav").c_str());
    player.api.play_effect(nullptr, Asset("JUMP.wav").c_str());
    EXPECT_EQ(player.api.effect_playing(nullptr), 0);
    const std::string tune = ReadAsset("ZUVIZ.ogg");
    EXPECT_EQ(player.api.load_tune(nullptr, tune.data(), tune.size()), 0);
    EXPECT_EQ(player.api.play_tune(nullptr), 0);
    EXPECT_EQ(player.api.tune_playing(nullptr), 0);
    player.api.close(nullptr);
}

TEST(AudioModuleLoading, OnlyAModuleOfThisVersionIsLoaded) {
    EXPECT_FALSE(AudioModule::Load({}));
    EXPECT_FALSE(AudioModule::Load({"/nonexistent/orbillo-audio.so"}));
    // A library, but not ours: it has no table to hand out.
    EXPECT_FALSE(AudioModule::Load({"libm.so.6"}));
    const std::unique_ptr<AudioModule> module =
        AudioModule::Load({"/nonexistent/orbillo-audio.so", ORBILLO_AUDIO_MODULE});
    ASSERT_TRUE(module);
    EXPECT_EQ(module->File(), ORBILLO_AUDIO_MODULE);
    EXPECT_EQ(module->Api().abi_version, ORBILLO_AUDIO_ABI_VERSION);
}

}  // namespace
