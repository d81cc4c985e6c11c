// The game's test programs start as the game does: the screen layer's forms registered with the
// shell before any test makes the global state.
#include <gtest/gtest.h>

#include "screen/ScreenForms.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    game::RegisterScreenForms();
    return RUN_ALL_TESTS();
}
