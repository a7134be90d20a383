// A small SoundFont 2 file made by the test, and a plain reading of what each preset of any
// soundfont plays, so that a font and its cut can be compared by what a synthesiser would
// make of them rather than by their bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orbillo::test {

// Turns lists of presets, instruments and samples into the bytes of a SoundFont 2 file, and reads
// such bytes back into one text per preset. Going out, the zones are flattened into tables linked
// by running index, and each table closes with an extra record that marks where the last real
// entry ends. Coming back, the tables are located first, then each index is followed from preset
// to instrument to sample and replaced by what it points at. Two fonts that number their records
// differently therefore give equal texts when their presets play alike. The readers do no bounds
// checks, so damaged fonts must not reach them.
inline constexpr std::uint16_t kKeyRange = 43;
inline constexpr std::uint16_t kAttenuation = 48;
// The amount of this generator is an index into the instruments, and that of kSampleId an index
// into the samples. Other amounts are plain values.
inline constexpr std::uint16_t kInstrument = 41;
inline constexpr std::uint16_t kSampleId = 53;

// Generators are written in the order given, so a key range goes first and the instrument or
// sample link last, as the format wants. A first zone without a link is a global one. A modulator
// is five 16-bit words, ten bytes in the file.
struct Sf2Zone {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> generators;
    std::vector<std::array<std::uint16_t, 5>> modulators;
};
struct Sf2Preset {
    std::string name;
    int bank = 0;
    int program = 0;
    std::vector<Sf2Zone> zones;
};
struct Sf2Instrument {
    std::string name;
    std::vector<Sf2Zone> zones;
};
struct Sf2Sample {
    std::string name;
    // Start and end count sample frames from the beginning of the sample data, not bytes, and end
    // is one past the last frame.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // Index of the other half of a stereo pair in the font's samples; it means something only for
    // types 2 and 4.
    std::uint16_t link = 0;
    std::uint16_t type = 1;  // mono; 2 right, 4 left
};

using Bytes = std::vector<std::uint8_t>;

// Both operands are std::vector, so argument-dependent lookup does not find this operator: code
// outside the namespace needs a using directive for it.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Sf2Font {
public:
    std::vector<Sf2Preset> presets;
    std::vector<Sf2Instrument> instruments;
    std::vector<Sf2Sample> samples;
    // Has to reach past the end of the last sample, since Build does not compare the two.
    std::uint32_t sampleFrames = 0;

    Bytes Build() const {
        Bytes info = List("INFO", Chunk("ifil", {2, 0, 1, 0}) + Chunk("isng", Text("EMU8000", 8)) +
                                      Chunk("INAM", Text("Test font", 10)));
        Bytes smpl(sampleFrames * 2);
        for (std::uint32_t i = 0; i < sampleFrames; ++i) {
            // A ramp that wraps within 14 bits: frame 16 holds 15632 and frame 17 holds 225.
            // Neighbouring frames differ, so data copied from a wrong offset shows. The high byte
            // never exceeds 0x3F, below any letter, so a search for a chunk id cannot match inside
            // the samples.
            const auto v = static_cast<std::uint16_t>((i * 977) & 0x3FFF);
            smpl[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
            smpl[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        Bytes sdta = List("sdta", Chunk("smpl", smpl));

        Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
        Zones(presets, phdr, pbag, pmod, pgen, true);
        Zones(instruments, inst, ibag, imod, igen, false);
        for (const Sf2Sample& s : samples) {
            // 46 bytes a record. The loop is set 8 frames inside each end, so a sample must be
            // longer than 16 frames for it to have any length.
            shdr = shdr + Text(s.name, 20) + U32(s.start) + U32(s.end) + U32(s.start + 8) +
                   U32(s.end - 8) + U32(22050) + Bytes{60, 0} + U16(s.link) + U16(s.type);
        }
        shdr = shdr + Text("EOS", 20) + Bytes(26, 0);
        Bytes pdta =
            List("pdta", Chunk("phdr", phdr) + Chunk("pbag", pbag) + Chunk("pmod", pmod) +
                             Chunk("pgen", pgen) + Chunk("inst", inst) + Chunk("ibag", ibag) +
                             Chunk("imod", imod) + Chunk("igen", igen) + Chunk("shdr", shdr));
        Bytes body = Bytes{'s', 'f', 'b', 'k'} + info + sdta + pdta;
        // The RIFF size counts the form type and the lists but not its own 8-byte header, so it is
        // the file's length less 8.
        return Bytes{'R', 'I', 'F', 'F'} + U32(static_cast<std::uint32_t>(body.size())) + body;
    }

    static Bytes U16(std::uint16_t v) {
        return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
    }
    static Bytes U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
    // Cuts the text to width - 1 bytes, so at least one zero always ends it; width must not be 0.
    static Bytes Text(const std::string& s, std::size_t width) {
        Bytes out(width, 0);
        std::memcpy(out.data(), s.data(), std::min(s.size(), width - 1));
        return out;
    }
    // The size leaves out the 8-byte header. No pad byte is added after an odd body, so bodies
    // have to be of even length, as all those built here are.
    static Bytes Chunk(const char* id, const Bytes& body) {
        Bytes out(id, id + 4);
        return out + U32(static_cast<std::uint32_t>(body.size())) + body;
    }
    static Bytes List(const char* type, const Bytes& body) {
        return Chunk("LIST", Bytes(type, type + 4) + body);
    }

private:
    template <typename Header>
    static void Zones(const std::vector<Header>& headers, Bytes& hdr, Bytes& bag, Bytes& mod,
                      Bytes& gen, bool presetLevel) {
        std::uint16_t bags = 0, gens = 0, mods = 0;
        // Reads the running bag count when called, so it must come before the header's own zones
        // are added: the value stored is the index of its first zone. A preset record comes to 38
        // bytes, an instrument record to 22.
        const auto header = [&](const std::string& name, int bank, int program) {
            hdr = hdr + Text(name, 20);
            if (presetLevel) hdr = hdr + U16(program) + U16(bank);
            hdr = hdr + U16(bags);
            if (presetLevel) hdr = hdr + Bytes(12, 0);
        };
        for (const Header& h : headers) {
            if constexpr (std::is_same_v<Header, Sf2Preset>) {
                header(h.name, h.bank, h.program);
            } else {
                header(h.name, 0, 0);
            }
            for (const Sf2Zone& z : h.zones) {
                // Stored before the zone's generators and modulators are counted, so each bag
                // holds where its zone begins, and the next bag tells where it ends.
                bag = bag + U16(gens) + U16(mods);
                ++bags;
                for (const auto& [oper, amount] : z.generators) {
                    gen = gen + U16(oper) + U16(amount);
                    ++gens;
                }
                for (const auto& m : z.modulators) {
                    for (const std::uint16_t v : m) mod = mod + U16(v);
                    ++mods;
                }
            }
        }
        // The closing records give the last header and the last zone their end. With the five
        // presets of SmallFont, EOP carries bag 5, one past the last zone.
        header(presetLevel ? "EOP" : "EOI", 0, 0);
        bag = bag + U16(gens) + U16(mods);
        mod = mod + Bytes(10, 0);
        gen = gen + Bytes(4, 0);
    }
};

// Presets as a General MIDI font has them: a piano at 0:0, a vibraphone at 0:11 with a global
// zone, two key ranges and a stereo pair, and a drum kit at 128:0; each instrument with samples
// of its own, and one the vibraphone shares with the piano. And at 0:99 a preset that plays
// nothing, with no instrument at all.
inline Sf2Font SmallFont() {
    Sf2Font font;
    font.sampleFrames = 4000;
    // The order fixes the indexes used below: the two vibes samples link to each other as 2 and 1,
    // and "shared" is 5. No zone names "unused", so a cut has something to drop.
    font.samples = {
        {"piano C", 0, 400},    {"vibes L", 500, 900, 2, 4}, {"vibes R", 1000, 1400, 1, 2},
        {"kick", 1500, 1900},   {"snare", 2000, 2400},       {"shared", 2500, 2900},
        {"unused", 3000, 3400},
    };
    // A key range holds the lowest key in its low byte and the highest in its high byte: 0x3F00 is
    // keys 0 to 63, 0x7F40 is 64 to 127, and 0x2424 is key 36 alone.
    font.instruments = {
        {"piano",
         {{{{kKeyRange, 0x7F00}, {kSampleId, 0}}, {}},
          {{{kKeyRange, 0x7F40}, {kSampleId, 5}}, {}}}},
        {"vibes",
         {{{{kAttenuation, 20}}, {{0x0502, 0x0030, 960, 0, 0}}},  // global zone
          {{{kKeyRange, 0x3F00}, {kSampleId, 1}}, {}},
          {{{kKeyRange, 0x7F40}, {kSampleId, 2}}, {{0x0081, 0x0006, 100, 0, 0}}},
          {{{kKeyRange, 0x7F40}, {kSampleId, 5}}, {}}}},
        {"kit",
         {{{{kKeyRange, 0x2424}, {kSampleId, 3}}, {}},
          {{{kKeyRange, 0x2626}, {kSampleId, 4}}, {}}}},
    };
    // The broken font cases spoil records by number, so a zone or generator added ahead of the
    // vibraphone's, here or in the instruments, would shift what they hit.
    font.presets = {
        {"Piano", 0, 0, {{{{kInstrument, 0}}, {}}}},
        {"Vibraphone",
         0,
         11,
         {{{{kAttenuation, 10}}, {{0x0502, 0x0030, 960, 0, 0}}},  // global zone
          {{{kKeyRange, 0x7F00}, {kInstrument, 1}}, {}}}},
        {"Standard", 128, 0, {{{{kInstrument, 2}}, {}}}},
        {"Nothing", 0, 99, {{{{kAttenuation, 10}}, {}}}},
    };
    return font;
}

// Where the chunk with this id starts (its header included) in a font built above; the ids
// are never part of the fixture's names.
inline std::size_t ChunkAt(const Bytes& font, const char* id) {
    // Compares at every byte rather than walking the chunks, and takes the first match. An absent
    // id gives the font's size.
    for (std::size_t i = 0; i + 4 <= font.size(); ++i) {
        if (std::memcmp(font.data() + i, id, 4) == 0) return i;
    }
    return font.size();
}

inline std::uint32_t ReadU32(const std::uint8_t* p) {
    // The top byte is widened to unsigned before the shift, because 0x80 or more shifted by 24
    // would not fit an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A preset, written out as what it plays: its zones' generators and modulators, its instrument
// resolved into the instrument's zones, each sample by name, place, type and partner's name.
// Keyed by bank and program. Reads fonts that are known to be well formed.
inline std::map<std::pair<int, int>, std::string> Describe(std::span<const std::uint8_t> font) {
    // Table id to its first byte and length. The pointers lead into the caller's bytes, which must
    // outlive the call's work.
    std::map<std::string, std::pair<const std::uint8_t*, std::size_t>> tables;
    std::size_t at = 12;
    while (at + 8 <= font.size()) {
        const std::uint32_t size = ReadU32(font.data() + at + 4);
        if (std::memcmp(font.data() + at, "LIST", 4) == 0 &&
            std::memcmp(font.data() + at + 8, "pdta", 4) == 0) {
            for (std::size_t p = at + 12; p + 8 <= at + 8 + size;) {
                const std::uint32_t n = ReadU32(font.data() + p + 4);
                tables[std::string(reinterpret_cast<const char*>(font.data() + p), 4)] = {
                    font.data() + p + 8, n};
                p += 8 + n;
            }
        }
        // An odd-sized chunk is followed by a pad byte that its size does not count: size 5
        // advances 14 bytes. The tables inside pdta need no such step, as their records are of
        // even size.
        at += 8 + size + (size & 1);
    }
    const auto record = [&](const char* id, std::size_t size, std::size_t i) {
        return tables[id].first + i * size;
    };
    const auto name = [](const std::uint8_t* p) {
        // A name that fills all 20 bytes has no terminating zero, hence the bound.
        return std::string(reinterpret_cast<const char*>(p),
                           strnlen(reinterpret_cast<const char*>(p), 20));
    };
    const auto sample = [&](std::size_t i) {
        const std::uint8_t* s = record("shdr", 46, i);
        std::string out = "sample " + name(s);
        // Start, end, loop start, loop end and rate. The places are absolute, so texts match only
        // if the sample data has kept its layout.
        for (int f = 0; f < 5; ++f) out += " " + std::to_string(ReadU32(s + 20 + 4 * f));
        out += " pitch " + std::to_string(s[40]) + "/" + std::to_string(s[41]);
        const std::uint16_t type = ReadU16(s + 44);
        out += " type " + std::to_string(type);
        // Bits 2 and 4 mark a right or left half. The partner is given by name because its index
        // may change in a cut: "vibes L" ends in "type 4 with vibes R".
        if (type & 6) out += " with " + name(record("shdr", 46, ReadU16(s + 42)));
        return out;
    };
    const auto zones = [&](const char* hdr, std::size_t hsize, std::size_t bagField,
                           const char* bag, const char* mod, const char* gen, std::size_t i,
                           std::uint16_t link, const auto& resolve) {
        std::string out;
        const std::uint16_t b0 = ReadU16(record(hdr, hsize, i) + bagField);
        // The end comes from the next header, so i must never be the closing record. For the
        // vibraphone, preset 1, the bags run from 1 up to 3.
        const std::uint16_t b1 = ReadU16(record(hdr, hsize, i + 1) + bagField);
        for (std::uint16_t b = b0; b < b1; ++b) {
            out += " {";
            const std::uint8_t* bg = record(bag, 4, b);
            for (std::uint16_t g = ReadU16(bg); g < ReadU16(bg + 4); ++g) {
                const std::uint8_t* r = record(gen, 4, g);
                const std::uint16_t oper = ReadU16(r);
                out += " " + std::to_string(oper) + "=";
                // The link's index is replaced by the whole text of its target, so renumbering
                // does not show. The vibraphone's second zone reads " { 43=32512 41=[instrument
                // vibes ...] }".
                out += oper == link ? "[" + resolve(ReadU16(r + 2)) + "]"
                                    : std::to_string(ReadU16(r + 2));
            }
            for (std::uint16_t m = ReadU16(bg + 2); m < ReadU16(bg + 6); ++m) {
                out += " mod";
                for (int f = 0; f < 5; ++f)
                    out += ":" + std::to_string(ReadU16(record(mod, 10, m) + 2 * f));
            }
            out += " }";
        }
        return out;
    };
    const auto instrument = [&](std::size_t i) {
        return "instrument " + name(record("inst", 22, i)) +
               zones("inst", 22, 20, "ibag", "imod", "igen", i, 53, sample);
    };
    std::map<std::pair<int, int>, std::string> presets;
    const std::size_t count = tables["phdr"].second / 38;
    // Leaves out the closing record; written as i + 1 < count, it also holds for an empty table,
    // where count - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::uint8_t* p = record("phdr", 38, i);
        const std::pair<int, int> key{ReadU16(p + 22), ReadU16(p + 20)};
        // Appends instead of assigning, so two presets with the same bank and program both show in
        // the text.
        presets[key] += name(p) + zones("phdr", 38, 24, "pbag", "pmod", "pgen", i, 41, instrument);
    }
    return presets;
}

// The bytes of the sample data chunk.
inline Bytes SampleData(std::span<const std::uint8_t> font) {
    // Finds the first "smpl" by its bytes, and gives an empty result if there is none. The size
    // read there is trusted to stay within the font.
    std::size_t at = 0;
    for (; at + 8 <= font.size(); ++at) {
        if (std::memcmp(font.data() + at, "smpl", 4) == 0) break;
    }
    if (at + 8 > font.size()) return {};
    const std::uint32_t size = ReadU32(font.data() + at + 4);
    return Bytes(font.begin() + at + 8, font.begin() + at + 8 + size);
}

// A file that cannot be opened gives no bytes, the same as an empty one.
inline Bytes ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace orbillo::test
