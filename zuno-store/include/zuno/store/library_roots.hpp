#pragma once
// Library roots (folders the user added) and their excludes, the `root_offline` mark of their
// tracks, and the error kinds with which a folder is refused as a root or an exclude. Checking
// the folder on disk, overlap and availability are decided by library sync, not here.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

// The texts of `library_roots.status`.
inline constexpr std::string_view kRootStatusOk = "ok";
inline constexpr std::string_view kRootStatusOffline = "offline";
inline constexpr std::string_view kRootStatusRemoved = "removed";

struct RootRow {
    std::int64_t id = 0;
    std::string path;
    bool enabled = false;
    std::string status;
    std::int64_t added_at = 0;
    std::optional<std::int64_t> last_scan_at;
    std::int64_t track_count = 0;  // present files (offline ones included)

    bool operator==(const RootRow&) const = default;
};

// Every root not removed, in ascending id. "DB_LIST_ROOTS_FAILED".
std::expected<std::vector<RootRow>, StoreError> select_library_roots(const Store& store);
// The root of that id, removed or not; nothing when there is no such row. "DB_LIST_ROOTS_FAILED".
std::expected<std::optional<RootRow>, StoreError> load_root_row(const Store& store,
                                                                std::int64_t root_id);
// The root's excluded relative paths in text order. "DB_LIST_ROOTS_FAILED".
std::expected<std::vector<std::string>, StoreError> list_root_excludes(const Store& store,
                                                                       std::int64_t root_id);

// Adds a root or revives a removed one ("ok" again, enabled); an existing root keeps its id and
// `added_at`, and an offline status stays. Gives the id. "DB_SAVE_ROOT_FAILED".
std::expected<std::int64_t, StoreError> upsert_library_root(const Store& store,
                                                            std::string_view path);
// Replaces the root's excludes with `rel_paths` in one transaction (a repeated entry is kept
// once); a failure keeps the earlier ones. "DB_SAVE_ROOT_FAILED".
std::expected<void, StoreError> replace_root_excludes(const Store& store, std::int64_t root_id,
                                                      std::span<const std::string> rel_paths);
std::expected<void, StoreError> set_root_enabled(const Store& store, std::int64_t root_id,
                                                 bool enabled);
std::expected<void, StoreError> set_root_status(const Store& store, std::int64_t root_id,
                                                std::string_view status);
// Touches only the tracks whose mark changes, so a repeated call writes nothing.
std::expected<void, StoreError> set_root_offline(const Store& store, std::int64_t root_id,
                                                 bool offline);
// Writes a root's status and its tracks' offline mark in one transaction: either both change or
// neither does, so a later check finds the old status and writes both again.
// "DB_SAVE_ROOT_FAILED".
std::expected<void, StoreError> set_root_status_and_offline(const Store& store,
                                                            std::int64_t root_id,
                                                            std::string_view status, bool offline);
// A root row with its excluded folders in text order, read together.
struct RootConfigRows {
    RootRow row;
    std::vector<std::string> excludes;

    bool operator==(const RootConfigRows&) const = default;
};

// The changes of the root commands, each one transaction on the writer that also reads the root
// back, so that a failure at any step leaves the store as it was. A missing or removed root
// gives nothing, with nothing written. A failed write is "DB_SAVE_ROOT_FAILED", a failed read
// "DB_LIST_ROOTS_FAILED".
//
// Replaces the root's excludes as `replace_root_excludes` does.
std::expected<std::optional<RootConfigRows>, StoreError> replace_root_excludes_and_read(
    const Store& store, std::int64_t root_id, std::span<const std::string> rel_paths);
// Switches the root on or off and marks its tracks: offline when it is switched off or its status
// is "offline", online otherwise.
std::expected<std::optional<RootConfigRows>, StoreError> switch_library_root(const Store& store,
                                                                             std::int64_t root_id,
                                                                             bool enabled);
// Takes the root out of the library: switched off, "removed", its tracks offline. False when the
// root is missing or removed already.
std::expected<bool, StoreError> remove_library_root(const Store& store, std::int64_t root_id);

// Stamps the last scan time; its failure is already the application error.
std::expected<void, domain::AppError> mark_root_scanned(
    const Store& store, std::int64_t root_id,
    std::source_location site = std::source_location::current());

// Why a folder is refused as a root or an exclude.
enum class LibraryPathErrorKind : std::uint8_t {
    PathEmpty,
    PathNotDir,
    Access,  // keeps the file-system error
    Read,    // keeps the file-system error
    Overlaps,
    RootNotFound,
    ExcludeInvalid,
    OutsideRoot,
};

class LibraryPathError {
  public:
    static LibraryPathError path_empty() {
        return LibraryPathError(LibraryPathErrorKind::PathEmpty);
    }
    static LibraryPathError path_not_dir() {
        return LibraryPathError(LibraryPathErrorKind::PathNotDir);
    }
    static LibraryPathError access(std::error_code cause) {
        return LibraryPathError(LibraryPathErrorKind::Access, cause);
    }
    static LibraryPathError read(std::error_code cause) {
        return LibraryPathError(LibraryPathErrorKind::Read, cause);
    }
    static LibraryPathError overlaps() { return LibraryPathError(LibraryPathErrorKind::Overlaps); }
    static LibraryPathError root_not_found() {
        return LibraryPathError(LibraryPathErrorKind::RootNotFound);
    }
    static LibraryPathError exclude_invalid() {
        return LibraryPathError(LibraryPathErrorKind::ExcludeInvalid);
    }
    static LibraryPathError outside_root() {
        return LibraryPathError(LibraryPathErrorKind::OutsideRoot);
    }

    LibraryPathErrorKind kind() const { return kind_; }
    // The file-system error of `Access` and `Read`.
    const std::optional<std::error_code>& source() const { return cause_; }

    // "No folder was provided", "The selected path is not a folder", ...
    std::string_view message() const;
    // "LIBRARY_PATH_EMPTY", ... ; `Access` and `Read` by the kind of their cause.
    std::string_view code() const;
    // The kind's name, with the cause in brackets for `Access` and `Read`.
    std::string debug() const;

  private:
    explicit LibraryPathError(LibraryPathErrorKind kind,
                              std::optional<std::error_code> cause = std::nullopt)
        : kind_(kind), cause_(cause) {}

    LibraryPathErrorKind kind_;
    std::optional<std::error_code> cause_;
};

// Code and message as the kind says, severity warning, no context, the error (and its
// file-system cause) as the cause, and the caller's location.
domain::AppError library_path_error_to_app_error(
    const LibraryPathError& error, std::source_location site = std::source_location::current());

}  // namespace zuno::store
