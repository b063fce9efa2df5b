#pragma once
// Every command name the page can invoke, the argument keys each one reads (in decoding order)
// and where its body runs: inline or sync on the main thread, async as a task on the runtime.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zuno::core::ipc {

enum class RunsOn { Inline, Sync, Async };

struct CommandSpec {
    std::string_view name;
    std::array<std::string_view, 4> keys;
    RunsOn runs;

    std::span<const std::string_view> arg_keys() const {
        std::size_t n = 0;
        while (n < keys.size() && !keys[n].empty()) {
            ++n;
        }
        return {keys.data(), n};
    }
};

inline constexpr std::size_t kCommandCount = 186;

// The table in its family order.
std::span<const CommandSpec> all_commands();

// Exact, case-sensitive lookup of a whole name; allocates nothing. Null for an unknown name.
const CommandSpec* find_command(std::string_view name);

// A dense index (0 to kCommandCount - 1) of a command entry returned by `find_command`.
std::size_t command_index(const CommandSpec* spec);

}  // namespace zuno::core::ipc
