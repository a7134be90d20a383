// Minimal Standard MIDI File writer: enough for a short tune with tempo, metre and notes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "byte_writer.h"

namespace orbillo::sound_gen {

class MidiTrack {
public:
    void Tempo(std::uint32_t tick, std::uint32_t microseconds_per_quarter);
    void TimeSignature(std::uint32_t tick, std::uint8_t numerator, std::uint8_t denominator_power);
    void ProgramChange(std::uint32_t tick, std::uint8_t channel, std::uint8_t program);
    void Note(std::uint32_t start, std::uint32_t length, std::uint8_t channel, std::uint8_t key,
              std::uint8_t velocity);

    // The MTrk chunk, closed by end-of-track at end_tick. Note-offs are written as
    // zero-velocity note-ons so that running status covers the whole melody.
    Bytes Chunk(std::uint32_t end_tick) const;

private:
    // Same-tick events go metas first, then programs, then releases before new notes, so a
    // repeated key is released before it is struck again.
    enum class Kind { kMeta, kProgram, kNoteOff, kNoteOn };
    struct Event {
        std::uint32_t tick;
        Kind kind;
        Bytes message;  // complete message, status byte included
    };
    std::vector<Event> events_;
};

// Format 1 when there is more than one track.
Bytes MakeMidiFile(std::uint16_t ticks_per_quarter, std::span<const Bytes> track_chunks);

}  // namespace orbillo::sound_gen
