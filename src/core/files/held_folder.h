// A folder the run keeps to by what it is, not by its name. While a HeldFolder lives, every file
// directly in it that the careful file layer reads, writes, keeps aside or removes is reached
// through a descriptor of the folder taken when it was made: renamed, with another folder put
// under its old name (a game updated by unpacking a copy), it is still the one the run writes
// in, and the other is never touched. On Windows a folder in use cannot be renamed, and names
// stay names.
#pragma once

#include <cstdint>
#include <string>

namespace orbillo {

class HeldFolder {
public:
    // Opens the folder at path; a folder that cannot be opened is reached by its name.
    explicit HeldFolder(std::string path);
    // Outlives every file call on the folder's files: they are reached through its descriptor.
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The open folder: a descriptor on POSIX; -1 where none is held.
    std::intptr_t Handle() const { return handle_; }

private:
    std::string path_;
    std::intptr_t handle_ = -1;
};

}  // namespace orbillo
