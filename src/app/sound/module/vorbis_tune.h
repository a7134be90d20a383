// The start-up tune, decoded from its Ogg Vorbis recording as it plays, from memory the program
// keeps for the whole run.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace orbillo {

class VorbisTune final {
public:
    VorbisTune() = default;
    ~VorbisTune();
    VorbisTune(const VorbisTune&) = delete;
    VorbisTune& operator=(const VorbisTune&) = delete;

    // Reads the recording's headers; false when it is not a recording of the device's format
    // (stereo at the given rate), or cannot be read.
    bool Load(const void* data, std::size_t size, int rate);
    // Writes the next frames of 16-bit stereo and returns how many there were; fewer than asked
    // once the recording has ended.
    int Render(std::int16_t* stereo, int frames);

private:
    // Where the decoder reads in the recording.
    struct Cursor {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        std::size_t at = 0;
    };

    static std::size_t Read(void* into, std::size_t size, std::size_t count, void* cursor);
    static int Seek(void* cursor, ogg_int64_t offset, int whence);
    static long Tell(void* cursor);

    Cursor cursor_;
    OggVorbis_File file_{};
    bool open_ = false;
};

}  // namespace orbillo
