#pragma once
// The screen layer's answers to the shell's hooks (shell/ShellHooks.h): the surfaces, the boot,
// title and game screens with the windows they register, the game screen told of a replaced
// game, the running game's wiring, the boot's loader stopped and the title's pack released at the
// end. The program's start calls it once, before the global state is made; so do the game's test
// programs and the save's tools.

namespace game {

void RegisterScreenForms();

}  // namespace game
