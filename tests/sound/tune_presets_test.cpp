// Reading a MIDI file for the presets its notes sound with: the game's own tune, the channels'
// defaults and the drum kit, several tracks, and files that cannot be followed or read.
#include "app/sound/module/tune_presets.h"

#include <gtest/gtest.h>

#include <string>

#include "sf2_fixture.h"

using namespace orbillo;
using namespace orbillo::test;

namespace {

// A track chunk around these bytes, as they are.
Bytes RawTrack(const Bytes& body) {
    // The tag and length stay outside the count: the length covers only the body, so an end event
    // has to be in the body already.
    Bytes out{'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Big-endian, as MIDI chunk lengths are: the cast keeps the low byte of each shift, so a
        // body of 8 bytes gives 0, 0, 0, 8.
        out.push_back(static_cast<std::uint8_t>(body.size() >> shift));
    }
    return out + body;
}
// Events written with a delta time of zero, status bytes included, and the track's end.
Bytes Track(const Bytes& events) { return RawTrack(events + Bytes{0x00, 0xFF, 0x2F, 0x00}); }
// A negative count means one track for each chunk given. Pass it explicitly when the header should
// disagree with the chunks, or when one of them is not a track: the case with an XYZW chunk hands
// over two chunks and declares 1.
Bytes Midi(const std::vector<Bytes>& tracks, int declared = -1) {
    const auto count = static_cast<std::uint8_t>(declared < 0 ? tracks.size() : declared);
    // The header is 14 bytes: tag, length 6, format 1, the track count and 1024 ticks to the
    // quarter note. The count's high byte is fixed at zero, so at most 255 tracks can be declared.
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, count, 0x04, 0x00};
    for (const Bytes& t : tracks) out = out + t;
    return out;
}
// The channel is ORed into the status byte, so it must be 0 to 15, and the program below 128:
// Program(9, 25) gives 00 C9 19.
Bytes Program(int channel, int program) {
    return {0x00, static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)};
}
// The velocity is 100, since a note-on at zero would count as a release. No release follows.
Bytes Note(int channel, int key) {
    return {0x00, static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key), 0x64};
}

struct TuneCase {
    const char* name;
    Bytes midi;
    // Bank and program pairs. No value means the file was refused; an empty list means it was read
    // but no note sounds.
    std::optional<std::vector<SoundFontPreset>> presets;
};

void PrintTo(const TuneCase& c, std::ostream* out) { *out << c.name; }

class TunePresetsTest : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TunePresetsTest, AreTheOnesItsNotesSoundWith) {
    // Both the order of the presets and any repeats matter here, and an empty list does not equal
    // no value.
    EXPECT_EQ(PresetsOfTune(GetParam().midi), GetParam().presets);
}

using P = std::vector<SoundFontPreset>;

INSTANTIATE_TEST_SUITE_P(
    Tunes, TunePresetsTest,
    ::testing::Values(
        TuneCase{"the_games_own_tune_on_vibraphone",
                 ReadWholeFile(ORBILLO_SOUNDS_DIR "/ZUVIZ.mid"), P{{0, 11}}},
        TuneCase{"notes_before_any_program_use_the_first",
                 Midi({Track(Note(0, 60) + Program(0, 5) + Note(0, 62))}), P{{0, 0}, {0, 5}}},
        TuneCase{"a_program_no_note_sounds_with_is_left_out",
                 Midi({Track(Program(0, 5) + Program(0, 11) + Note(0, 60) + Program(0, 40))}),
                 P{{0, 11}}},
        TuneCase{"the_drum_channel_plays_the_kits",
                 Midi({Track(Note(9, 36) + Program(9, 25) + Note(9, 38))}),
                 P{{128, 0}, {128, 25}}},
        TuneCase{"running_status_and_released_notes",
                 Midi({Track(Program(2, 19) + Bytes{0x00, 0x92, 60, 80, 0x10, 62, 80, 0x10, 60,
                                                    0, 0x00, 0x82, 62, 0})}),
                 P{{0, 19}}},
        TuneCase{"a_note_on_at_zero_velocity_sounds_nothing",
                 Midi({Track(Program(0, 7) + Bytes{0x00, 0x90, 60, 0})}), P{}},
        // Which program a note meets across tracks is the player's business: all of them.
        TuneCase{"programs_in_one_track_and_notes_in_another",
                 Midi({Track(Program(1, 30) + Program(1, 31)), Track(Note(1, 60))}),
                 P{{0, 0}, {0, 30}, {0, 31}}},
        TuneCase{"other_chunks_are_passed_over",
                 Midi({Bytes{'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2}, Track(Note(3, 60))}, 1),
                 P{{0, 0}}},
        TuneCase{"a_bank_select", Midi({Track(Bytes{0x00, 0xB0, 0, 1} + Note(0, 60))}),
                 std::nullopt},
        TuneCase{"a_system_exclusive_message",
                 Midi({Track(Bytes{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7} +
                             Note(0, 60))}),
                 std::nullopt},
        TuneCase{"not_a_midi_file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, std::nullopt},
        TuneCase{"a_track_longer_than_the_file",
                 [] {
                     Bytes m = Midi({Track(Note(0, 60))});
                     // The low byte of the track's length: 14 header bytes, 4 of the tag and 3
                     // higher length bytes come before it. The length goes from 8 to 127, though
                     // only 8 bytes follow.
                     m[21] = 0x7F;
                     return m;
                 }(),
                 std::nullopt},
        TuneCase{"fewer_tracks_than_the_header_says", Midi({Track(Note(0, 60))}, 2),
                 std::nullopt},
        TuneCase{"a_delta_time_of_five_bytes",
                 Midi({Track(Bytes{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 64})}), std::nullopt},
        TuneCase{"data_without_a_status", Midi({Track(Bytes{0x00, 60, 64})}), std::nullopt},
        TuneCase{"a_track_without_its_end_is_read_to_the_chunks_end",
                 Midi({RawTrack(Program(4, 9) + Note(4, 60))}), P{{0, 9}}},
        TuneCase{"a_message_cut_off_by_the_chunks_end", Midi({RawTrack(Bytes{0x00, 0x90, 60})}),
                 std::nullopt},
        TuneCase{"an_empty_file", Bytes{}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
