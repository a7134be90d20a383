#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build-asan
sdl_audio=$(bash scripts/sdl-audio.sh)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBILLO_SDL_AUDIO="$sdl_audio" \
  -DORBILLO_BUILD_BENCHMARKS=OFF -DORBILLO_BUILD_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" --parallel
# Leaks inside the system's libraries (fonts, D-Bus, the audio stack) are theirs, not ours.
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1"
# Full stacks for every allocation: the system libraries have no frame pointers, and a stack
# cut short there never reaches the library function a suppression names.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# With no session bus named, libdbus (under SDL and Qt) forks to start one from a thread of its
# own. The sanitizer's allocator is not safe across fork: a child forked while another thread
# holds its lock spins for ever in its first malloc, and the game waits on that child. A bus
# address that cannot be reached makes the libraries go on without one, and fork nothing.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/orbillo-no-session-bus"
# Two tests use up the process's file descriptors on purpose, and the undefined-behaviour
# checker reads memory through a pipe of its own to check a virtual call: meanwhile it takes
# every such call for a bad one. Another runs the game with a small address space, in which
# AddressSanitizer's shadow memory cannot be reserved, and with ten descriptors; a fourth lowers
# the running game's descriptor limit below those it uses. Those run in the ordinary build only.
ctest --test-dir "$build" --output-on-failure --timeout 900 \
  -E '^(WinnersFileOnDisk\.AListNot(Read|Opened)ForWantOfDescriptors[A-Za-z]*|faults\.blocked_main_thread_limits|faults\.named_then_descriptors)$'
