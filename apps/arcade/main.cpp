// The game executable. Until the game's own application object lands it starts nothing.
#include <cstdio>

int main() {
    std::puts("arcade: the game is not built yet");
    return 0;
}
