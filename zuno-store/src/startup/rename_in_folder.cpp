/*
 * Renames a file inside its folder: both names are checked and joined to the folder first, then a
 * single rename refuses an existing target. The cause text of a failure starts with "invalid
 * input" for what is refused here and with "other" for what a helper reports.
 */
#include "startup/display_path.hpp"
#include "startup/folder_ops.hpp"
#include "startup/startup_steps.hpp"

namespace zuno::store::startup {
namespace {

StoreError io_on(const std::filesystem::path& path, std::string kind, std::string text) {
    return StoreError::io(display_path(path), make_cause(kind + ": " + text));
}

}  // namespace

std::expected<void, StoreError> rename_in_folder(const std::filesystem::path& from,
                                                 const std::filesystem::path& to) {
    // Folders are compared as written, without resolving them: "a/x" to "./a/y" is refused.
    if (from.parent_path() != to.parent_path()) {
        return std::unexpected(io_on(from, "invalid input", "rename must stay in one folder"));
    }
    // A bare file name has an empty parent, which stands for the working directory.
    auto folder = from.has_parent_path() ? from.parent_path() : std::filesystem::path(".");
    // A path ending in a slash, such as "music/", has no file name.
    if (!from.has_filename())
        return std::unexpected(io_on(from, "invalid input", "path has no file name"));
    if (!to.has_filename())
        return std::unexpected(io_on(to, "invalid input", "path has no file name"));

    auto source = join_checked_path(folder, from.filename().native());
    if (!source)
        return std::unexpected(io_on(from, "other", source.error().text));
    auto target = join_checked_path(folder, to.filename().native());
    if (!target)
        return std::unexpected(io_on(from, "other", target.error().text));
    if (auto moved = rename_no_replace(*source, *target); !moved) {
        return std::unexpected(io_on(from, "other", moved.error().text));
    }
    return {};
}

}  // namespace zuno::store::startup
