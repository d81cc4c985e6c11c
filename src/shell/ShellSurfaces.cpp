/*
 * Forwards surface set-up and teardown to SurfaceManager, keeping no state.
 */
#include "shell/ShellSurfaces.h"

#include "screen/SurfaceManager.h"

namespace game {

void ShellSurfaces::Setup() { SurfaceManager::Setup(); }

void ShellSurfaces::Teardown() { SurfaceManager::Teardown(); }

}  // namespace game
