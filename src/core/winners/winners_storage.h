// Where the winners list is read from and written to: the file for the window program, the
// same file with each save written down for the headless driver.
#pragma once

#include <string>

#include "core/winners/winners_file.h"

namespace orbillo {

class WinnersStorage {
public:
    virtual ~WinnersStorage() = default;
    virtual WinnersRead Load(const std::string& path) = 0;
    virtual WinnersSave Save(const std::string& path, const WinnersList& list, std::int32_t offset,
                             FoundAtStart found) = 0;
};

class FileWinnersStorage final : public WinnersStorage {
public:
    WinnersRead Load(const std::string& path) override { return ReadWinnersFile(path); }
    WinnersSave Save(const std::string& path, const WinnersList& list, std::int32_t offset,
                     FoundAtStart found) override {
        return SaveWinnersFile(path, list, offset, found);
    }
};

}  // namespace orbillo
