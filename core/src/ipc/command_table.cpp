#include "zuno/core/ipc/command_table.hpp"

#include <algorithm>

#include "zuno/core/ipc/declarations/all_commands.hpp"

namespace zuno::core::ipc {
namespace {

// Made from the declarations, in the router's family order.
constexpr std::array<CommandSpec, kCommandCount> kCommands =
    router_entries(static_cast<cmd::RouterOrder*>(nullptr));

constexpr bool by_length_then_bytes(const CommandSpec& a, const CommandSpec& b) {
    if (a.name.size() != b.name.size()) {
        return a.name.size() < b.name.size();
    }
    return a.name < b.name;
}

// The same table ordered by name length, then bytes: a lookup compares only names of its
// own length.
constexpr auto kByLength = [] {
    auto sorted = kCommands;
    std::sort(sorted.begin(), sorted.end(), by_length_then_bytes);
    return sorted;
}();

static_assert(std::adjacent_find(kByLength.begin(), kByLength.end(),
                                 [](const CommandSpec& a, const CommandSpec& b) {
                                     return a.name == b.name;
                                 }) == kByLength.end(),
              "a command name is listed twice");

}  // namespace

std::span<const CommandSpec> all_commands() {
    return kCommands;
}

std::size_t command_index(const CommandSpec* spec) {
    return static_cast<std::size_t>(spec - kByLength.data());
}

const CommandSpec* find_command(std::string_view name) {
    // Names of the table are 6 to 24 bytes long, or 29; anything else is unknown at once.
    if (name.size() < 6 || (name.size() > 24 && name.size() != 29)) {
        return nullptr;
    }
    CommandSpec probe{name, {}, RunsOn::Sync};
    auto it = std::lower_bound(kByLength.begin(), kByLength.end(), probe, by_length_then_bytes);
    if (it == kByLength.end() || it->name != name) {
        return nullptr;
    }
    return &*it;
}

}  // namespace zuno::core::ipc
