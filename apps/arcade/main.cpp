// The game executable: the game's application object on the host. Besides the host's options it
// takes --seed N, the one seed of the game's random streams, for repeatable runs, and
// --simulate MONTHS [--digest-every WEEKS]: the game run headless at full speed without drawing,
// its windows answered by a simulated player, with a digest.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/GameUtil.h"
#include "host/HostMain.h"
#include "screen/ScreenForms.h"
#include "screen/Simulation.h"
#include "screen/SpForm.h"
#include "shell/GameSeed.h"
#include "shell/Main.h"
#include "shop/ServiceShop.h"

namespace {

const std::string kGameOptions =
    "the game's own options:\n"
    "  --seed N               the one seed of the game's random streams (default: the clock's, which\n"
    "                         is the virtual clock's in headless runs; 0 with --simulate)\n"
    "  --simulate MONTHS      run a new game headless at full speed for MONTHS (0..12000) game\n"
    "                         months (its windows answered by select), print its digest, end\n"
    "  --digest-every WEEKS   with --simulate: also a short line every WEEKS weeks (1 or more)\n"
    "  --save FILE            with --simulate: write the game save at the end\n"
    "  --load FILE            with --simulate: continue from such a save instead of a new game\n";

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    host::IgnoreFileSizeSignal();
    const std::string program = argc > 0 && argv[0] ? argv[0] : "arcade";
    std::optional<int64_t> seed;
    const char* error = nullptr;
    if (!game::GameSeed::TakeFromCommandLine(argc, argv, seed, error)) {
        std::fprintf(stderr, "arcade: %s\n%s", error, host::HostUsage(program, kGameOptions).c_str());
        return 2;
    }
    if (seed) game::GameSeed::Set(*seed);
    if (!AsksForHelp(argc, argv)) {
        const int rc = game::Simulation::RunFromCommandLine(argc, argv, std::cout, std::cerr, seed.value_or(0));
        if (rc == 2) std::fputs(host::HostUsage(program, kGameOptions).c_str(), stderr);
        if (rc >= 0) return rc;
    }
    game::GameSeed::AddSeeder(game::GameSeed::kGameUtilStream, [](int64_t s) { game::GameUtil::SetSeed(s); });
    game::RegisterScreenForms();
    game::RegisterSupportForm();
    game::ServiceShop::Install();
    game::Main app;
    return host::RunHostMain(argc, argv, app, kGameOptions);
}
