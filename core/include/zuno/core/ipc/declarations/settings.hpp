/*
 * Describes the commands for choosing and reading the library folder and for reading and changing
 * the settings. Changes go in as a domain::SettingsUpdate and come back as a full
 * domain::Settings, the same type that get_settings answers.
 */
#pragma once
// The library folder and the settings.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/settings/settings.hpp"

namespace zuno::core::ipc::cmd {

// Three outcomes are possible: a path, an empty optional, or an error. A caller has to handle the
// empty one apart from the failure.
struct select_library_folder : Command<"select_library_folder", Registered::Async, RunsOn::Async,
                                       AnswersOrError<std::optional<std::string>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct get_library_path : Command<"get_library_path", Registered::Async, RunsOn::Async,
                                  AnswersOrError<std::optional<std::string>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct get_settings
    : Command<"get_settings", Registered::Sync, RunsOn::Sync, Answers<domain::Settings>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// The answer holds all settings, not just the changed group, so a caller can replace its copy
// without calling get_settings afterwards.
struct update_settings : Command<"update_settings", Registered::Async, RunsOn::Async,
                                 AnswersOrError<domain::Settings>> {
    static constexpr Arg<domain::SettingsUpdate, "update"> update{};
    using Args = ArgList<decltype(update)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Replace one settings group. Returns the settings after the change.",
    };
};

using SettingsCommands =
    CommandList<select_library_folder, get_library_path, get_settings, update_settings>;

}  // namespace zuno::core::ipc::cmd
