// arcade-gameserver: a local game server to run and test the game's online layer against (see
// GameServer.h). It serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "GameServer.h"

namespace {

const char* kUsage =
    "usage: arcade-gameserver [options]\n"
    "A local game server for running and testing the game, not a production server.\n"
    "  --dir D          its folder: accounts.txt, keys.txt, sessions.txt, slots.txt, bucket/\n"
    "                   (default ./gameserver; made with new keys when missing)\n"
    "  --host A         the IPv4 address it listens on (default 127.0.0.1)\n"
    "  --port N         the game's port (default 10007; 0: one the system picks)\n"
    "  --http-port N    the port of the cloud saves' bucket (default 10008; 0: one the system picks)\n"
    "  --client FILE    write the game's online settings for the first account (made when there is\n"
    "                   none) to FILE, e.g. ~/.local/share/arcade/online.set\n"
    "  --help           this text\n";

// A signal handler is passed only the signal number, so OnSignal reaches the server through this
// pointer. While it is null a signal does nothing.
gameserver::GameServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

// The tests before std::stoi keep it from throwing: only digits get through, so no sign or space,
// and at most five of them, so the value stays below 100000. "65535" passes; "70000" is converted
// and then refused by the last comparison.
bool Port(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return out <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    gameserver::ServerOptions options;
    std::vector<std::string> clients;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option of its own. False when the option stands last or its value is empty.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string v;
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--dir") {
            ok = value(v);
            options.dir = v;
        } else if (a == "--host") {
            ok = value(v);
            options.host = v;
        } else if (a == "--port") {
            // Port runs only when a value was found, so a missing one leaves the default port in
            // place.
            ok = value(v) && Port(v, options.port);
        } else if (a == "--http-port") {
            ok = value(v) && Port(v, options.httpPort);
        } else if (a == "--client") {
            ok = value(v);
            // The option may be repeated; each file named is written below for the same first
            // account.
            clients.push_back(v);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "arcade-gameserver: bad option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // One line a event, at once: a test or a terminal reads them as they come.
    options.log = [](const std::string& line) {
        std::fprintf(stdout, "arcade-gameserver: %s\n", line.c_str());
        // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not
        // see the "listening" line.
        std::fflush(stdout);
    };
    try {
        gameserver::GameServer server(options);
        server.Start();
        for (const std::string& file : clients) {
            server.WriteClientSettings(file, server.FirstAccount());
            options.log("wrote the game's online settings to " + file);
        }
        // The pointer is set before the handlers are installed, so a signal caught by them finds
        // the server.
        g_server = &server;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // Writing to a connection the other side has closed raises SIGPIPE, whose default action
        // ends the process. Ignored, it leaves the write to fail with an error instead.
        std::signal(SIGPIPE, SIG_IGN);
        // The port is asked of the started server, not taken from the options, because port 0 lets
        // the system pick one.
        options.log("listening: game " + options.host + ":" + std::to_string(server.Port()) + ", bucket " +
                    server.BucketEndpoint());
        server.Run();
        // Cleared while the server still exists, so a signal arriving after Run has returned does
        // not reach a destroyed object.
        g_server = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arcade-gameserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
