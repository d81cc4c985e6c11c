// The game executable. Until the game's own application object arrives it runs the framework's
// demonstration program (FrameworkDemo.h): two forms on the form stack, driven by the keys.
#include "FrameworkDemo.h"
#include "host/HostMain.h"

int main(int argc, char** argv) {
    demo::FrameworkDemo app;
    app.SetEcho(true);
    return host::RunHostMain(argc, argv, app);
}
