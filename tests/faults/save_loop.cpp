// Saves two winners lists in turn to one file until it is killed, so that a test can kill it
// in the middle of a save.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "winners_lists.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINNERS-FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    for (long round = 0;; ++round) {
        const bool even = round % 2 == 0;
        // Each list under an offset of its own, so that a file spliced from the two could
        // never decode to either.
        if (!orbillo::SaveWinnersFile(path, even ? orbillo::test::ListB() : orbillo::test::ListA(),
                                      even ? 911 : 3)) {
            std::perror("save");
            return 1;
        }
        // One byte after the first whole save tells the test the kills may begin.
        if (round == 0 && write(STDOUT_FILENO, "s", 1) != 1) return 1;
    }
}
