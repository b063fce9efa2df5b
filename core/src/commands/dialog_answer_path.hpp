#pragma once
// A file dialog's answer as the path a command goes on with: none when the command is answered
// here, through `finish`, with `cancelled` for a cancel or with the error for an entry that has
// no local path.
#include <filesystem>
#include <optional>
#include <source_location>
#include <string_view>
#include <utility>

#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::ipc {

template <class Finish>
std::optional<std::filesystem::path> answered_path(
    const dialogs::DialogAnswer& answer, JsonReply cancelled, std::string_view unusable,
    Finish&& finish, std::source_location site = std::source_location::current()) {
    if (!answer) {
        finish(CommandResult(std::move(cancelled)));
        return std::nullopt;
    }
    auto path = dialogs::dialog_path_result(*answer, unusable, site);
    if (!path) {
        finish(CommandResult(std::unexpected(std::move(path.error()))));
        return std::nullopt;
    }
    return std::move(*path);
}

}  // namespace zuno::core::ipc
