// Setting up FluidSynth for the tune, loading the soundfont cut or whole, and rendering.
#include "app/sound/module/fluid_tune.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

namespace orbillo {
namespace {

// SDL2_mixer played the tune with FluidSynth at full music volume, which it turns into a gain
// of 1.2; the same gain keeps the tune as loud as it always was.
constexpr double kGain = 1.2;
// The tune needs eight voices at most; FluidSynth's default of 256 would take memory for
// voices that never sound, and its event queue grows with them.
constexpr int kPolyphony = 32;
// The tune is a few hundred bytes; a file much larger is not the tune.
constexpr std::uintmax_t kMaxTuneBytes = 1u << 20;

// The game reports nothing and logs nothing; FluidSynth would print to the terminal.
void QuietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

std::optional<std::vector<std::uint8_t>> ReadTune(const std::string& file) {
    FileSource in(file);
    if (!in.IsOpen() || in.Size() > kMaxTuneBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
    if (!in.ReadAt(0, std::span<char>(reinterpret_cast<char*>(bytes.data()), bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// The small TimGM6mb first, as the tune's level was set with it; then whatever the system
// names its General MIDI font.
std::string FluidTune::SystemSoundFont() {
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) return path;
    }
    return {};
}

std::unique_ptr<FluidTune> FluidTune::Prepare(const std::string& tuneFile,
                                              const std::string& soundFont, int rate, Font font) {
    QuietLogs();
    std::unique_ptr<FluidTune> tune(new FluidTune);
    tune->settings_ = new_fluid_settings();
    if (!tune->settings_) return nullptr;
    fluid_settings_setnum(tune->settings_, "synth.sample-rate", rate);
    fluid_settings_setnum(tune->settings_, "synth.gain", kGain);
    fluid_settings_setint(tune->settings_, "synth.polyphony", kPolyphony);
    // Only the samples of presets in use are read, and none is locked into memory.
    fluid_settings_setint(tune->settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(tune->settings_, "synth.lock-memory", 0);
    tune->synth_ = new_fluid_synth(tune->settings_);
    if (!tune->synth_) return nullptr;

    std::optional<std::vector<SoundFontPreset>> presets;
    if (const auto bytes = ReadTune(tuneFile)) presets = PresetsOfTune(*bytes);
    if (!tune->LoadFont(soundFont, presets, font)) return nullptr;
    // Their samples are read now, on the loading thread, and stay: the tune's own program
    // change would otherwise read them while the sound is being mixed.
    if (presets) {
        for (const SoundFontPreset& p : *presets) {
            fluid_synth_pin_preset(tune->synth_, tune->fontId_, p.bank, p.program);
        }
    }
    return tune;
}

bool FluidTune::LoadFont(const std::string& soundFont,
                         const std::optional<std::vector<SoundFontPreset>>& presets, Font font) {
    if (soundFont.empty()) return false;
    if (font == Font::kCutToTheTune && presets && !presets->empty()) {
        const FileSource source(soundFont);
        if (std::optional<SoundFontCut> cut = SoundFontCut::Make(source, *presets)) {
            auto served = std::make_unique<ServedSoundFontCut>(std::move(*cut), soundFont);
            fluid_synth_add_sfloader(synth_, NewCutSoundFontLoader(settings_));
            fontId_ = fluid_synth_sfload(synth_, served->Name().c_str(), 1);
            if (fontId_ != FLUID_FAILED) {
                served_ = std::move(served);
                return true;
            }
        }
    }
    fontId_ = fluid_synth_sfload(synth_, soundFont.c_str(), 1);
    return fontId_ != FLUID_FAILED;
}

FluidTune::~FluidTune() {
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    // Only now that the synthesiser is gone may its font's name go.
    served_.reset();
}

bool FluidTune::Start(const std::string& tuneFile) {
    if (player_) return false;
    const auto bytes = ReadTune(tuneFile);
    if (!bytes || bytes->empty()) return false;
    player_ = new_fluid_player(synth_);
    if (!player_) return false;
    if (fluid_player_add_mem(player_, bytes->data(), bytes->size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
        delete_fluid_player(player_);
        player_ = nullptr;
        return false;
    }
    return true;
}

bool FluidTune::Playing() const {
    return player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
}

void FluidTune::Render(std::int16_t* out, int frames, int channels) {
    if (channels == 2) {
        fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
        return;
    }
    // Other layouts go through a small stereo block on the stack: this runs where the sound
    // is mixed, which must not wait for memory.
    constexpr int kBlock = 256;
    std::array<std::int16_t, 2 * kBlock> stereo;
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        fluid_synth_write_s16(synth_, n, stereo.data(), 0, 2, stereo.data(), 1, 2);
        for (int i = 0; i < n; ++i) {
            std::int16_t* frame = out + static_cast<std::ptrdiff_t>(done + i) * channels;
            if (channels == 1) {
                frame[0] = static_cast<std::int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
                continue;
            }
            frame[0] = stereo[2 * i];
            frame[1] = stereo[2 * i + 1];
            std::fill(frame + 2, frame + channels, std::int16_t{0});
        }
        done += n;
    }
}

void FluidTune::RenderFloat(float* stereo, int frames) {
    fluid_synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
}

int FluidTune::LoadedPresets() const {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, fontId_);
    if (!font) return 0;
    int count = 0;
    fluid_sfont_iteration_start(font);
    while (fluid_sfont_iteration_next(font)) ++count;
    return count;
}

}  // namespace orbillo
