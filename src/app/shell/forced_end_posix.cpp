// The forced end's system calls on POSIX: each of them async-signal-safe, since the forced end
// runs in the alarm's signal handler.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/shell/forced_end_system.h"

namespace orbillo::forced_end_system {
namespace {

char gLockFolder[kPathBytes];

}  // namespace

void PrepareLockTest(const char* lockFolder) {
    const std::size_t size = std::strlen(lockFolder);
    if (size >= kPathBytes) {
        gLockFolder[0] = '\0';
        return;
    }
    std::memcpy(gLockFolder, lockFolder, size + 1);
}

void TemporaryMarks(char marks[6]) {
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    auto id = static_cast<unsigned long>(::getpid());
    for (int i = 5; i >= 0; --i) {
        marks[i] = kDigits[id % 36];
        id /= 36;
    }
}

bool LockFree() {
    const int fd = ::open(gLockFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void Pause() {
    constexpr timespec kMoment{0, 50'000'000};
    nanosleep(&kMoment, nullptr);
}

void Say(const char* text) {
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

void Remove(const char* path) { ::unlink(path); }

void RemoveFolder(const char* path) { ::rmdir(path); }

// As the careful file layer writes: a new file beside the name, on the disk before it is
// renamed over it, so that a cut leaves the old list whole.
bool Save(const char* temporary, const char* path, const char* bytes, std::size_t size) {
    // A temporary of this name can only be left by an earlier forced end of the same process
    // id; the lock says no other run writes here.
    ::unlink(temporary);
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool saved = done == size && ::fsync(fd) == 0;
    saved = ::close(fd) == 0 && saved;
    saved = saved && std::rename(temporary, path) == 0;
    if (!saved) ::unlink(temporary);
    return saved;
}

void Leave(int status) { _exit(status); }

}  // namespace orbillo::forced_end_system
