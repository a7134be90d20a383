/*
 * Collects timed MIDI events and serialises them into track chunks, which are then joined behind a
 * file header. The adding methods append complete messages with absolute ticks to one shared list,
 * so they can be called in any time order. Chunk sorts a copy of that list, turns absolute ticks
 * into delta times and drops repeated status bytes. MakeMidiFile takes the finished chunks and
 * copies them unchanged.
 */
#include "midi_file.h"

#include <algorithm>

namespace orbillo::sound_gen {
namespace {

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte.
// For 200 the groups are 0x48 and 0x01, so the output is 81 48. Five groups are enough for 32
// bits.
void PutVariableLength(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    // Runs at least once, so a delta of zero still yields its one required byte.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

}  // namespace

// The tempo is a 24-bit big-endian number, so bits above that are dropped; 500000 is stored as 07
// A1 20.
void MidiTrack::Tempo(std::uint32_t tick, std::uint32_t microseconds_per_quarter) {
    events_.push_back({tick,
                       Kind::kMeta,
                       {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microseconds_per_quarter >> 16),
                        static_cast<std::uint8_t>(microseconds_per_quarter >> 8),
                        static_cast<std::uint8_t>(microseconds_per_quarter)}});
}

// The denominator is given as a power of two: 6/8 is passed as 6 and 3.
void MidiTrack::TimeSignature(std::uint32_t tick, std::uint8_t numerator,
                              std::uint8_t denominator_power) {
    // 24 MIDI clocks per metronome click and 8 thirty-seconds per quarter: the usual values.
    events_.push_back({tick, Kind::kMeta, {0xFF, 0x58, 0x04, numerator, denominator_power, 24, 8}});
}

// The channel is ORed into the low half of the status byte, so it must be 0 to 15.
void MidiTrack::ProgramChange(std::uint32_t tick, std::uint8_t channel, std::uint8_t program) {
    events_.push_back({tick, Kind::kProgram, {static_cast<std::uint8_t>(0xC0 | channel), program}});
}

void MidiTrack::Note(std::uint32_t start, std::uint32_t length, std::uint8_t channel,
                     std::uint8_t key, std::uint8_t velocity) {
    const auto status = static_cast<std::uint8_t>(0x90 | channel);
    events_.push_back({start, Kind::kNoteOn, {status, key, velocity}});
    events_.push_back({start + length, Kind::kNoteOff, {status, key, 0}});
}

Bytes MidiTrack::Chunk(std::uint32_t end_tick) const {
    std::vector<Event> sorted = events_;
    // Stable, so events with equal tick and kind keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.kind < b.kind;
    });

    Bytes body;
    std::uint32_t now = 0;
    // Zero is never a channel status, so the next channel event writes its status in full.
    std::uint8_t running_status = 0;
    for (const Event& e : sorted) {
        // Sorting guarantees that this unsigned subtraction cannot wrap.
        PutVariableLength(body, e.tick - now);
        now = e.tick;
        if (e.kind == Kind::kMeta) {
            body.insert(body.end(), e.message.begin(), e.message.end());
            running_status = 0;  // meta events cancel running status
            continue;
        }
        const bool repeat = e.message[0] == running_status;
        body.insert(body.end(), e.message.begin() + (repeat ? 1 : 0), e.message.end());
        running_status = e.message[0];
    }
    // An end_tick before the last event is raised to that event's tick, giving a delta of zero.
    PutVariableLength(body, std::max(end_tick, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    Bytes chunk;
    PutTag(chunk, "MTrk");
    // The length precedes the data, which is why the body is built first.
    PutBe32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes MakeMidiFile(std::uint16_t ticks_per_quarter, std::span<const Bytes> track_chunks) {
    Bytes out;
    PutTag(out, "MThd");
    // Six bytes follow: format, track count and ticks per quarter, two each.
    PutBe32(out, 6);
    PutBe16(out, track_chunks.size() > 1 ? 1 : 0);
    PutBe16(out, static_cast<std::uint16_t>(track_chunks.size()));
    PutBe16(out, ticks_per_quarter);
    for (const Bytes& track : track_chunks) out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace orbillo::sound_gen
