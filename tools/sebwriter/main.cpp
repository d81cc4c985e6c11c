/*
 * Runs sebwriter::Main on the command line.
 */
#include <iostream>

#include "SebWriter.h"

int main(int argc, char** argv) {
    // Skips the program name, if argc counts one.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return sebwriter::Main(args, std::cout, std::cerr);
}
