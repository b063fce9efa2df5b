/*
 * Starts the player with default options and returns its exit code.
 */
#include "zuno/core/run.hpp"

int main(int argc, char** argv) {
    return zuno::core::run(argc, argv);
}
