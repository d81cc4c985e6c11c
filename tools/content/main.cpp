/*
 * Hands the arguments after the program name to content::Main and returns its exit status.
 */
#include <iostream>

#include "Content.h"

int main(int argc, char** argv) {
    return content::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
