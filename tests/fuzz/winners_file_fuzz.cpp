// Any bytes as a winners file: never a crash; a list that is read has ten entries whose names
// the character set holds, and it saves back to the same list under every offset a save may
// draw: the game never writes a file that it cannot read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/winners/cp1251.h"
#include "core/winners/winners_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orbillo;
    const auto list = DecodeWinners(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list) return 0;
    for (int i = 0; i < kWinnerRows; ++i) {
        if (list->WinnerScores[i] < 0) std::abort();
        const auto name = DecodeUtf8(list->WinnerNames[i]);
        if (name.size() > kNamePlaces) std::abort();
        for (const char32_t c : name) {
            if (c == 0 || FromCp1251(ToCp1251(c)) != c) std::abort();
        }
    }
    for (const std::int32_t k : {1, 2, 500, 1000, 1001}) {
        const auto back = DecodeWinners(EncodeWinners(*list, k));
        if (!back || back->WinnerNames != list->WinnerNames ||
            back->WinnerScores != list->WinnerScores) {
            std::abort();
        }
    }
    return 0;
}
