// Decoding the tune's recording with libvorbisfile, reading from memory.
#include "app/sound/module/vorbis_tune.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orbillo {

// Decodes an in-memory Ogg Vorbis recording into 16-bit stereo. Load hands libvorbisfile a cursor
// over the caller's bytes, and each Render pulls samples through Read, Seek and Tell, which share
// that cursor. The bytes are not copied, so they must outlive this object.
VorbisTune::~VorbisTune() {
    if (open_) ov_clear(&file_);
}

bool VorbisTune::Load(const void* data, std::size_t size, int rate) {
    if (open_ || !data || size == 0) return false;
    cursor_ = {static_cast<const unsigned char*>(data), size, 0};
    // The null entry is the close callback: ov_clear then leaves the caller's memory alone.
    const ov_callbacks callbacks = {Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks) != 0) return false;
    // Set before the format check, so the destructor clears the decoder even when the format is
    // refused.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    return info && info->channels == 2 && info->rate == rate;
}

int VorbisTune::Render(std::int16_t* stereo, int frames) {
    if (!open_) return 0;
    auto* out = reinterpret_cast<char*>(stereo);
    // Counted in bytes, four to a frame: 1024 frames make 4096.
    const int wanted = frames * 2 * static_cast<int>(sizeof(std::int16_t));
    int written = 0;
    while (written < wanted) {
        int section = 0;
        // Little-endian, 16-bit, signed: the device's samples on every machine the game runs on.
        const long got = ov_read(&file_, out + written, wanted - written, 0, 2, 1, &section);
        // The end, or a damaged page that cannot be read past: the tune is over either way.
        if (got <= 0) break;
        // One ov_read may give less than asked, hence the loop.
        written += static_cast<int>(got);
    }
    return written / (2 * static_cast<int>(sizeof(std::int16_t)));
}

std::size_t VorbisTune::Read(void* into, std::size_t size, std::size_t count, void* cursor) {
    auto& c = *static_cast<Cursor*>(cursor);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left and size 4, two items are copied and 2 bytes stay.
    const std::size_t items = std::min(count, (c.size - c.at) / size);
    std::memcpy(into, c.data + c.at, items * size);
    c.at += items * size;
    return items;
}

int VorbisTune::Seek(void* cursor, ogg_int64_t offset, int whence) {
    auto& c = *static_cast<Cursor*>(cursor);
    const auto size = static_cast<ogg_int64_t>(c.size);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(c.at);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t to = base + offset;
    // Landing exactly on the end is allowed; a refused seek leaves the cursor where it was.
    if (to < 0 || to > size) return -1;
    c.at = static_cast<std::size_t>(to);
    return 0;
}

long VorbisTune::Tell(void* cursor) { return static_cast<long>(static_cast<Cursor*>(cursor)->at); }

}  // namespace orbillo
