// The game executable: the game's application object on the host. Besides the host's options it
// takes --seed N, the one seed of the game's random streams, for repeatable runs, and
// --simulate MONTHS [--digest-every WEEKS]: the store run headless at full speed, with a digest.
#include <cstdio>
#include <iostream>
#include <optional>

#include "gamedata/GameUtil.h"
#include "host/HostMain.h"
#include "screen/ScreenForms.h"
#include "screen/SpForm.h"
#include "shell/GameSeed.h"
#include "shell/Main.h"
#include "shell/Simulation.h"

int main(int argc, char** argv) {
    std::optional<int64_t> seed;
    const char* error = nullptr;
    if (!game::GameSeed::TakeFromCommandLine(argc, argv, seed, error)) {
        std::fprintf(stderr, "arcade: %s\n", error);
        return 2;
    }
    if (seed) game::GameSeed::Set(*seed);
    if (const int rc = game::Simulation::RunFromCommandLine(argc, argv, std::cout, std::cerr, seed.value_or(0)); rc >= 0)
        return rc;
    game::GameSeed::AddSeeder(game::GameSeed::kGameUtilStream, [](int64_t s) { game::GameUtil::SetSeed(s); });
    game::RegisterScreenForms();
    game::RegisterSupportForm();
    game::Main app;
    return host::RunHostMain(argc, argv, app);
}
