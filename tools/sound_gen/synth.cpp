/*
 * Shapes raw oscillator and noise samples into finished audio: second-order filters colour them,
 * raised-cosine ramps fade them, and a peak scaler and two converters finish the buffer. The
 * filter designers replace only the coefficients, so the delay values used by Process carry on
 * through a sweep. Scaling belongs before conversion, because the converters clip whatever exceeds
 * full scale.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace orbillo::sound_gen {

// Divides through by a0, which must not be zero, so that Process can take it as 1.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(double cutoff, double q, double rate) {
    const double w = kTwoPi * cutoff / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double cutoff, double q, double rate) {
    const double w = kTwoPi * cutoff / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double centre, double q, double rate) {
    const double w = kTwoPi * centre / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    // Transposed direct form II: stays well behaved while coefficients sweep.
    const double y = b0_ * x + z1_;
    // Needs the old z2_, so it must run before the next line overwrites it.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

double Rise(double t, double duration) {
    // Testing t first also keeps a zero duration away from the division below. Halfway up,
    // cos(pi/2) is 0 and the result is 0.5.
    if (t <= 0) return 0.0;
    if (t >= duration) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / duration);
}

double Fall(double t, double start, double end) { return 1.0 - Rise(t - start, end - start); }

void Normalize(Signal& signal, float peak) {
    float largest = 0.0f;
    for (float s : signal) largest = std::max(largest, std::fabs(s));
    // Silence has no peak to scale by; dividing by zero would turn its samples into NaN.
    if (largest == 0.0f) return;
    for (float& s : signal) s *= peak / largest;
}

std::vector<std::uint8_t> ToUnsigned8(const Signal& signal) {
    std::vector<std::uint8_t> out;
    out.reserve(signal.size());
    for (float s : signal) {
        // Maps -1 to 1, 0 to 128 and 1 to 255.
        const long v = std::lround(128.0 + 127.0 * std::clamp(s, -1.0f, 1.0f));
        out.push_back(static_cast<std::uint8_t>(std::clamp(v, 0L, 255L)));
    }
    if (!out.empty()) out.front() = out.back() = 128;
    return out;
}

std::vector<std::int16_t> ToSigned16(const Signal& signal) {
    std::vector<std::int16_t> out;
    out.reserve(signal.size());
    for (float s : signal) {
        // Scaling by 32767 keeps both sides symmetric: -1 becomes -32767, not -32768.
        out.push_back(static_cast<std::int16_t>(std::lround(32767.0 * std::clamp(s, -1.0f, 1.0f))));
    }
    if (!out.empty()) out.front() = out.back() = 0;
    return out;
}

}  // namespace orbillo::sound_gen
