#pragma once
// The steps of opening the database, in the order `open_store` runs them.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "zuno/store/store_error.hpp"

namespace zuno::store::startup {

constexpr std::string_view kLogTarget = "zuno_store::startup";

struct DatabaseFile {
    std::filesystem::path path;
    std::filesystem::path folder;  // "." when the path has no folder
    std::string name;              // the file name as text, "library.db" when there is none

    static DatabaseFile from(const std::filesystem::path& path);
    std::filesystem::path sibling(const std::string& file_name) const {
        return path.parent_path() / file_name;
    }
};

struct Absent {};
struct PrePlan {};
struct Planned {
    std::int64_t version;
};
using FileState = std::variant<Absent, PrePlan, Planned>;

std::expected<FileState, StoreError> inspect_database(const DatabaseFile& file);

// Moves a database from before the migration plan, and its side files, to the first free
// "<name>.pre-0.2.bak[.N]" name; gives the new path.
std::expected<std::filesystem::path, StoreError> move_aside(const DatabaseFile& file);

// Writes "<name>.bak-V" unless it exists; gives its path when this call wrote it.
std::expected<std::optional<std::filesystem::path>, StoreError> copy_before_migrating(
    const DatabaseFile& file, std::int64_t version, const std::function<void()>& during_copy);

// Deletes the oldest copies so that three remain, the copy of `version` always among them.
std::expected<void, StoreError> prune_copies(const DatabaseFile& file, std::int64_t version);

}  // namespace zuno::store::startup

namespace zuno::store::startup {

// Moves a file to a new name in the same folder without ever replacing an existing file;
// both names must be portable file names. Failures are `Io` on `from`.
std::expected<void, StoreError> rename_in_folder(const std::filesystem::path& from,
                                                 const std::filesystem::path& to);

}  // namespace zuno::store::startup
