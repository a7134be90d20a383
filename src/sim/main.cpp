// orbillo-sim: the game without a window, for traces, fuzzing and benchmarks.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "core/files/plain_files.h"
#include "sim/bench.h"
#include "sim/byte_streams.h"
#include "sim/run_script.h"

namespace {

// Picks a subcommand from the first argument and hands the streams and parsed numbers to RunScript
// or RunBench, whose return value becomes the exit status. A command line that cannot be used, or
// a script file that cannot be opened, ends with status 2, which keeps it apart from RunScript's
// own 3.
int Usage() {
    std::cerr << "usage: orbillo-sim run [SCRIPT]\n"
                 "       orbillo-sim bench [--games N] [--seed S]\n";
    return 2;
}

// By itself strtoul skips leading blanks and takes a sign, turning -1 into a huge value, so the
// first character must be a digit. The end pointer refuses trailing text such as 10x, and errno an
// overflow. value is overwritten even when the result is false.
bool ParseCount(const char* text, unsigned long max, unsigned long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= max;
}

}  // namespace

int main(int argc, char** argv) {
    orbillo::sim::UseStandardStreamsAsBytes();
    // A save beyond the file-size limit fails as a save, as in the game.
    orbillo::IgnoreFileSizeSignal();
    std::ios::sync_with_stdio(false);
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "run") {
        if (argc > 3) return Usage();
        if (argc == 3) {
            std::ifstream script(argv[2], std::ios::binary);
            if (!script) {
                std::cerr << "cannot read " << argv[2] << '\n';
                return 2;
            }
            return orbillo::sim::RunScript(script, std::cout, std::cerr);
        }
        return orbillo::sim::RunScript(std::cin, std::cout, std::cerr);
    }
    if (command == "bench") {
        unsigned long games = 100;
        unsigned long seed = 1;
        for (int i = 2; i < argc; i += 2) {
            // Flags come in pairs, so one without its value is refused.
            if (i + 1 >= argc) return Usage();
            const std::string flag = argv[i];
            if (flag == "--games" && ParseCount(argv[i + 1], 100000000, games)) continue;
            if (flag == "--seed" && ParseCount(argv[i + 1], 0xFFFFFFFFul, seed)) continue;
            return Usage();
        }
        return orbillo::sim::RunBench(static_cast<int>(games), static_cast<std::uint32_t>(seed),
                                      std::cout, std::cerr);
    }
    return Usage();
}
