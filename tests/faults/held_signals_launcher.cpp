// Runs a program with SIGTERM, SIGINT and SIGHUP blocked, as a request to end that came before
// the program's main could run finds it: the signal waits, and the program must take it then.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
