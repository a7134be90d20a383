// The winners file on POSIX: the mode of a new file, a folder the player cannot write, and what
// only POSIX plants under a name (named pipes, devices, links, permissions, few descriptors).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/files/plain_files.h"
#include "core/winners/winners_file.h"
#include "winners_file_on_disk.h"
#include "without_permission_override.h"

namespace orbillo::test {
namespace {

TEST_F(WinnersFileOnDisk, TheSavedFileHasTheModeTheCreationMaskAllows) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        const mode_t before = umask(mask);
        const bool saved = static_cast<bool>(SaveWinnersFile(path, {}, 5));
        const mode_t after = umask(before);
        ASSERT_TRUE(saved) << std::oct << mask;
        EXPECT_EQ(after, mask) << "the save left the mask as it was";
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST_F(WinnersFileOnDisk, AFailedSaveKeepsTheOldFileAndSaysSo) {
    if (geteuid() == 0) {
        // Root writes anywhere; a missing folder fails for everyone.
        EXPECT_FALSE(SaveWinnersFile((dir / "missing" / "Winn").string(), {}, 5));
        return;
    }
    const std::string old = ValidFile();
    { std::ofstream(path, std::ios::binary) << old; }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SaveWinnersFile(path, {}, 5));
    EXPECT_EQ(Read(path), old);
}

// Loads in a child process that an alarm ends after a while, with a pipe that nobody writes to
// as its standard input: a load that waits for ever shows as a child killed, not as a test run
// that never ends. Nothing when the child was killed; else whether a list was read.
std::optional<bool> LoadInChild(const std::string& path) {
    int input[2];
    if (pipe(input) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        alarm(30);
        _exit(LoadWinnersFile(path) ? 1 : 0);
    }
    close(input[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(input[1]);
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST_F(WinnersFileOnDisk, OnlyARegularFileIsReadNeverWaitingAndABoundedAmount) {
    const HostileEntry cases[] = {
        {"a named pipe", [](const fs::path& winn, const fs::path&) { mkfifo(winn.c_str(), 0644); }},
        {"a link to a named pipe",
         [](const fs::path& winn, const fs::path& elsewhere) {
             mkfifo((elsewhere / "pipe").c_str(), 0644);
             fs::create_symlink(elsewhere / "pipe", winn);
         }},
        {"a link to standard input",
         [](const fs::path& winn, const fs::path&) { fs::create_symlink("/dev/stdin", winn); }},
        {"a link to an endless device",
         [](const fs::path& winn, const fs::path&) { fs::create_symlink("/dev/zero", winn); }},
        {"a list followed by two megabytes of blanks",
         [](const fs::path& winn, const fs::path&) {
             WriteBytes(winn, ValidFile() + std::string(2 << 20, ' '));
         }},
        {"a link to a list elsewhere",
         [](const fs::path& winn, const fs::path& elsewhere) {
             WriteBytes(elsewhere / "Winn", ValidFile());
             fs::create_symlink(elsewhere / "Winn", winn);
         }},
    };
    for (const HostileEntry& entry : cases) {
        const fs::path folder = dir / entry.name;
        fs::create_directories(folder / "elsewhere");
        entry.make(folder / "Winn", folder / "elsewhere");
        const std::optional<bool> read = LoadInChild((folder / "Winn").string());
        ASSERT_TRUE(read.has_value()) << entry.name << ": the load never came back";
        EXPECT_FALSE(*read) << entry.name << ": a list was read";
    }
    // The largest file the bound lets through still reads.
    WriteBytes(path, ValidFile() + std::string(kLargestWinnersFile - ValidFile().size(), ' '));
    EXPECT_TRUE(LoadWinnersFile(path));
}

TEST_F(WinnersFileOnDisk, WhatCouldNotBeReadIsKeptBesideTheNewList) {
    const std::string valid = ValidFile();
    const HostileEntry cases[] = {
        {"one bad field",
         [&](const fs::path& winn, const fs::path&) { WriteBytes(winn, "x" + valid.substr(3)); }},
        {"a byte-order mark in front",
         [&](const fs::path& winn, const fs::path&) { WriteBytes(winn, "\xEF\xBB\xBF" + valid); }},
        {"no read permission",
         [&](const fs::path& winn, const fs::path&) {
             WriteBytes(winn, valid);
             fs::permissions(winn, fs::perms::none);
         }},
        {"a link to a list elsewhere",
         [&](const fs::path& winn, const fs::path& elsewhere) {
             WriteBytes(elsewhere / "Winn", valid);
             fs::create_symlink(elsewhere / "Winn", winn);
         }},
        {"a named pipe", [](const fs::path& winn, const fs::path&) { mkfifo(winn.c_str(), 0644); }},
    };
    WinnersList newer;
    newer.WinnerNames[0] = "Zoe";
    newer.WinnerScores[0] = 10;
    for (const HostileEntry& entry : cases) {
        const fs::path folder = dir / entry.name;
        const fs::path winn = folder / "Winn";
        fs::create_directories(folder / "elsewhere");
        // A copy kept at an earlier save is never written over.
        WriteBytes(folder / "Winn.unreadable-1", "kept before");
        entry.make(winn, folder / "elsewhere");
        const fs::file_status before = fs::symlink_status(winn);
        const std::string bytes = fs::is_regular_file(before) ? Read(winn.string()) : "";
        {
            WithoutPermissionOverride asAPlayer;
            ASSERT_FALSE(LoadWinnersFile(winn.string())) << entry.name;
            ASSERT_TRUE(SaveWinnersFile(winn.string(), newer, 77)) << entry.name;
        }
        const fs::path kept = folder / "Winn.unreadable-2";
        ASSERT_TRUE(fs::exists(fs::symlink_status(kept))) << entry.name << ": nothing kept";
        EXPECT_EQ(fs::symlink_status(kept).type(), before.type()) << entry.name;
        if (fs::is_regular_file(before)) {
            fs::permissions(kept, fs::perms::owner_read);
            EXPECT_EQ(Read(kept.string()), bytes) << entry.name;
        }
        if (fs::is_symlink(before)) {
            EXPECT_EQ(fs::read_symlink(kept), folder / "elsewhere" / "Winn") << entry.name;
            EXPECT_EQ(Read((folder / "elsewhere" / "Winn").string()), valid) << entry.name;
        }
        EXPECT_EQ(Read((folder / "Winn.unreadable-1").string()), "kept before") << entry.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(winn))) << entry.name;
        const auto saved = LoadWinnersFile(winn.string());
        ASSERT_TRUE(saved) << entry.name;
        EXPECT_EQ(saved->WinnerNames[0], "Zoe") << entry.name;
    }
    // A list that reads is simply replaced, and a folder under the name is no file to replace.
    WriteBytes(path, valid);
    ASSERT_TRUE(SaveWinnersFile(path, newer, 77));
    fs::create_directories(dir / "folder" / "Winn");
    EXPECT_FALSE(SaveWinnersFile((dir / "folder" / "Winn").string(), newer, 77));
    for (const fs::path& left : {dir / "Winn.unreadable-1", dir / "folder" / "Winn.unreadable-1"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(left))) << left;
    }
}

// No descriptor left: the list under the name cannot be opened to be looked at. It may be a good
// one, so it is neither kept aside nor replaced, and the save fails. One left is enough: the list
// is looked at before the new file takes it.
TEST_F(WinnersFileOnDisk, AListNotReadForWantOfDescriptorsStaysAndOneIsEnoughToSave) {
    WinnersList newer;
    newer.WinnerNames[0] = "Zoe";
    newer.WinnerScores[0] = 10;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Every descriptor below the lowest free one is taken: a limit that many above leaves that
    // many.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    for (const int left : {0, 1}) {
        WriteBytes(path, ValidFile());
        rlimit cramped = saved;
        cramped.rlim_cur = static_cast<rlim_t>(lowestFree + left);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &cramped), 0);
        const WinnersSave save = SaveWinnersFile(path, newer, 77);
        setrlimit(RLIMIT_NOFILE, &saved);

        EXPECT_EQ(save.keptAs, "") << left;
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename(), "Winn") << left << " left beside: " << entry.path();
        }
        if (left == 0) {
            EXPECT_EQ(save.error, std::errc::too_many_files_open) << save.error.message();
            EXPECT_EQ(Read(path), ValidFile());
        } else {
            EXPECT_FALSE(save.error) << save.error.message();
            const auto list = LoadWinnersFile(path);
            ASSERT_TRUE(list);
            EXPECT_EQ(list->WinnerNames[0], "Zoe");
        }
    }
}

// Start-up meets a list it cannot open, as when the run's descriptors are all taken for a moment:
// it tries again after growing pauses and reads the list once one is free. A lack that lasts
// ends the tries once they have waited their while.
TEST_F(WinnersFileOnDisk, AListNotOpenedForWantOfDescriptorsIsTriedAgainForAMoment) {
    WriteBytes(path, ValidFile());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    const std::function<void()> freeOne = [&saved] { setrlimit(RLIMIT_NOFILE, &saved); };
    for (const bool lasts : {false, true}) {
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        CountedPauses::Start(lasts ? nullptr : freeOne);
        const FileRead read =
            ReadRegularFilePatiently(path, kLargestWinnersFile, CountedPauses::Pause);
        freeOne();
        if (lasts) {
            EXPECT_EQ(read.error, std::errc::too_many_files_open) << read.error.message();
            EXPECT_EQ(CountedPauses::waited, kReadPatience);
            EXPECT_GT(CountedPauses::count, 3) << "the first pauses are short";
        } else {
            EXPECT_FALSE(read.error) << read.error.message();
            EXPECT_EQ(read.bytes, ValidFile());
            EXPECT_EQ(CountedPauses::count, 1);
        }
    }
}

}  // namespace
}  // namespace orbillo::test
