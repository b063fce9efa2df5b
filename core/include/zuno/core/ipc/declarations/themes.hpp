/*
 * Declares, as types alone, the calls that load, save, delete, share and select themes and pick a
 * background image. Each struct passes its name, scheduling and result kind to `Command`, adds its
 * arguments and doc lines, and must also stand in the `CommandList` at the end to be part of the
 * group. Importing takes several calls: `theme_import_open` leaves a checked theme waiting, then
 * `theme_import_confirm` saves it or `theme_import_discard` drops it.
 */
#pragma once
// Themes and custom backgrounds.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::ipc::cmd {

struct load_themes : Command<"load_themes", Registered::Async, RunsOn::Async,
                             AnswersOrError<placeholder::ThemeCatalog>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct save_theme
    : Command<"save_theme", Registered::Async, RunsOn::Async, AnswersOrError<std::string>> {
    // The whole theme travels as one argument under the key "item", so a change to `domain::Theme`
    // changes what this call accepts.
    static constexpr Arg<domain::Theme, "item"> item{};
    using Args = ArgList<decltype(item)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct theme_delete : Command<"theme_delete", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::string, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Delete a theme the user made. A bundled theme is refused.",
    };
};

struct theme_export
    : Command<"theme_export", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::string, "id"> id{};
    using Args = ArgList<decltype(id)>;
    // The array size must keep up with the text: one string too many fails to compile, while one
    // too few leaves an empty last line.
    static constexpr std::array<std::string_view, 2> docs{
        "Ask where to save, then write theme `id` there as an `.zuno-theme` file (the TOML of",
        "the theme). Returns `false` when the user cancelled.",
    };
};

// The optional inside the result separates three outcomes: a preview, an empty success after a
// cancel, and an error for a failed call.
struct theme_import_open : Command<"theme_import_open", Registered::Async, RunsOn::Async,
                                   AnswersOrError<std::optional<placeholder::ThemeImportPreview>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask for a theme file, read and check it, and keep it waiting. `None`: the user",
        "cancelled. Writes nothing.",
    };
};

// The one synchronous command of the group; with `NoResult` it has no way to report a failure to
// its caller.
struct theme_import_discard
    : Command<"theme_import_discard", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Forget the import that `theme_import_open` kept waiting (the dialog was closed).",
    };
};

struct theme_import_confirm : Command<"theme_import_confirm", Registered::Async, RunsOn::Async,
                                      AnswersOrError<std::string>> {
    // Only this number comes back from the page, not the theme, so what gets saved is the import
    // that was read and checked earlier.
    static constexpr Arg<std::uint32_t, "token"> token{};
    using Args = ArgList<decltype(token)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Save the import `token` names, under a free id. Returns the id it was saved under.",
    };
};

struct set_active_theme
    : Command<"set_active_theme", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::string, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// The optional lets the call succeed without an id, which callers must tell apart from an error.
struct select_custom_background
    : Command<"select_custom_background", Registered::Async, RunsOn::Async,
              AnswersOrError<std::optional<std::string>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Ask for an image, copy it into Zuno's backgrounds folder and return its id.",
    };
};

using ThemesCommands = CommandList<load_themes, save_theme, theme_delete, theme_export,
                                   theme_import_open, theme_import_discard, theme_import_confirm,
                                   set_active_theme, select_custom_background>;

}  // namespace zuno::core::ipc::cmd
