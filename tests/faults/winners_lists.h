// Two full winners lists that differ in every row, shared by the saving helper and the test
// that kills it.
#pragma once

#include <string>

#include "core/winners/winners_file.h"

namespace orbillo::test {

// Every row filled, names of all 22 places, so the file is as long as a list can make it.
inline WinnersList FullList(char letter, std::int32_t topScore) {
    WinnersList list;
    for (int i = 0; i < kWinnerRows; ++i) {
        list.WinnerNames[i] = std::string(kNamePlaces, static_cast<char>(letter + i));
        list.WinnerScores[i] = topScore - 100 * i;
    }
    return list;
}

inline WinnersList ListA() { return FullList('A', 99999); }
inline WinnersList ListB() { return FullList('a', 55555); }

inline bool Same(const WinnersList& x, const WinnersList& y) {
    return x.WinnerNames == y.WinnerNames && x.WinnerScores == y.WinnerScores;
}

}  // namespace orbillo::test
