// Small, deterministic synthesis helpers. Everything runs on float buffers in [-1, 1] and is
// converted to the file's sample type only at the end.
#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

namespace orbillo::sound_gen {

using Signal = std::vector<float>;

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: the same noise on every platform and standard library, unlike <random>'s
// distributions, so regenerated files are byte-identical.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

// RBJ biquad; the coefficients may be re-set every sample for sweeps.
class Biquad {
public:
    void LowPass(double cutoff, double q, double rate);
    void HighPass(double cutoff, double q, double rate);
    void BandPass(double centre, double q, double rate);  // 0 dB peak gain
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Oscillator whose frequency may change every sample without phase jumps.
class Phase {
public:
    double Advance(double frequency, double rate) {
        const double now = phase_;
        phase_ += kTwoPi * frequency / rate;
        if (phase_ > kTwoPi) phase_ -= kTwoPi;
        return now;
    }

private:
    double phase_ = 0.0;
};

// Raised-cosine rise from 0 to 1 over `duration` seconds: no click at the onset.
double Rise(double t, double duration);

// Falls from 1 to 0 as t goes from `start` to `end`, again along a raised cosine.
double Fall(double t, double start, double end);

// Scales so the largest magnitude equals `peak`.
void Normalize(Signal& signal, float peak);

// Both ends forced to exact silence so playback starts and stops without a click.
std::vector<std::uint8_t> ToUnsigned8(const Signal& signal);
std::vector<std::int16_t> ToSigned16(const Signal& signal);

}  // namespace orbillo::sound_gen
