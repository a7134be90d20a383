// The winners file's tests on disk: a valid list, a folder of each test's own, and the entries
// a case plants under the name.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/files/plain_files.h"
#include "core/winners/winners_file.h"

namespace orbillo::test {

namespace fs = std::filesystem;

inline std::string ValidFile() {
    WinnersList list;
    list.WinnerNames[0] = "Ann";
    list.WinnerScores[0] = 1250;
    return EncodeWinners(list, 100);
}

class WinnersFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orbillo-winners-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "Winn").string();
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
    std::string path;
};

// What stands under the name "Winn" in a row's own folder, made by the row.
struct HostileEntry {
    const char* name;
    std::function<void(const fs::path& winn, const fs::path& elsewhere)> make;
};

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The pauses of a patient read, counted in place of waited; a case may end what keeps the file
// from being read at the first of them.
struct CountedPauses {
    static inline int count = 0;
    static inline std::chrono::milliseconds waited{0};
    static inline std::function<void()> atFirst;

    static void Start(std::function<void()> endTheLack = {}) {
        count = 0;
        waited = std::chrono::milliseconds{0};
        atFirst = std::move(endTheLack);
    }
    static void Pause(std::chrono::milliseconds wait) {
        if (count++ == 0 && atFirst) atFirst();
        waited += wait;
    }
};

}  // namespace orbillo::test
