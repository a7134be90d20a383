#include "sounds.h"

#include <array>
#include <cmath>

#include "midi_file.h"

namespace orbillo::sound_gen {
namespace {

double SecondsAt(std::size_t n, std::uint32_t rate) { return static_cast<double>(n) / rate; }

double LastSecond(EffectShape shape) { return SecondsAt(shape.samples - 1, shape.rate); }

double NoteHz(int midi_key) { return 440.0 * std::pow(2.0, (midi_key - 69) / 12.0); }

}  // namespace

// A hollow wooden "tok": a body mode that settles quickly to its pitch, one inharmonic
// overtone that dies faster, and a sub-millisecond noise click for the contact itself.
Signal MakeJump() {
    const auto [rate, count] = kJumpShape;
    const double end = LastSecond(kJumpShape);
    Signal out(count);
    Phase body;
    Phase overtone;
    Noise noise(0x4A554D50u);
    Biquad click;
    click.BandPass(3200.0, 1.0, rate);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = SecondsAt(n, rate);
        const double hz = 780.0 + 420.0 * std::exp(-t / 0.0012);
        double x = std::sin(body.Advance(hz, rate)) * std::exp(-t / 0.0028);
        x += 0.3 * std::sin(overtone.Advance(hz * 2.76, rate)) * std::exp(-t / 0.0012);
        x += 0.6 * click.Process(noise.Next()) * std::exp(-t / 0.0005);
        out[n] = static_cast<float>(x * Rise(t, 0.0004) * Fall(t, 0.008, end));
    }
    Normalize(out, 0.55f);
    return out;
}

// "Nuh-uh": two reedy bonks a minor third apart, each with a small downward scoop, low-passed
// so the buzz stays round rather than rasping.
Signal MakeNono() {
    struct Bonk {
        double start, end, from_hz, to_hz, level;
    };
    const double last = LastSecond(kNonoShape);
    const std::array<Bonk, 2> bonks = {{
        {0.000, 0.105, 320.0, NoteHz(62), 1.0},  // D4
        {0.125, last, 262.0, NoteHz(59), 0.9},   // B3
    }};

    const auto [rate, count] = kNonoShape;
    Signal out(count, 0.0f);
    for (const Bonk& bonk : bonks) {
        Phase phase;
        for (std::size_t n = 0; n < count; ++n) {
            const double t = SecondsAt(n, rate) - bonk.start;
            if (t < 0 || t > bonk.end - bonk.start) continue;
            const double hz = bonk.to_hz + (bonk.from_hz - bonk.to_hz) * std::exp(-t / 0.025);
            const double p = phase.Advance(hz, rate);
            double wave = 0.0;
            for (int k = 1; k * hz < 2800.0; ++k) {
                wave += (k % 2 == 1 ? 1.0 : 0.35) / k * std::sin(k * p);
            }
            const double envelope = Rise(t, 0.005) * (0.35 + 0.65 * std::exp(-t / 0.04)) *
                                    Fall(t, bonk.end - bonk.start - 0.025, bonk.end - bonk.start);
            out[n] += static_cast<float>(bonk.level * wave * envelope);
        }
    }
    Biquad soften;
    soften.LowPass(1500.0, 0.7, rate);
    for (float& s : out) s = soften.Process(s);
    Normalize(out, 0.6f);
    return out;
}

// A puff of air through a band that sweeps down, over a short sine thump with a fast pitch
// drop that gives the "pop".
Signal MakeDisappear() {
    const auto [rate, count] = kDisappearShape;
    const double end = LastSecond(kDisappearShape);
    Signal out(count);
    Noise noise(0x504F5021u);
    Biquad band;
    Phase pop;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = SecondsAt(n, rate);
        band.BandPass(500.0 + 2300.0 * std::exp(-t / 0.010), 1.4, rate);
        const double puff = band.Process(noise.Next()) * Rise(t, 0.0015) * std::exp(-t / 0.014);
        const double pop_hz = 260.0 + 700.0 * std::exp(-t / 0.004);
        const double thump =
            std::sin(pop.Advance(pop_hz, rate)) * Rise(t, 0.0008) * std::exp(-t / 0.007);
        out[n] = static_cast<float>((1.6 * puff + 0.7 * thump) * Fall(t, 0.034, end));
    }
    Normalize(out, 0.6f);
    return out;
}

// C major arpeggio of bell-like plucks, the top note held with a little vibrato, and a
// sprinkle of quiet high pings over the tail.
Signal MakeCongratulation() {
    struct Pluck {
        double onset;
        int key;
        double level;
        double decay;
        bool vibrato;
    };
    const std::array<Pluck, 4> plucks = {{
        {0.000, 72, 0.80, 0.18, false},  // C5
        {0.065, 76, 0.80, 0.18, false},  // E5
        {0.130, 79, 0.85, 0.20, false},  // G5
        {0.195, 84, 1.00, 0.32, true},   // C6
    }};
    struct Ping {
        double onset;
        int key;
        double level;
    };
    const std::array<Ping, 6> pings = {{
        {0.23, 100, 0.26},  // E7
        {0.27, 103, 0.22},  // G7
        {0.31, 108, 0.18},  // C8
        {0.36, 100, 0.22},  // E7
        {0.41, 103, 0.17},  // G7
        {0.46, 108, 0.12},  // C8
    }};
    constexpr int kPartials = 5;
    constexpr double kNyquistGuard = 4800.0;

    const auto [rate, count] = kCongratulationShape;
    const double end = LastSecond(kCongratulationShape);
    Signal out(count, 0.0f);

    for (const Pluck& pluck : plucks) {
        std::array<Phase, kPartials> phases{};
        for (std::size_t n = 0; n < count; ++n) {
            const double t = SecondsAt(n, rate) - pluck.onset;
            if (t < 0) continue;
            // A slight scoop into the pitch makes it speak like a struck bar, not a beep.
            double hz = NoteHz(pluck.key) * (1.0 - 0.02 * std::exp(-t / 0.01));
            if (pluck.vibrato) hz *= 1.0 + 0.004 * std::sin(kTwoPi * 6.0 * t) * Rise(t, 0.1);
            double x = 0.0;
            for (int k = 1; k <= kPartials; ++k) {
                const double p = phases[k - 1].Advance(hz * k, rate);
                if (hz * k > kNyquistGuard) continue;
                const double tau = pluck.decay / (1.0 + 0.7 * (k - 1));
                x += std::pow(k, -1.4) * std::sin(p) * std::exp(-t / tau);
            }
            out[n] += static_cast<float>(pluck.level * x * Rise(t, 0.003));
        }
    }
    for (const Ping& ping : pings) {
        const double hz = NoteHz(ping.key);
        Phase phase;
        for (std::size_t n = 0; n < count; ++n) {
            const double t = SecondsAt(n, rate) - ping.onset;
            if (t < 0) continue;
            out[n] += static_cast<float>(ping.level * std::sin(phase.Advance(hz, rate)) *
                                         Rise(t, 0.001) * std::exp(-t / 0.035));
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        out[n] *= static_cast<float>(Fall(SecondsAt(n, rate), 0.50, end));
    }
    Normalize(out, 0.7f);
    return out;
}

// A cheerful four-bar waltz on vibraphone at 100 beats a minute, then a C major chord rung
// for two more bars: 20 melody notes plus 4 chord notes.
Bytes MakeStartupTune() {
    constexpr std::uint16_t kQuarter = 1024;
    constexpr std::uint32_t kEighth = kQuarter / 2;
    constexpr std::uint32_t kBar = 3 * kQuarter;
    constexpr std::uint8_t kVibraphone = 11;  // General MIDI program 12, counted from zero
    constexpr std::uint8_t kChannel = 0;

    struct Step {
        std::uint8_t key;
        std::uint32_t eighths;
    };
    const std::array<Step, 20> melody = {{
        {72, 2}, {76, 1}, {79, 1}, {84, 1}, {79, 1},  // C5 E5 G5 C6 G5
        {81, 2}, {77, 1}, {81, 1}, {79, 1}, {76, 1},  // A5 F5 A5 G5 E5
        {77, 2}, {74, 1}, {77, 1}, {76, 1}, {72, 1},  // F5 D5 F5 E5 C5
        {74, 2}, {79, 1}, {77, 1}, {74, 1}, {71, 1},  // D5 G5 F5 D5 B4, leading home
    }};
    const std::array<std::uint8_t, 4> final_chord = {60, 64, 67, 72};  // C4 E4 G4 C5

    MidiTrack conductor;
    conductor.Tempo(0, 600000);
    conductor.TimeSignature(0, 3, 2);  // 3/4

    MidiTrack tune;
    tune.ProgramChange(0, kChannel, kVibraphone);
    std::uint32_t tick = 0;
    for (const Step& step : melody) {
        const std::uint32_t length = step.eighths * kEighth;
        const std::uint8_t velocity = tick % kBar == 0 ? 100 : 84;  // lean on each downbeat
        tune.Note(tick, length, kChannel, step.key, velocity);
        tick += length;
    }
    const std::uint32_t chord_start = tick;          // 7.2 s
    const std::uint32_t tune_end = tick + 2 * kBar;  // 10.8 s
    for (std::uint8_t key : final_chord) {
        tune.Note(chord_start, tune_end - chord_start, kChannel, key, 92);
    }

    const std::array<Bytes, 2> tracks = {conductor.Chunk(0), tune.Chunk(tune_end)};
    return MakeMidiFile(kQuarter, tracks);
}

}  // namespace orbillo::sound_gen
