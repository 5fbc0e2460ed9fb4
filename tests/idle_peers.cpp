// Holds idle connections to the running copy's socket, as a program that connects and never
// speaks would: the end-to-end tests check that a real launch still hands over meanwhile.
//   idle_peers COUNT
// Connects COUNT times (XDG_RUNTIME_DIR decides the address, as for the program), prints
// "holding N" with the number that connected, and keeps them open until its input closes.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/running_copy/running_copy.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: idle_peers COUNT\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const std::string address = fen::platform::RunningCopyAddress(u"PLXMAIN01T", u"Reminders");
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    std::strncpy(target.sun_path, address.c_str(), sizeof(target.sun_path) - 1);
    std::vector<int> peers;
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
            close(fd);
            continue;
        }
        peers.push_back(fd);
    }
    std::printf("holding %zu\n", peers.size());
    std::fflush(stdout);
    char ignored[64];
    while (read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
    }
    for (int fd : peers)
        close(fd);
    return 0;
}
