// Sends the game's audio to a file of the test's own, and reads back and measures what was
// played: 16-bit little-endian stereo at 44100 Hz, the device's format.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/module_audio.h"

namespace orbillo::test {

inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kBytesPerFrame = 2 * kChannels;
// Quieter than this (about -60 dBFS) counts as silence.
inline constexpr int kSilence = 32;

// Polls until the condition holds or the timeout passes; true when it held. The timeouts are
// generous, so a slow, busy machine only waits longer.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The captured audio: interleaved stereo samples, with the measures the tests need.
struct Capture {
    std::vector<std::int16_t> samples;

    long long Frames() const { return static_cast<long long>(samples.size()) / kChannels; }
    double Energy() const {
        double sum = 0;
        for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
        return sum;
    }
    // Root mean square over frames [from, to) as a fraction of full scale.
    double Rms(long long from, long long to) const {
        to = std::min(to, Frames());
        if (to <= from) return 0;
        double sum = 0;
        for (long long i = from * kChannels; i < to * kChannels; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return std::sqrt(sum / static_cast<double>((to - from) * kChannels)) / 32768.0;
    }
    // The first and last frame that is not silent; -1 when all is silence.
    long long FirstSound() const {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) > kSilence) return static_cast<long long>(i) / kChannels;
        }
        return -1;
    }
    long long LastSound() const {
        for (std::size_t i = samples.size(); i > 0; --i) {
            if (std::abs(samples[i - 1]) > kSilence) {
                return static_cast<long long>(i - 1) / kChannels;
            }
        }
        return -1;
    }
};

// A new file in a folder of its own for the audio to be written into: handed to the game as its
// output, or used at once by a test that opens the module's device itself. The folder goes when
// the capture does.
class DiskCapture {
public:
    DiskCapture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbillo-sound-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        path_ = folder_ / "capture.raw";
        UseAudioOutput(Output());
    }
    ~DiskCapture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    AudioOutput Output() const { return {AudioOutput::Kind::kCapture, path_.string()}; }

    // The frames written so far; the device writes as the sound would reach a speaker.
    long long FramesWritten() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(path_, error);
        return error ? 0 : static_cast<long long>(size) / kBytesPerFrame;
    }
    bool WaitForFrames(long long frames, int timeoutMs = 30000) const {
        return WaitFor([&] { return FramesWritten() >= frames; }, timeoutMs);
    }
    // Everything written so far; complete once the device is closed.
    Capture Read() const {
        Capture capture;
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        capture.samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < capture.samples.size(); ++i) {
            const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
            const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
            capture.samples[i] = static_cast<std::int16_t>(lo | (hi << 8));
        }
        return capture;
    }
    bool HeardSomething() const { return Read().FirstSound() >= 0; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// The module's device opened after this finds no audio device at all.
inline void NoAudioDevice() { UseAudioOutput({AudioOutput::Kind::kNone, {}}); }

}  // namespace orbillo::test
