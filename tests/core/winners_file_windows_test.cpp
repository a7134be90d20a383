// The winners file on Windows: what Windows plants under a name (device names, a folder, a link
// or a junction where the system makes one) and a list that another program holds.
// Left out, as Windows has no such thing: the creation mask (a new file takes what its folder
// hands down), named pipes in a folder, and a limit on a process's handles that a test could
// lower.
#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/files/plain_files.h"
#include "core/winners/winners_file.h"
#include "winners_file_on_disk.h"

namespace orbillo::test {
namespace {

WinnersList Newer() {
    WinnersList list;
    list.WinnerNames[0] = "Zoe";
    list.WinnerScores[0] = 10;
    return list;
}

bool IsReparsePoint(const fs::path& p) {
    const DWORD attributes = GetFileAttributesW(p.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A symbolic link as a player makes one (in developer mode), or false where none was made.
// Wine 8 answers CreateSymbolicLinkW with success and makes nothing, so the link is looked for.
bool MakeSymbolicLink(const fs::path& link, const fs::path& target) {
    CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    return IsReparsePoint(link);
}

// A junction, which any player may make, to the folder target; false where the system makes
// none (Wine 8 does not support FSCTL_SET_REPARSE_POINT).
bool MakeJunction(const fs::path& junction, const fs::path& target) {
    if (!CreateDirectoryW(junction.c_str(), nullptr)) return false;
    const std::wstring print = fs::absolute(target).wstring();
    const std::wstring substitute = L"\\??\\" + print;
    // The mount point's reparse data: tag, length, a reserved word, then the offset and length
    // in bytes of the substitute and the print name, and both names, each ending with a NUL.
    const std::size_t substituteBytes = (substitute.size() + 1) * sizeof(wchar_t);
    const std::size_t printBytes = (print.size() + 1) * sizeof(wchar_t);
    std::vector<BYTE> data(16 + substituteBytes + printBytes);
    const auto put = [&data](std::size_t at, auto value) {
        std::memcpy(data.data() + at, &value, sizeof value);
    };
    put(0, DWORD{IO_REPARSE_TAG_MOUNT_POINT});
    put(4, static_cast<WORD>(data.size() - 8));
    put(8, WORD{0});
    put(10, static_cast<WORD>(substituteBytes - sizeof(wchar_t)));
    put(12, static_cast<WORD>(substituteBytes));
    put(14, static_cast<WORD>(printBytes - sizeof(wchar_t)));
    std::memcpy(data.data() + 16, substitute.c_str(), substituteBytes);
    std::memcpy(data.data() + 16 + substituteBytes, print.c_str(), printBytes);
    const HANDLE folder =
        CreateFileW(junction.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made =
        folder != INVALID_HANDLE_VALUE &&
        DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(),
                        static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    if (!made) RemoveDirectoryW(junction.c_str());
    return made;
}

TEST_F(WinnersFileOnDisk, OnlyARegularFileIsReadAndABoundedAmount) {
    fs::create_directories(dir / "folder");
    WriteBytes(dir / "large", ValidFile() + std::string(2 << 20, ' '));
    // The devices are never made: they stand in every folder, with any extension.
    const struct {
        const char* name;
        fs::path path;
        std::errc why;
    } cases[] = {
        {"a folder", dir / "folder", std::errc::is_a_directory},
        {"a list followed by two megabytes of blanks", dir / "large", std::errc::file_too_large},
        {"the null device", dir / "NUL", std::errc::invalid_argument},
        {"the null device with an extension", dir / "nul.txt", std::errc::invalid_argument},
        {"the console, which waits for a key", dir / "CON", std::errc::invalid_argument},
        {"the device namespace", "\\\\.\\NUL", std::errc::invalid_argument},
    };
    for (const auto& c : cases) {
        const FileRead read = ReadRegularFile(c.path.string(), kLargestWinnersFile);
        EXPECT_EQ(read.error, c.why) << c.name << ": " << read.error.message();
        EXPECT_FALSE(LoadWinnersFile(c.path.string())) << c.name;
    }
    // Nor is a device written to, and its name is no temporary's either.
    EXPECT_EQ(SaveWinnersFile((dir / "NUL").string(), Newer(), 77).error,
              std::errc::invalid_argument);
    EXPECT_EQ(ReplaceFile((dir / "con.wav").string(), "RIFF", Durability::ForThisRun),
              std::errc::invalid_argument);
    // The largest file the bound lets through still reads.
    WriteBytes(path, ValidFile() + std::string(kLargestWinnersFile - ValidFile().size(), ' '));
    EXPECT_TRUE(LoadWinnersFile(path));
}

// A scanner, a backup or an editor may hold the list open without sharing it. It may be a good
// list, so it is neither kept aside nor replaced: the save fails, as for want of descriptors;
// so too where start-up could not read it either.
TEST_F(WinnersFileOnDisk, AListAnotherProgramHoldsStaysAndTheSaveFails) {
    WriteBytes(path, ValidFile());
    const std::pair<const char*, FoundAtStart> cases[] = {
        {"read at start-up", FoundAtStart::ListOrNothing},
        {"held at start-up as well", FoundAtStart::Unread},
    };
    for (const auto& [name, found] : cases) {
        struct Held {
            HANDLE handle;
            ~Held() {
                if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
            }
        } held{CreateFileW(fs::path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)};
        ASSERT_NE(held.handle, INVALID_HANDLE_VALUE) << name;
        EXPECT_FALSE(LoadWinnersFile(path)) << name;
        const WinnersSave save = SaveWinnersFile(path, Newer(), 77, found);
        CloseHandle(std::exchange(held.handle, INVALID_HANDLE_VALUE));

        EXPECT_FALSE(save) << name;
        EXPECT_TRUE(LackedResources(save.error)) << name << ": " << save.error.message();
        EXPECT_EQ(save.keptAs, "") << name;
        EXPECT_EQ(Read(path), ValidFile()) << name;
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename(), "Winn")
                << name << ": left beside the list: " << entry.path();
        }
    }
}

// A scanner, a backup or a cloud client that holds the list at start-up lets go a moment later:
// the read is tried again after growing pauses and reads the list once it is free. A hold that
// lasts ends the tries once they have waited their while.
TEST_F(WinnersFileOnDisk, AListAnotherProgramHoldsIsTriedAgainForAMoment) {
    WriteBytes(path, ValidFile());
    static HANDLE held = INVALID_HANDLE_VALUE;
    const auto letGo = [] {
        if (held != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
    };
    for (const bool lasts : {false, true}) {
        held = CreateFileW(fs::path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        CountedPauses::Start(lasts ? std::function<void()>() : std::function<void()>(letGo));
        const FileRead read =
            ReadRegularFilePatiently(path, kLargestWinnersFile, CountedPauses::Pause);
        letGo();
        if (lasts) {
            EXPECT_TRUE(LackedResources(read.error)) << read.error.message();
            EXPECT_EQ(CountedPauses::waited, kReadPatience);
            EXPECT_GT(CountedPauses::count, 3) << "the first pauses are short";
        } else {
            EXPECT_FALSE(read.error) << read.error.message();
            EXPECT_EQ(read.bytes, ValidFile());
            EXPECT_EQ(CountedPauses::count, 1);
        }
    }
}

TEST_F(WinnersFileOnDisk, WhatCouldNotBeReadIsKeptBesideTheNewList) {
    const std::string valid = ValidFile();
    const std::pair<const char*, std::string> cases[] = {
        {"one bad field", "x" + valid.substr(3)},
        {"a byte-order mark in front, as Notepad saves", "\xEF\xBB\xBF" + valid},
        {"a list followed by two megabytes of blanks", valid + std::string(2 << 20, ' ')},
    };
    for (const auto& [name, bytes] : cases) {
        const fs::path folder = dir / name;
        const fs::path winn = folder / "Winn";
        fs::create_directories(folder);
        // A copy kept at an earlier save is never written over.
        WriteBytes(folder / "Winn.unreadable-1", "kept before");
        WriteBytes(winn, bytes);
        ASSERT_FALSE(LoadWinnersFile(winn.string())) << name;
        const WinnersSave save = SaveWinnersFile(winn.string(), Newer(), 77);
        ASSERT_TRUE(save) << name << ": " << save.error.message();
        EXPECT_EQ(save.keptAs, (folder / "Winn.unreadable-2").string()) << name;
        EXPECT_EQ(Read(save.keptAs), bytes) << name;
        EXPECT_EQ(Read((folder / "Winn.unreadable-1").string()), "kept before") << name;
        const auto saved = LoadWinnersFile(winn.string());
        ASSERT_TRUE(saved) << name;
        EXPECT_EQ(saved->WinnerNames[0], "Zoe") << name;
    }
    // A list that reads is simply replaced, and a folder under the name is no file to replace.
    WriteBytes(path, valid);
    ASSERT_TRUE(SaveWinnersFile(path, Newer(), 77));
    fs::create_directories(dir / "folder" / "Winn");
    // Told as a folder, not as the denied access Windows answers with.
    EXPECT_EQ(SaveWinnersFile((dir / "folder" / "Winn").string(), Newer(), 77).error,
              std::errc::is_a_directory);
    for (const fs::path& left : {dir / "Winn.unreadable-1", dir / "folder" / "Winn.unreadable-1"}) {
        EXPECT_FALSE(fs::exists(left)) << left;
    }
}

// A link planted under the name is never read through, is kept aside as itself, and gives way
// to the new list; what it points to stays as it was.
TEST_F(WinnersFileOnDisk, ALinkUnderTheNameIsKeptAsideAndNeverFollowed) {
    const struct {
        const char* name;
        bool (*make)(const fs::path& winn, const fs::path& elsewhere);
    } cases[] = {
        {"a symbolic link to a list elsewhere",
         [](const fs::path& winn, const fs::path& elsewhere) {
             return MakeSymbolicLink(winn, elsewhere / "Winn");
         }},
        {"a dangling symbolic link",
         [](const fs::path& winn, const fs::path& elsewhere) {
             return MakeSymbolicLink(winn, elsewhere / "nothing");
         }},
        {"a junction to a folder elsewhere",
         [](const fs::path& winn, const fs::path& elsewhere) {
             return MakeJunction(winn, elsewhere);
         }},
    };
    std::string notMade;
    int made = 0;
    for (const auto& c : cases) {
        const fs::path folder = dir / c.name;
        const fs::path winn = folder / "Winn";
        fs::create_directories(folder / "elsewhere");
        WriteBytes(folder / "elsewhere" / "Winn", ValidFile());
        if (!c.make(winn, folder / "elsewhere")) {
            notMade += std::string(notMade.empty() ? "" : ", ") + c.name;
            continue;
        }
        ++made;
        EXPECT_EQ(ReadRegularFile(winn.string(), kLargestWinnersFile).error,
                  std::errc::too_many_symbolic_link_levels)
            << c.name;
        EXPECT_TRUE(EntryExists(winn.string())) << c.name;
        EXPECT_FALSE(IsFolder(winn.string())) << c.name;
        // A link named as a temporary is somebody else's.
        const fs::path linkedTemporary = folder / "Winn.abc123.tmp";
        if (MakeSymbolicLink(linkedTemporary, folder / "elsewhere" / "Winn")) {
            EXPECT_EQ(RemoveStaleTemporaries(folder.string(), {"Winn"}), 0) << c.name;
            EXPECT_TRUE(IsReparsePoint(linkedTemporary)) << c.name;
        }
        const WinnersSave save = SaveWinnersFile(winn.string(), Newer(), 77);
        ASSERT_TRUE(save) << c.name << ": " << save.error.message();
        EXPECT_TRUE(IsReparsePoint(save.keptAs)) << c.name << ": kept as " << save.keptAs;
        EXPECT_EQ(Read((folder / "elsewhere" / "Winn").string()), ValidFile()) << c.name;
        EXPECT_FALSE(IsReparsePoint(winn)) << c.name;
        const auto saved = LoadWinnersFile(winn.string());
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(saved->WinnerNames[0], "Zoe") << c.name;
    }
    if (made == 0) GTEST_SKIP() << "this system makes no link of these: " << notMade;
    if (!notMade.empty()) std::cout << "[   NOTE   ] not made on this system: " << notMade << '\n';
}

}  // namespace
}  // namespace orbillo::test
