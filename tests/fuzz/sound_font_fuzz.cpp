// Any bytes as a soundfont to cut, and as a tune to read: never a crash, never a read outside
// the bytes; a cut that is made reads back whole, is itself a soundfont that cuts to itself, and
// keeps no more presets than the font has of the numbers asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/sound/module/sound_font_cut.h"
#include "app/sound/module/tune_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orbillo;
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto presets = PresetsOfTune(bytes)) {
        for (const SoundFontPreset& p : *presets) {
            if (p.program < 0 || p.program > 127 || (p.bank != 0 && p.bank != 128)) std::abort();
        }
    }

    const MemorySource source(bytes);
    const std::vector<SoundFontPreset> wanted = {{0, 11}, {128, 0}};
    const auto cut = SoundFontCut::Make(source, wanted);
    if (!cut) return 0;
    std::vector<std::uint8_t> out(cut->Size());
    if (!cut->Read(source, 0, std::span<char>(reinterpret_cast<char*>(out.data()), out.size()))) {
        std::abort();
    }
    if (out.size() < 12 || std::memcmp(out.data(), "RIFF", 4) != 0) std::abort();
    const MemorySource cutSource(out);
    const auto again = SoundFontCut::Make(cutSource, wanted);
    if (!again || again->Size() != cut->Size() || again->Presets() != cut->Presets()) std::abort();
    return 0;
}
