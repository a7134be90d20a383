// Reading a standard MIDI file for its notes and program changes, every length checked against
// the bytes that are there.
#include "app/sound/module/tune_presets.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace orbillo {
namespace {

constexpr int kChannels = 16;
// General MIDI plays channel 10 on the drum kits, which a soundfont keeps in bank 128; the
// other channels start on bank 0.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
// What a synthesiser selects on every channel before the file says otherwise.
constexpr int kDefaultProgram = 0;

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - at_; }
    bool Byte(std::uint8_t& out) {
        if (Left() < 1) return false;
        out = bytes_[at_++];
        return true;
    }
    bool Skip(std::size_t count) {
        if (Left() < count) return false;
        at_ += count;
        return true;
    }
    bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
        if (Left() < count) return false;
        out = bytes_.subspan(at_, count);
        at_ += count;
        return true;
    }
    bool BigEndian(int width, std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < width; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    bool VariableLength(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Tag(const char (&tag)[5]) {
        std::span<const std::uint8_t> got;
        return Take(4, got) && std::memcmp(got.data(), tag, 4) == 0;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// What the file does on one channel.
struct ChannelUse {
    std::set<int> programsSet;
    std::set<int> tracksWithPrograms;
    std::set<int> tracksWithNotes;
    // Programs in effect at a note, as read track by track.
    std::set<int> heard;
    // A note came before any program change of its own track.
    bool noteBeforeProgram = false;
};

enum class TrackResult { kRead, kMalformed, kUnfollowable };

TrackResult ReadTrack(std::span<const std::uint8_t> track, int index,
                      std::array<ChannelUse, kChannels>& channels) {
    Cursor in(track);
    std::array<int, kChannels> program;
    program.fill(-1);
    std::uint8_t running = 0;
    while (in.Left() > 0) {
        std::uint32_t delta = 0;
        std::uint8_t first = 0;
        if (!in.VariableLength(delta) || !in.Byte(first)) return TrackResult::kMalformed;
        std::uint8_t status = running;
        bool haveData = false;
        if (first & 0x80) {
            status = first;
        } else {
            if (running == 0) return TrackResult::kMalformed;
            haveData = true;
        }
        if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!in.Byte(type) || !in.VariableLength(length) || !in.Skip(length)) {
                return TrackResult::kMalformed;
            }
            running = 0;
            if (type == 0x2F) break;  // the end of the track
            continue;
        }
        if (status == 0xF0 || status == 0xF7) return TrackResult::kUnfollowable;
        if (status >= 0xF0) return TrackResult::kMalformed;

        running = status;
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        std::array<std::uint8_t, 2> data{};
        for (int i = 0; i < count; ++i) {
            if (i == 0 && haveData) {
                data[0] = first;
            } else if (!in.Byte(data[i])) {
                return TrackResult::kMalformed;
            }
            if (data[i] & 0x80) return TrackResult::kMalformed;
        }
        ChannelUse& use = channels[channel];
        if (kind == 0xC0) {
            program[channel] = data[0];
            use.programsSet.insert(data[0]);
            use.tracksWithPrograms.insert(index);
        } else if (kind == 0xB0 && (data[0] == 0 || data[0] == 32)) {
            return TrackResult::kUnfollowable;
        } else if (kind == 0x90 && data[1] > 0) {
            use.tracksWithNotes.insert(index);
            if (program[channel] < 0) {
                use.noteBeforeProgram = true;
            } else {
                use.heard.insert(program[channel]);
            }
        }
    }
    return TrackResult::kRead;
}

}  // namespace

std::optional<std::vector<SoundFontPreset>> PresetsOfTune(std::span<const std::uint8_t> midi) {
    Cursor in(midi);
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t tracks = 0;
    std::uint32_t division = 0;
    if (!in.Tag("MThd") || !in.BigEndian(4, headerLength) || headerLength < 6) return std::nullopt;
    if (!in.BigEndian(2, format) || !in.BigEndian(2, tracks) || !in.BigEndian(2, division) ||
        !in.Skip(headerLength - 6)) {
        return std::nullopt;
    }

    std::array<ChannelUse, kChannels> channels;
    int read = 0;
    while (read < static_cast<int>(tracks)) {
        std::span<const std::uint8_t> id;
        std::uint32_t length = 0;
        std::span<const std::uint8_t> body;
        if (!in.Take(4, id) || !in.BigEndian(4, length) || !in.Take(length, body)) {
            return std::nullopt;
        }
        // Chunks of other kinds are passed over, as a player does.
        if (std::memcmp(id.data(), "MTrk", 4) != 0) continue;
        if (ReadTrack(body, read, channels) != TrackResult::kRead) return std::nullopt;
        ++read;
    }

    std::set<SoundFontPreset> presets;
    for (int c = 0; c < kChannels; ++c) {
        const ChannelUse& use = channels[c];
        if (use.tracksWithNotes.empty()) continue;
        const int bank = c == kDrumChannel ? kDrumBank : 0;
        const bool oneTrack =
            use.tracksWithPrograms.size() <= 1 && use.tracksWithNotes.size() == 1 &&
            (use.tracksWithPrograms.empty() || use.tracksWithPrograms == use.tracksWithNotes);
        if (oneTrack) {
            for (const int p : use.heard) presets.insert({bank, p});
            if (use.noteBeforeProgram) presets.insert({bank, kDefaultProgram});
        } else {
            // Which program a note meets across tracks depends on how a player interleaves
            // them; every program the channel is ever given, and the one it starts with, is
            // sure to hold it.
            for (const int p : use.programsSet) presets.insert({bank, p});
            presets.insert({bank, kDefaultProgram});
        }
    }
    return std::vector<SoundFontPreset>(presets.begin(), presets.end());
}

}  // namespace orbillo
