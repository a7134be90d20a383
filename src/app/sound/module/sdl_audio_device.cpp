// The device's thread mixes the tune and the effect into each buffer; the window's thread
// starts and stops them under the device's lock.
#include "app/sound/module/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "app/sound/module/vorbis_tune.h"

namespace orbillo {
namespace {

// 512 frames at 44.1 kHz, under 12 ms each: an effect waits for the next buffer and then plays
// out through one, so it is heard within about 25 ms of its call.
constexpr Uint16 kBufferFrames = 512;

// The device's lock, held for a scope: the device's thread is not inside Mix meanwhile.
class MixingPaused {
public:
    explicit MixingPaused(SDL_AudioDeviceID device) : device_(device) {
        SDL_LockAudioDevice(device_);
    }
    ~MixingPaused() { SDL_UnlockAudioDevice(device_); }
    MixingPaused(const MixingPaused&) = delete;
    MixingPaused& operator=(const MixingPaused&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    // SDL would turn SIGTERM and Ctrl+C into quit events that nobody reads here, and the
    // game would no longer end when the system asks it to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = Mix;
    wanted.userdata = this;
    tuneBuffer_.resize(static_cast<std::size_t>(kBufferFrames) * kChannels);
    // No change allowed: SDL converts to whatever the hardware plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!Open()) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The tune is written first, as it is; the effect is added over it, clipped at full scale.
void SdlAudioDevice::Mix(void* self, Uint8* stream, int length) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(length));
    const int frameBytes = kChannels * static_cast<int>(sizeof(std::int16_t));
    if (device.tune_) {
        int frames = length / frameBytes;
        Uint8* out = stream;
        while (frames > 0 && device.tune_) {
            const int asked =
                std::min(frames, static_cast<int>(device.tuneBuffer_.size()) / kChannels);
            const int got = device.tune_->Render(device.tuneBuffer_.data(), asked);
            std::memcpy(out, device.tuneBuffer_.data(), static_cast<std::size_t>(got * frameBytes));
            out += got * frameBytes;
            frames -= got;
            if (got < asked) device.tune_ = nullptr;
        }
    }
    if (device.effect_) {
        const std::size_t left = device.effect_->size() - device.effectAt_;
        const auto part = std::min(left, static_cast<std::size_t>(length));
        SDL_MixAudioFormat(stream, device.effect_->data() + device.effectAt_, kFormat,
                           static_cast<Uint32>(part), SDL_MIX_MAXVOLUME);
        device.effectAt_ += part;
        if (device.effectAt_ >= device.effect_->size()) device.effect_ = nullptr;
    }
}

void SdlAudioDevice::PlayEffect(const std::vector<std::uint8_t>& samples) {
    if (!Open() || samples.empty()) return;
    const MixingPaused paused(device_);
    effect_ = &samples;
    effectAt_ = 0;
}

void SdlAudioDevice::StopEffect() {
    if (!Open()) return;
    const MixingPaused paused(device_);
    effect_ = nullptr;
}

bool SdlAudioDevice::EffectPlaying() const {
    if (!Open()) return false;
    const MixingPaused paused(device_);
    return effect_ != nullptr;
}

void SdlAudioDevice::PlayTune(VorbisTune& tune) {
    if (!Open()) return;
    const MixingPaused paused(device_);
    tune_ = &tune;
}

void SdlAudioDevice::StopTune() {
    if (!Open()) return;
    const MixingPaused paused(device_);
    tune_ = nullptr;
}

bool SdlAudioDevice::TunePlaying() const {
    if (!Open()) return false;
    const MixingPaused paused(device_);
    return tune_ != nullptr;
}

}  // namespace orbillo
