// The framework's demonstration program (FrameworkDemo.h): two forms on the form stack, driven by
// the keys. The framework's end-to-end tests drive it; the game is the `arcade` program.
#include "FrameworkDemo.h"
#include "host/HostMain.h"

int main(int argc, char** argv) {
    demo::FrameworkDemo app;
    app.SetEcho(true);
    return host::RunHostMain(argc, argv, app);
}
