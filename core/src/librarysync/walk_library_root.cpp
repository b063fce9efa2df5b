/*
 * Walks a library root depth first and collects its audio files, cue sheets and lyrics sidecars
 * into one outcome. Each folder is listed completely, with an lstat per entry, before its entries
 * are visited; a stack of listed folders remembers where to resume. Visiting an entry either lists
 * a subfolder, which goes on the stack, or files the entry under its kind. Errors do not end the
 * walk but mark the outcome incomplete, while cancellation and the file limit stop it early. Cue
 * sheets are applied last, when the collected files are known.
 */
#include "zuno/core/librarysync/walk_library_root.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "zuno/core/librarysync/cuescan.hpp"
#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/folder_listing.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/audio_extension.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace log = domain::log;
namespace text = domain::text;
using ::zuno::fs::path_display;

// One entry of a folder as listed: its name, the listing's type hint and its lstat.
struct ListedEntry {
    std::string name;
    // Consulted only when the lstat failed; otherwise `info` decides the type.
    unsigned char type_hint = DT_UNKNOWN;
    int stat_error = 0;  // errno of the lstat; 0 when `info` holds
    struct stat info {};
};

// A folder whose entries were listed and are being visited, in listing order.
struct ListedFolder {
    stdfs::path path;
    std::size_t depth = 0;              // the root is 0
    std::vector<std::string> relative;  // its names below the root
    std::vector<ListedEntry> entries;
    // Index of the entry to visit next, so the walk resumes here after a subfolder is done.
    std::size_t next = 0;
};

// Holds references to its arguments, which must outlive it. `run` moves the outcome away, so an
// object serves for one walk.
class RootWalk {
  public:
    RootWalk(const RootSyncConfig& config, const runtime::CancellationToken& cancel,
             const WalkSettings& settings)
        : config_(config), cancel_(cancel), settings_(settings) {}

    WalkOutcome run() {
        std::vector<ListedFolder> stack;
        // The root is the one folder whose link is followed. If it cannot be opened, the stack
        // stays empty and the outcome is returned without files, marked incomplete.
        if (auto root = list(config_.root, 0, {}, true)) {
            stack.push_back(std::move(*root));
        }
        while (!stack.empty() && !stopped_) {
            ListedFolder& folder = stack.back();
            if (folder.next == folder.entries.size()) {
                stack.pop_back();
                continue;
            }
            // The index advances before the visit, so the folder continues with the following
            // entry when its subfolder leaves the stack.
            const ListedEntry entry = std::move(folder.entries[folder.next++]);
            if (auto sub = visit(folder, entry)) {
                stack.push_back(std::move(*sub));  // `folder` is not used after this
            }
        }
        // Also reached after an early stop, with whatever was collected until then.
        apply_cue_sheets(outcome_.files, outcome_.cue_sheets);
        return std::move(outcome_);
    }

  private:
    // Lists one folder, its excluded entries left out; each entry is looked at with lstat while
    // the folder's handle is open, which is closed before anything else is opened.
    std::optional<ListedFolder> list(const stdfs::path& path, std::size_t depth,
                                     std::vector<std::string> relative, bool follow) {
        auto opened = settings_.open_directory(path, follow);
        if (!opened) {
            traversal_error(path, opened.error());
            return std::nullopt;
        }
        DIR* dir = opened->get();
        const int fd = ::dirfd(dir);
        // Copied before `relative` is moved into the folder. The extra last slot is overwritten
        // with each entry's name, so one vector serves the whole listing.
        std::vector<std::string> names = relative;
        names.emplace_back();
        ListedFolder folder{path, depth, std::move(relative), {}, 0};
        for (;;) {
            // readdir returns null both at the end and on an error, and leaves errno alone at the
            // end. Without the reset, an older errno would look like a read error.
            errno = 0;
            const dirent* item = ::readdir(dir);
            if (item == nullptr) {
                // The entries read so far are kept and visited, but the outcome is marked
                // incomplete.
                if (errno != 0) {
                    traversal_error(path, std::error_code(errno, std::generic_category()));
                }
                break;
            }
            const std::string_view name = item->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            names.back() = name;
            // Left out at this point, an ignored entry is never examined with lstat, and an
            // ignored folder is never entered.
            if (is_ignored_relative_path(names, config_.excludes)) {
                continue;
            }
            ListedEntry entry;
            entry.name = name;
            entry.type_hint = item->d_type;
            // The failure is only recorded here; what it means depends on the kind of entry, which
            // the visit decides.
            if (::fstatat(fd, item->d_name, &entry.info, AT_SYMLINK_NOFOLLOW) != 0) {
                entry.stat_error = errno;
            }
            folder.entries.push_back(std::move(entry));
        }
        return folder;
    }

    // Handles one entry; answers the listed subfolder to descend into, if any.
    std::optional<ListedFolder> visit(const ListedFolder& folder, const ListedEntry& entry) {
        const stdfs::path path = folder.path / entry.name;
        const std::size_t depth = folder.depth + 1;
        if (cancel_.is_cancelled()) {
            stopped_ = true;
            return std::nullopt;
        }
        const bool stat_ok = entry.stat_error == 0;
        // When the lstat failed, the listing's hint is the only sign that the entry is a folder.
        const bool is_folder = stat_ok ? S_ISDIR(entry.info.st_mode) : entry.type_hint == DT_DIR;
        if (is_folder) {
            // A folder that cannot be examined hides everything below it, so it is a traversal
            // error rather than a silent skip.
            if (!stat_ok) {
                traversal_error(path, std::error_code(entry.stat_error, std::generic_category()));
                return std::nullopt;
            }
            if (!text::is_valid_utf8(entry.name)) {
                log::warn(kLibrarySyncTarget, "Skipping a folder whose path is not valid UTF-8",
                          {{"path", mediascan::path_text_of(path)}});
                return std::nullopt;
            }
            // With `max_depth` 3, folders at depths 1 and 2 are listed and one at depth 3 is not,
            // so collected files lie at most three names below the root.
            if (depth >= settings_.limits.max_depth) {
                return std::nullopt;
            }
            std::vector<std::string> relative = folder.relative;
            relative.push_back(entry.name);
            return list(path, depth, std::move(relative), false);
        }
        if (stat_ok && !S_ISREG(entry.info.st_mode)) {
            return std::nullopt;  // links, FIFOs, devices and sockets are not collected
        }
        // An unknown type goes on to the file checks, because it may be an audio file whose failed
        // lstat has to make the outcome incomplete.
        if (!stat_ok && entry.type_hint != DT_REG && entry.type_hint != DT_UNKNOWN) {
            return std::nullopt;
        }
        collect_file(path, entry);
        return std::nullopt;
    }

    // Sorts by name alone: cue sheet first, then audio, then lyrics; other names are dropped.
    void collect_file(const stdfs::path& path, const ListedEntry& entry) {
        const bool stat_ok = entry.stat_error == 0;
        if (has_cue_sheet_extension(entry.name)) {
            if (outcome_.cue_sheets.size() < settings_.limits.max_cue_sheets && stat_ok) {
                outcome_.cue_sheets.push_back({path, mediascan::mtime_ms_from(entry.info.st_mtim)});
            }
            return;
        }
        if (::zuno::fs::is_supported_audio_extension(entry.name)) {
            collect_audio(path, entry);
            return;
        }
        if (mediascan::lyrics::is_lyrics_sidecar_path(entry.name)) {
            if (!text::is_valid_utf8(entry.name)) {
                return;
            }
            // Unlike the audio limit, this one sets a flag and lets the walk go on, so audio files
            // are still collected.
            if (outcome_.sidecars.size() >= settings_.limits.max_sidecars) {
                outcome_.sidecars_truncated = true;
                return;
            }
            if (stat_ok) {
                mediascan::lyrics::sidecar_index_insert(
                    outcome_.sidecars, path, mediascan::mtime_ms_from(entry.info.st_mtim),
                    static_cast<std::uint64_t>(entry.info.st_size));
            }
        }
    }

    // The order of the checks matters: the limit ends the walk, an unusable name skips the file
    // without marking the outcome, and only then does a failed lstat count as incomplete.
    void collect_audio(const stdfs::path& path, const ListedEntry& entry) {
        // With `max_files` 2, the third audio name met ends the walk. The outcome is marked
        // incomplete because files not listed may well exist.
        if (outcome_.files.size() >= settings_.limits.max_files) {
            log::warn(kLibrarySyncTarget,
                      "Too many files in one library root; the rest is not scanned",
                      {{"path", mediascan::path_text_of(config_.root)}});
            outcome_.incomplete = true;
            stopped_ = true;
            return;
        }
        // A lossy path text would name no file: such a name is skipped for good, and never
        // makes the listing incomplete.
        if (!text::is_valid_utf8(entry.name)) {
            log::warn(kLibrarySyncTarget, "Skipping a file whose path is not valid UTF-8",
                      {{"path", mediascan::path_text_of(path)}});
            return;
        }
        // The file was listed but its size and time are unknown. It must not pass for absent,
        // hence the mark.
        if (entry.stat_error != 0) {
            outcome_.incomplete = true;
            return;
        }
        std::string path_text = mediascan::path_text_of(path);
        if (!domain::cue::is_cue_safe_path(path_text)) {
            log::warn(kLibrarySyncTarget,
                      "Skipping a file whose path holds a control character Zuno reserves",
                      {{"path", path_text}});
            return;
        }
        ScannedFile file;
        file.path = path;
        file.path_text = std::move(path_text);
        file.size_bytes =
            mediascan::clamp_size_bytes(static_cast<std::uintmax_t>(entry.info.st_size));
        file.mtime_ms = mediascan::mtime_ms_from(entry.info.st_mtim);
        outcome_.files.push_back(std::move(file));
    }

    // Records the failure and returns, so the rest of the tree is still walked.
    void traversal_error(const stdfs::path& path, std::error_code error) {
        log::error(kLibrarySyncTarget, "Scan traversal error, aborting cleanup pass",
                   {{"error", fmt::format("{}: {}", path_display(path), error.message())}});
        outcome_.incomplete = true;
    }

    const RootSyncConfig& config_;
    const runtime::CancellationToken& cancel_;
    const WalkSettings& settings_;
    WalkOutcome outcome_;
    bool stopped_ = false;
};

}  // namespace

std::expected<DirHandle, std::error_code> open_directory(const stdfs::path& folder,
                                                         bool follow_link) {
    // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
    // out of programs started meanwhile. O_NOFOLLOW, added below, concerns the last name of the
    // path only; links in earlier names are still followed.
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!follow_link) {
        flags |= O_NOFOLLOW;
    }
    const int fd = ::open(folder.c_str(), flags);
    if (fd < 0) {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // Saved first because close may overwrite errno. The descriptor is closed by hand only on
        // this path: after a successful fdopendir it belongs to the DIR.
        const int error = errno;
        ::close(fd);
        return std::unexpected(std::error_code(error, std::generic_category()));
    }
    return DirHandle(dir);
}

WalkOutcome walk_library_root(const RootSyncConfig& config,
                              const runtime::CancellationToken& cancel,
                              const WalkSettings& settings) {
    return RootWalk(config, cancel, settings).run();
}

}  // namespace zuno::core::librarysync
