#pragma once

namespace zuno::core {

// The program: start-up, the event loop and the ordered shutdown. Returns the exit code.
int run(int argc, char** argv);

}  // namespace zuno::core
