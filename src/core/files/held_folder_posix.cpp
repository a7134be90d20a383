// The held folders of the process, each a descriptor opened by name once, and the places of
// files reached through them with the *at calls.
#include "core/files/held_folder_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/held_folder.h"

namespace orbillo {
namespace {

struct Held {
    std::string path;
    int fd;
};

// A run holds one or two folders; the file calls of other threads look here as well.
std::mutex gMutex;
std::vector<Held> gHeld;

// The folder as compared: without the slashes that end it, but for the root's own.
std::string_view Trimmed(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return folder;
}

int HeldDescriptor(std::string_view folder) {
    folder = Trimmed(folder);
    for (const Held& held : gHeld) {
        if (held.path == folder) return held.fd;
    }
    return -1;
}

int OpenByDescriptor(int at, const char* path) {
    int fd;
    do {
        fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

HeldFolder::HeldFolder(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    const int fd = OpenByDescriptor(AT_FDCWD, path_.c_str());
    if (fd < 0) return;
    handle_ = fd;
    const std::lock_guard lock(gMutex);
    gHeld.push_back({std::string(Trimmed(path_)), fd});
}

HeldFolder::~HeldFolder() {
    if (handle_ < 0) return;
    const int fd = static_cast<int>(handle_);
    {
        const std::lock_guard lock(gMutex);
        gHeld.erase(std::remove_if(gHeld.begin(), gHeld.end(),
                                   [fd](const Held& held) { return held.fd == fd; }),
                    gHeld.end());
    }
    ::close(fd);
}

namespace held_folders {

Place PlaceOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        const std::string_view name = std::string_view(path).substr(slash + 1);
        const std::string_view folder = slash == 0 ? "/" : std::string_view(path).substr(0, slash);
        if (!name.empty() && name != "." && name != "..") {
            const std::lock_guard lock(gMutex);
            const int fd = HeldDescriptor(folder);
            if (fd >= 0) return {fd, std::string(name)};
        }
    }
    return {AT_FDCWD, path};
}

int DescriptorOf(const std::string& path) {
    const std::lock_guard lock(gMutex);
    return HeldDescriptor(path);
}

int OpenFolder(const std::string& path) {
    {
        const std::lock_guard lock(gMutex);
        const int fd = HeldDescriptor(path);
        if (fd >= 0) return OpenByDescriptor(fd, ".");
    }
    return OpenByDescriptor(AT_FDCWD, path.c_str());
}

}  // namespace held_folders
}  // namespace orbillo
