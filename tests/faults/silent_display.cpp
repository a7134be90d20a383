// An X display that takes every connection and never answers one, as a server that hangs does.
// It listens on a loopback port the system chooses, prints the display number that port is,
// and then a line for every connection it takes; it runs until it is killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

// An X client reaches display N on TCP port 6000 + N.
constexpr int kFirstXPort = 6000;

}  // namespace

int main() {
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(server, 16) != 0 ||
        getsockname(server, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("silent_display");
        return 1;
    }
    const int port = ntohs(address.sin_port);
    if (port <= kFirstXPort) {
        std::fprintf(stderr, "silent_display: port %d is no display\n", port);
        return 1;
    }
    std::printf("%d\n", port - kFirstXPort);
    std::fflush(stdout);
    // Held open, unread: the client waits for the answer to its greeting for ever.
    std::vector<int> taken;
    for (;;) {
        const int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        taken.push_back(client);
        std::printf("connection %zu\n", taken.size());
        std::fflush(stdout);
    }
}
