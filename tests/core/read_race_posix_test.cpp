// A winners file swapped for a named pipe between the look at it and its opening: the read must
// not wait for a writer that never comes. This program has an lstat of its own, which answers
// "a regular file" for the one name the test swaps, and the real answer for every other; so the
// race that a player's folder can lose is lost here every time.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/files/plain_files.h"

namespace {

constexpr char kSwapped[] = "/Winn-swapped-for-a-pipe";

bool IsSwapped(const char* path) {
    const std::size_t length = std::strlen(path);
    const std::size_t tail = sizeof(kSwapped) - 1;
    return length >= tail && std::strcmp(path + length - tail, kSwapped) == 0;
}

using LstatFunction = int (*)(const char*, struct stat*);

int LookedAt(const char* symbol, const char* path, struct stat* entry) {
    if (IsSwapped(path)) {
        // What the look saw a moment before the swap: a small regular file.
        *entry = {};
        entry->st_mode = S_IFREG | 0644;
        entry->st_size = 24;
        entry->st_nlink = 1;
        return 0;
    }
    static const auto real = reinterpret_cast<LstatFunction>(dlsym(RTLD_NEXT, symbol));
    return real(path, entry);
}

}  // namespace

extern "C" int lstat(const char* path, struct stat* entry) {
    return LookedAt("lstat", path, entry);
}
extern "C" int lstat64(const char* path, struct stat64* entry) {
    return LookedAt("lstat64", path, reinterpret_cast<struct stat*>(entry));
}

namespace orbillo::test {
namespace {

TEST(WinnersFileRace, APipeSwappedInAfterTheLookIsNotWaitedFor) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("orbillo-race-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pipe = folder.string() + kSwapped;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // In a child of its own, so that a read that waits for ever is ended and reported
    // instead of holding up the whole suite.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FileRead read = ReadRegularFile(pipe, 4096);
        ::_exit(read.bytes.empty() && read.error == std::errc::invalid_argument ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    // Bounded only so that a hang ends; the read itself takes no time.
    for (int i = 0; i < 600 && ended == 0; ++i) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::filesystem::remove_all(folder);
    ASSERT_NE(ended, 0) << "the read of a named pipe waited for a writer";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the pipe was read as the winners file";
}

}  // namespace
}  // namespace orbillo::test
