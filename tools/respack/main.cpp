/*
 * Hands the words after the program name to respack::Main and returns its status.
 */
#include <iostream>

#include "ResPack.h"

int main(int argc, char** argv) {
    return respack::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
