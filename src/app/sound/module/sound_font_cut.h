// A SoundFont 2 file cut down to a few presets: the same file to a synthesiser that asks only
// for those, without the parsing and the memory of the hundreds it would never play. The cut is
// a plan, not a copy: its header and preset data are made here, and everything else (the
// information list and all the sample data) is read from the original file when it is asked
// for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/sound/module/tune_presets.h"

namespace orbillo {

// Bytes to read at an offset: the original soundfont, a file from outside.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills out from offset on; false when not every byte could be read.
    virtual bool ReadAt(std::uint64_t offset, std::span<char> out) const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<char> out) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// A file opened for reading; reads that fail or run short are failures.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<char> out) const override;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

class SoundFontCut {
public:
    // The plan of a font holding only these presets of the source, with the instruments and
    // sample headers they use, renumbered; every preset of the source that has one of these
    // numbers is kept. Nothing when the source is not a soundfont whose every length, count
    // and index checks out, or lacks one of the presets: the caller then loads it whole.
    static std::optional<SoundFontCut> Make(const ByteSource& source,
                                            std::span<const SoundFontPreset> presets);

    std::uint64_t Size() const { return size_; }
    // Fills out with the cut font's bytes from offset on; false past its end or when the
    // source cannot be read there.
    bool Read(const ByteSource& source, std::uint64_t offset, std::span<char> out) const;

    // How much of the font the cut keeps, for those who want to know what it saved.
    int Presets() const { return presets_; }
    int Instruments() const { return instruments_; }
    int Samples() const { return samples_; }

private:
    // A stretch of the cut font: bytes made here, or a stretch of the source.
    struct Piece {
        std::uint64_t at = 0;
        std::uint64_t size = 0;
        bool fromSource = false;
        std::vector<char> made;
        std::uint64_t sourceOffset = 0;
    };

    std::vector<Piece> pieces_;
    std::uint64_t size_ = 0;
    int presets_ = 0;
    int instruments_ = 0;
    int samples_ = 0;

    friend class SoundFontCutter;
};

}  // namespace orbillo
