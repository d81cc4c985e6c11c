/*
 * Hands the words after the program name to packer::Main and returns its status.
 */
#include <iostream>

#include "Packer.h"

int main(int argc, char** argv) {
    return packer::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
