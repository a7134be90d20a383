// What the forced end asks of the system, one file per platform. Only the two Prepare calls
// come from the main thread, ahead of time; the rest are made by the forced end alone, on any
// thread and at any instant, with nothing but the system's plain calls on what was prepared.
#pragma once

#include <cstddef>

namespace orbillo::forced_end_system {

// The longest path, in bytes of UTF-8, that the forced end keeps.
inline constexpr std::size_t kPathBytes = 4096;

// Makes ready the test of whether the run may remove the made files: the lock of this folder
// (UTF-8; empty when there is none). The files in it are reached as the careful file layer
// reaches them, through the run's hold of the folder, which outlives the forced end's
// withdrawal (ForcedEnd::Withdraw).
void PrepareLockTest(const char* lockFolder);
// Keeps a file descriptor of a low number aside from the start of the process, which the forced
// end lets go of to write the list when the others are all taken or beyond a lowered limit.
void KeepDescriptorSpare();
// Six letters or digits, from the process id, which no other live run has.
void TemporaryMarks(char marks[6]);

// True when nobody holds the prepared folder's lock now (this run then holds it till its end).
bool LockFree();
// Lets go of the spare descriptor, for the one file the forced end makes.
void UseDescriptorSpare();
// A short wait, for the main thread to finish what it is publishing.
void Pause();
void Say(const char* text);
void Remove(const char* path);
void RemoveFolder(const char* path);
// Writes the bytes into a new file at temporary, on the disk, then renames it over path;
// removes the temporary on failure.
bool Save(const char* temporary, const char* path, const char* bytes, std::size_t size);
[[noreturn]] void Leave(int status);

}  // namespace orbillo::forced_end_system
