// Writes Orbillo's sound effects and start-up tune into the folder given on the command line.
// Everything is synthesised here, deterministically, so the assets can be rebuilt and diffed.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ms_adpcm.h"
#include "sounds.h"
#include "wave_file.h"

namespace {

using orbillo::sound_gen::Bytes;

// Replaces an existing file. A failed open is not tested on its own: it leaves the stream in a
// failed state, which the single check after closing also sees.
bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, and a failure there sets the stream state too, so the
    // check has to come after it.
    out.close();
    if (!out) {
        std::fprintf(stderr, "orbillo-sound-gen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-14s %6zu bytes\n", path.filename().string().c_str(), bytes.size());
    return true;
}

// How far the ADPCM round trip strays from the source, so a bad encoder change shows up.
double SignalToNoiseDb(const std::vector<std::int16_t>& source,
                       const std::vector<std::int16_t>& decoded) {
    double signal = 0.0;
    double noise = 0.0;
    // Compares just the overlapping part if the lengths differ.
    for (std::size_t i = 0; i < source.size() && i < decoded.size(); ++i) {
        signal += static_cast<double>(source[i]) * source[i];
        const double diff = static_cast<double>(source[i]) - decoded[i];
        noise += diff * diff;
    }
    // Zero noise means an exact match and would divide by zero. Otherwise this is a power ratio:
    // noise energy at a thousandth of the signal's gives 30 dB.
    return noise == 0.0 ? INFINITY : 10.0 * std::log10(signal / noise);
}

}  // namespace

int main(int argc, char** argv) {
    namespace sg = orbillo::sound_gen;
    // A usage error exits with 2, while a folder or file failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argc > 0 ? argv[0] : "orbillo-sound-gen");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "orbillo-sound-gen: cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    // Kept in a variable because it serves twice: as the encoder's input and as the reference for
    // the round-trip figure below.
    const std::vector<std::int16_t> congratulation = sg::ToSigned16(sg::MakeCongratulation());
    // A 256-byte block holds (256 - 7) * 2 + 2 = 500 samples.
    const sg::MsAdpcmStream packed = sg::EncodeMsAdpcm(congratulation, 256);

    bool ok = true;
    // The &= operator does not short-circuit, so a failed write still lets the later files be
    // attempted, and ok stays false from then on.
    ok &= WriteFile(folder / "JUMP.wav",
                    sg::MakePcm8Wave(sg::ToUnsigned8(sg::MakeJump()), sg::kJumpShape.rate));
    ok &= WriteFile(folder / "NONO.wav",
                    sg::MakePcm8Wave(sg::ToUnsigned8(sg::MakeNono()), sg::kNonoShape.rate));
    ok &= WriteFile(folder / "DISAPPEAR.wav", sg::MakePcm8Wave(sg::ToUnsigned8(sg::MakeDisappear()),
                                                               sg::kDisappearShape.rate));
    ok &=
        WriteFile(folder / "CONGR.wav", sg::MakeMsAdpcmWave(packed, sg::kCongratulationShape.rate));
    ok &= WriteFile(folder / "ZUVIZ.mid", sg::MakeStartupTune());

    // This figure is informational and has no effect on the exit code.
    std::printf("CONGR.wav ADPCM round trip: %.1f dB SNR\n",
                SignalToNoiseDb(congratulation, sg::DecodeMsAdpcm(packed)));
    return ok ? 0 : 1;
}
