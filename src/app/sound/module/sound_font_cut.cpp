// Reading a SoundFont 2 file's RIFF structure and preset data with every size, count and index
// checked, and writing the preset data of a few presets anew.
#include "app/sound/module/sound_font_cut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

namespace orbillo {

// The room left after the offset is compared, not offset plus length, so a huge offset cannot wrap
// round and pass. With 10 bytes held, 3 bytes from offset 8 are refused because only 2 remain; an
// empty read at offset 10 succeeds.
bool MemorySource::ReadAt(std::uint64_t offset, std::span<char> out) const {
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
    std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

FileSource::FileSource(const std::string& path) {
    // Never blocking, and only a regular file: a pipe or a device under the font's name is no
    // soundfont.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        // Marks the source as closed, so that ReadAt fails and the destructor does not close the
        // same descriptor number a second time.
        fd_ = -1;
        return;
    }
    // The size is taken once, on opening. If the file shrinks later, reads past its new end fail
    // in ReadAt.
    size_ = static_cast<std::uint64_t>(info.st_size);
}

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);
}

// Fills the whole of out or returns false, in which case out may be partly written. pread takes
// its own offset and leaves the descriptor's position alone, so reads do not depend on their
// order.
bool FileSource::ReadAt(std::uint64_t offset, std::span<char> out) const {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the end of the file. Without leaving here the loop would ask for the same
        // missing bytes for ever.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

namespace {

// More preset data than any General MIDI font holds: a length beyond it is a broken file, and
// reading it would only take memory.
constexpr std::uint64_t kMaxPresetData = 32u << 20;

// The generators that name an instrument (in a preset zone) and a sample (in an instrument
// zone), and the sample types that name a partner sample.
constexpr std::uint16_t kInstrumentGenerator = 41;
constexpr std::uint16_t kSampleIdGenerator = 53;
// Used as a mask, so a type with any of these bits counts as linked whatever other bits it
// carries.
constexpr std::uint16_t kLinkedSampleTypes = 2 | 4 | 8;

// Each byte goes through an unsigned type first: where char is signed, a low byte of 0xF0 would
// otherwise extend its sign over the high byte. The bytes F0 01 give 0x01F0, 496. Reading by bytes
// also lets a record start at any address.
std::uint16_t Le16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) |
                                      static_cast<std::uint8_t>(p[1]) << 8);
}
std::uint32_t Le32(const char* p) {
    return static_cast<std::uint32_t>(Le16(p)) | static_cast<std::uint32_t>(Le16(p + 2)) << 16;
}
void Put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void Put32(char* p, std::uint32_t v) {
    Put16(p, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}
// The bytes must not lie inside out itself, since growing the vector may move them.
void Append(std::vector<char>& out, const char* p, std::size_t n) {
    out.insert(out.end(), p, p + n);
}
void AppendTag(std::vector<char>& out, const char* tag) { Append(out, tag, 4); }
void Append32(std::vector<char>& out, std::uint32_t v) {
    char b[4];
    Put32(b, v);
    Append(out, b, 4);
}

struct ChunkHeader {
    // An offset in the source, not in memory; the chunk's body starts 8 bytes further on, and size
    // counts neither those 8 bytes nor the pad byte.
    std::uint64_t header = 0;  // where its id starts
    std::uint32_t size = 0;
    char id[4] = {};
    char listType[4] = {};  // for a LIST
};

// The chunks one after another in [begin, end) of the source; false when one claims more
// bytes than there are.
bool ReadChunks(const ByteSource& source, std::uint64_t begin, std::uint64_t end,
                std::vector<ChunkHeader>& out) {
    std::uint64_t at = begin;
    // The subtraction is unsigned, so at must never pass end: the caller gives begin no greater
    // than end, and the break at the bottom keeps it so. Fewer than 8 bytes left over cannot hold
    // a header and are ignored.
    while (end - at >= 8) {
        char head[12] = {};
        if (!source.ReadAt(at, std::span<char>(head, 8))) return false;
        ChunkHeader chunk;
        chunk.header = at;
        std::memcpy(chunk.id, head, 4);
        chunk.size = Le32(head + 4);
        if (chunk.size > end - at - 8) return false;
        if (std::memcmp(chunk.id, "LIST", 4) == 0) {
            if (chunk.size < 4 || !source.ReadAt(at + 8, std::span<char>(chunk.listType, 4))) {
                return false;
            }
        }
        out.push_back(chunk);
        // Chunks start at even distances, so one of size 5 takes 8 + 5 + 1 = 14 bytes. The pad
        // byte is not part of its size.
        at += 8 + chunk.size + (chunk.size & 1);
        if (at > end) break;  // the last pad byte may be missing
    }
    return true;
}

// The first list of the type wins. The pointer goes into the vector given, so it holds only while
// that vector lives unchanged; it is null when there is no such list.
const ChunkHeader* FindList(const std::vector<ChunkHeader>& chunks, const char* type) {
    for (const ChunkHeader& c : chunks) {
        if (std::memcmp(c.id, "LIST", 4) == 0 && std::memcmp(c.listType, type, 4) == 0) return &c;
    }
    return nullptr;
}

// One table of fixed-size records in the preset data, its last record the terminal one.
struct Table {
    const char* data = nullptr;
    std::size_t count = 0;
    std::size_t record = 0;

    // The index may be that of the terminal record too: a header's or bag's range ends where the
    // next record's begins, and for the last one in use that next record is the terminal one.
    const char* At(std::size_t i) const { return data + i * record; }
    // Records before the terminal one.
    std::size_t Used() const { return count - 1; }
};

struct PresetData {
    // These tables own nothing: they point into the bytes given to ReadTables, which must outlive
    // them and not be resized.
    Table phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

bool ReadTables(const std::vector<char>& pdta, PresetData& t) {
    struct Wanted {
        const char* id;
        std::size_t record;
        std::size_t minimum;
        Table* table;
    };
    // Every table ends in a terminal record; a preset is needed, instruments and samples are
    // not (a preset may have no zone that plays).
    const Wanted wanted[] = {
        {"phdr", 38, 2, &t.phdr}, {"pbag", 4, 1, &t.pbag},  {"pmod", 10, 1, &t.pmod},
        {"pgen", 4, 1, &t.pgen},  {"inst", 22, 1, &t.inst}, {"ibag", 4, 1, &t.ibag},
        {"imod", 10, 1, &t.imod}, {"igen", 4, 1, &t.igen},  {"shdr", 46, 1, &t.shdr},
    };
    // The bytes must number at least 4, or the unsigned subtraction below would wrap; ReadChunks
    // has already refused a shorter list.
    std::size_t at = 4;  // past the list type
    while (pdta.size() - at >= 8) {
        const char* head = pdta.data() + at;
        const std::uint32_t size = Le32(head + 4);
        if (size > pdta.size() - at - 8) return false;
        for (const Wanted& w : wanted) {
            // Unknown chunks are passed over, and of two with the same id the first is used.
            if (std::memcmp(head, w.id, 4) != 0 || w.table->data) continue;
            // A phdr of 76 bytes holds 2 records, one preset and the terminal one. One of 38 bytes
            // has no preset and one of 77 does not divide evenly, so both are refused. The minimum
            // of at least 1 is also what keeps Used() from going below zero.
            if (size % w.record != 0 || size / w.record < w.minimum) return false;
            *w.table = {head + 8, size / w.record, w.record};
        }
        at += 8 + size + (size & 1);
        if (at > pdta.size()) break;
    }
    for (const Wanted& w : wanted) {
        if (!w.table->data) return false;
    }
    return true;
}

// Zones of presets or of instruments: each header's bags, each bag's generators and modulators.
struct ZoneTables {
    // Presets and instruments have the same layout but for the fields described here, so
    // CollectLinks and WriteZones serve both levels. The tables are held by reference and must
    // outlive this.
    const Table& headers;
    std::size_t bagField;  // offset of the bag index in a header
    const Table& bags;
    const Table& mods;
    const Table& gens;
    std::uint16_t linkGenerator;  // the generator that names the next level
    std::size_t linkLimit;        // how many things it may name
};

// Checks the zones of header i and collects what their link generator names.
bool CollectLinks(const ZoneTables& z, std::size_t i, std::set<std::size_t>& linked) {
    const std::size_t b0 = Le16(z.headers.At(i) + z.bagField);
    const std::size_t b1 = Le16(z.headers.At(i + 1) + z.bagField);
    // The end may equal Used(), so reading bag b + 1 below reaches the terminal record at most.
    // With this header at bag 3 and the next at bag 5, bags 3 and 4 are its zones and bag 5 only
    // tells where the generators and modulators of bag 4 end.
    if (b0 > b1 || b1 > z.bags.Used()) return false;
    for (std::size_t b = b0; b < b1; ++b) {
        const std::size_t g0 = Le16(z.bags.At(b));
        const std::size_t g1 = Le16(z.bags.At(b + 1));
        const std::size_t m0 = Le16(z.bags.At(b) + 2);
        const std::size_t m1 = Le16(z.bags.At(b + 1) + 2);
        if (g0 > g1 || g1 > z.gens.Used() || m0 > m1 || m1 > z.mods.Used()) return false;
        for (std::size_t g = g0; g < g1; ++g) {
            // A zone need not have a link generator. Such a zone adds nothing to the set, yet
            // WriteZones still copies it with its header.
            if (Le16(z.gens.At(g)) != z.linkGenerator) continue;
            const std::size_t target = Le16(z.gens.At(g) + 2);
            if (target >= z.linkLimit) return false;
            // The set merges things named more than once and keeps them in ascending order, the
            // order in which Renumbering numbers them and they are written.
            linked.insert(target);
        }
    }
    return true;
}

// Writes the headers kept, their bags, modulators and generators, renumbered: the terminal
// records follow, pointing just past what was written.
void WriteZones(const ZoneTables& z, const std::vector<std::size_t>& kept,
                const std::vector<int>& newLink, std::vector<char>& headers,
                std::vector<char>& bags, std::vector<char>& mods, std::vector<char>& gens) {
    // These count what has been written so far, so the value put into a header or bag is the index
    // of its first entry. If the first header kept has 2 bags, it gets bag index 0 and the next
    // one gets 2.
    std::size_t bagCount = 0;
    std::size_t genCount = 0;
    std::size_t modCount = 0;
    const auto header = [&](const char* record) {
        // Kept as an offset because appending may move the vector's bytes.
        const std::size_t start = headers.size();
        Append(headers, record, z.headers.record);
        Put16(headers.data() + start + z.bagField, static_cast<std::uint16_t>(bagCount));
    };
    const auto bag = [&](const char* record) {
        const std::size_t start = bags.size();
        Append(bags, record, z.bags.record);
        Put16(bags.data() + start, static_cast<std::uint16_t>(genCount));
        Put16(bags.data() + start + 2, static_cast<std::uint16_t>(modCount));
    };
    for (const std::size_t i : kept) {
        header(z.headers.At(i));
        const std::size_t b0 = Le16(z.headers.At(i) + z.bagField);
        const std::size_t b1 = Le16(z.headers.At(i + 1) + z.bagField);
        for (std::size_t b = b0; b < b1; ++b) {
            bag(z.bags.At(b));
            const std::size_t g0 = Le16(z.bags.At(b));
            const std::size_t g1 = Le16(z.bags.At(b + 1));
            const std::size_t m0 = Le16(z.bags.At(b) + 2);
            const std::size_t m1 = Le16(z.bags.At(b + 1) + 2);
            for (std::size_t g = g0; g < g1; ++g) {
                const std::size_t start = gens.size();
                Append(gens, z.gens.At(g), z.gens.record);
                if (Le16(z.gens.At(g)) == z.linkGenerator) {
                    // Never -1, provided that CollectLinks has gone through these same headers and
                    // newLink was made from a set holding all it collected. Make keeps to that
                    // order.
                    const int target = newLink[Le16(z.gens.At(g) + 2)];
                    Put16(gens.data() + start + 2, static_cast<std::uint16_t>(target));
                }
            }
            // Modulators are copied in one run because nothing in them is renumbered here, whereas
            // each generator may carry a link to change.
            Append(mods, z.mods.At(m0), (m1 - m0) * z.mods.record);
            genCount += g1 - g0;
            modCount += m1 - m0;
            ++bagCount;
        }
    }
    // Written through the same helpers, the terminal header and bag receive the final counts,
    // which close the ranges of the last header and last bag written.
    header(z.headers.At(z.headers.Used()));
    bag(z.bags.At(z.bags.Used()));
    Append(mods, z.mods.At(z.mods.Used()), z.mods.record);
    Append(gens, z.gens.At(z.gens.Used()), z.gens.record);
}

// No pad byte is added: every table's record size is even, so the body's length is too. A body of
// odd length would need one.
void AppendChunk(std::vector<char>& out, const char* id, const std::vector<char>& body) {
    AppendTag(out, id);
    Append32(out, static_cast<std::uint32_t>(body.size()));
    Append(out, body.data(), body.size());
}

// Maps old indices to new ones, with -1 for what is dropped. Keeping 2, 5 and 7 out of 8 gives
// them 0, 1 and 2.
std::vector<int> Renumbering(const std::set<std::size_t>& kept, std::size_t count) {
    std::vector<int> index(count, -1);
    int next = 0;
    for (const std::size_t i : kept) index[i] = next++;
    return index;
}

}  // namespace

class SoundFontCutter {
public:
    static std::optional<SoundFontCut> Make(const ByteSource& source,
                                            std::span<const SoundFontPreset> wanted);
};

std::optional<SoundFontCut> SoundFontCut::Make(const ByteSource& source,
                                               std::span<const SoundFontPreset> presets) {
    return SoundFontCutter::Make(source, presets);
}

// Works downwards from the wanted presets to their instruments and then to the samples those use,
// writes the preset data anew for just these, and lays out the new file as a list of pieces.
// Anything malformed on the way, or a preset that is not there, gives no cut at all.
std::optional<SoundFontCut> SoundFontCutter::Make(const ByteSource& source,
                                                  std::span<const SoundFontPreset> wanted) {
    char riff[12] = {};
    if (wanted.empty() || source.Size() < 12 || !source.ReadAt(0, std::span<char>(riff, 12))) {
        return std::nullopt;
    }
    // Widened before the 8 is added, as a size near the 32-bit limit would wrap. The size leaves
    // out the first 8 bytes of the file, so a size of 4 ends at 12, the least that ReadChunks can
    // start from.
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(Le32(riff + 4));
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "sfbk", 4) != 0 ||
        riffEnd > source.Size() || riffEnd < 12) {
        return std::nullopt;
    }
    std::vector<ChunkHeader> top;
    if (!ReadChunks(source, 12, riffEnd, top)) return std::nullopt;
    const ChunkHeader* info = FindList(top, "INFO");
    const ChunkHeader* sdta = FindList(top, "sdta");
    const ChunkHeader* pdtaList = FindList(top, "pdta");
    if (!info || !sdta || !pdtaList || pdtaList->size > kMaxPresetData) return std::nullopt;

    // Must stay in place until the new tables are written, because every table in t points into
    // it.
    std::vector<char> pdta(pdtaList->size);
    if (!source.ReadAt(pdtaList->header + 8, pdta)) return std::nullopt;
    PresetData t;
    if (!ReadTables(pdta, t)) return std::nullopt;

    // The presets asked for, each of them there, every one of a number kept.
    std::set<std::size_t> presets;
    for (const SoundFontPreset& p : wanted) {
        bool found = false;
        for (std::size_t i = 0; i < t.phdr.Used(); ++i) {
            if (Le16(t.phdr.At(i) + 22) == p.bank && Le16(t.phdr.At(i) + 20) == p.program) {
                presets.insert(i);
                found = true;
            }
        }
        if (!found) return std::nullopt;
    }

    const ZoneTables presetZones{t.phdr,       24, t.pbag, t.pmod, t.pgen, kInstrumentGenerator,
                                 t.inst.Used()};
    const ZoneTables instrumentZones{t.inst,       20, t.ibag, t.imod, t.igen, kSampleIdGenerator,
                                     t.shdr.Used()};
    std::set<std::size_t> instruments;
    for (const std::size_t i : presets) {
        if (!CollectLinks(presetZones, i, instruments)) return std::nullopt;
    }
    std::set<std::size_t> samples;
    for (const std::size_t i : instruments) {
        if (!CollectLinks(instrumentZones, i, samples)) return std::nullopt;
    }
    // A stereo half keeps its partner, so its link still names a sample that is there.
    for (std::set<std::size_t> added = samples; !added.empty();) {
        // Each round follows only the samples added in the round before. If sample 4 is used and
        // names 5, then 5 is added; 5 names 4, which is already there, so the next round is empty
        // and the loop ends. Partners naming each other therefore cannot keep it going.
        std::set<std::size_t> next;
        for (const std::size_t s : added) {
            const char* record = t.shdr.At(s);
            const std::size_t link = Le16(record + 42);
            if ((Le16(record + 44) & kLinkedSampleTypes) && link < t.shdr.Used() &&
                samples.insert(link).second) {
                next.insert(link);
            }
        }
        added = std::move(next);
    }

    // Numbered only after the partners have joined, so that each of them has a new index as well.
    const std::vector<int> newInstrument = Renumbering(instruments, t.inst.Used());
    const std::vector<int> newSample = Renumbering(samples, t.shdr.Used());
    std::vector<char> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    WriteZones(presetZones, std::vector<std::size_t>(presets.begin(), presets.end()), newInstrument,
               phdr, pbag, pmod, pgen);
    WriteZones(instrumentZones, std::vector<std::size_t>(instruments.begin(), instruments.end()),
               newSample, inst, ibag, imod, igen);
    for (const std::size_t s : samples) {
        const std::size_t start = shdr.size();
        // The record's positions in the sample data are copied unchanged. They still hold because
        // the whole sample data list is carried over, not just the parts these samples use.
        Append(shdr, t.shdr.At(s), t.shdr.record);
        const char* record = t.shdr.At(s);
        const std::size_t link = Le16(record + 42);
        const bool linked = (Le16(record + 44) & kLinkedSampleTypes) && link < t.shdr.Used();
        // An old link number would now mean another sample or none. A linked partner was added to
        // the set above, so it has a new number; a record without a usable link gets 0.
        Put16(shdr.data() + start + 42, static_cast<std::uint16_t>(linked ? newSample[link] : 0));
    }
    Append(shdr, t.shdr.At(t.shdr.Used()), t.shdr.record);

    std::vector<char> presetList;
    AppendTag(presetList, "LIST");
    // A placeholder for the list's size, filled in once all nine tables are appended.
    Append32(presetList, 0);
    AppendTag(presetList, "pdta");
    AppendChunk(presetList, "phdr", phdr);
    AppendChunk(presetList, "pbag", pbag);
    AppendChunk(presetList, "pmod", pmod);
    AppendChunk(presetList, "pgen", pgen);
    AppendChunk(presetList, "inst", inst);
    AppendChunk(presetList, "ibag", ibag);
    AppendChunk(presetList, "imod", imod);
    AppendChunk(presetList, "igen", igen);
    AppendChunk(presetList, "shdr", shdr);
    Put32(presetList.data() + 4, static_cast<std::uint32_t>(presetList.size() - 8));

    // RIFF header, the information list and the sample data as they are, the new preset data.
    SoundFontCut cut;
    // Each piece starts where the one before ended, without gaps, and Read relies on that. The
    // size is noted before the bytes are moved away.
    const auto made = [&](std::vector<char> bytes) {
        SoundFontCut::Piece piece;
        piece.at = cut.size_;
        piece.size = bytes.size();
        piece.made = std::move(bytes);
        piece.fromSource = false;
        cut.size_ += piece.size;
        cut.pieces_.push_back(std::move(piece));
    };
    const auto copied = [&](const ChunkHeader& chunk) {
        SoundFontCut::Piece piece;
        piece.at = cut.size_;
        // The chunk's 8 header bytes are included, since they are copied unchanged too. Only the
        // place in the source is kept, not the bytes, so Read has to be given a source with the
        // same content.
        piece.size = 8 + static_cast<std::uint64_t>(chunk.size);
        piece.sourceOffset = chunk.header;
        piece.fromSource = true;
        cut.size_ += piece.size;
        cut.pieces_.push_back(std::move(piece));
        // The pad byte is made here because the source may end without it.
        if (chunk.size & 1) made(std::vector<char>(1, 0));
    };
    // Room for the RIFF header, which needs the total size and is filled in below. Its length is
    // already final, so the pieces after it do not move.
    made(std::vector<char>(12));
    copied(*info);
    copied(*sdta);
    made(std::move(presetList));
    // The RIFF size field has 32 bits, so a longer file could not be described.
    if (cut.size_ - 8 > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    std::vector<char>& head = cut.pieces_.front().made;
    std::memcpy(head.data(), "RIFF", 4);
    Put32(head.data() + 4, static_cast<std::uint32_t>(cut.size_ - 8));
    std::memcpy(head.data() + 8, "sfbk", 4);

    cut.presets_ = static_cast<int>(presets.size());
    cut.instruments_ = static_cast<int>(instruments.size());
    // Includes partners that were added only for their link.
    cut.samples_ = static_cast<int>(samples.size());
    return cut;
}

// Serves any range of the new file as if it lay in one stretch. For 20 bytes from offset 10, the
// first 2 come from the 12-byte header piece and the rest from the information list onwards. On
// failure out may be partly filled.
bool SoundFontCut::Read(const ByteSource& source, std::uint64_t offset, std::span<char> out) const {
    if (offset > size_ || out.size() > size_ - offset) return false;
    std::size_t done = 0;
    for (const Piece& piece : pieces_) {
        if (done == out.size()) break;
        const std::uint64_t at = offset + done;
        // Skips pieces that end before the wanted byte. As the pieces follow on from each other,
        // the byte is never before the start of one that is not skipped, so the subtraction below
        // does not wrap.
        if (at >= piece.at + piece.size) continue;
        const std::uint64_t inside = at - piece.at;
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(piece.size - inside, out.size() - done));
        if (piece.fromSource) {
            if (!source.ReadAt(piece.sourceOffset + inside, out.subspan(done, n))) return false;
        } else {
            std::memcpy(out.data() + done, piece.made.data() + inside, n);
        }
        done += n;
    }
    return done == out.size();
}

}  // namespace orbillo
