// Where the winners list is read from and written to: the file for the window program, the
// same file with each save written down for the headless driver.
#pragma once

#include <optional>
#include <string>

#include "core/winners/winners_file.h"

namespace orbillo {

class WinnersStorage {
public:
    virtual ~WinnersStorage() = default;
    virtual std::optional<WinnersList> Load(const std::string& path) = 0;
    virtual WinnersSave Save(const std::string& path, const WinnersList& list,
                             std::int32_t offset) = 0;
};

class FileWinnersStorage final : public WinnersStorage {
public:
    std::optional<WinnersList> Load(const std::string& path) override {
        return LoadWinnersFile(path);
    }
    WinnersSave Save(const std::string& path, const WinnersList& list,
                     std::int32_t offset) override {
        return SaveWinnersFile(path, list, offset);
    }
};

}  // namespace orbillo
