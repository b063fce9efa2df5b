/*
 * Prints a fixed notice to stderr and returns 1, ignoring its arguments.
 */
#include "zuno/core/run.hpp"

#include <fmt/format.h>

namespace zuno::core {

int run(int /*argc*/, char** /*argv*/) {
    fmt::print(stderr, "zuno_player: the start-up sequence is not part of this build yet\n");
    return 1;
}

}  // namespace zuno::core
