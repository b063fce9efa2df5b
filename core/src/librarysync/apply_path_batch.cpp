/*
 * Turns paths reported as changed under one library root into updates of the track store. Paths
 * are first split into audio files and sidecars (cue sheets and lyrics); the sidecars are then
 * resolved to audio files, and each audio path is checked, looked up on disk, and either skipped,
 * forgotten or applied. A file divided by a cue sheet is stored as its cue tracks in place of one
 * whole-file track. One tag reader serves the whole batch, and a batch that runs to its end with a
 * change emits a single library event.
 */
#include "zuno/core/librarysync/apply_path_batch.hpp"

#include <sys/stat.h>

#include <set>
#include <unordered_set>

#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/apply_changes.hpp"
#include "zuno/core/librarysync/folder_listing.hpp"
#include "zuno/core/librarysync/root_availability.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/audio_extension.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace log = domain::log;

// A reader given in the parts wins, then the syncer's own reader parts; failing both, new parts
// are built around a new Covers. flush_pending_paths therefore calls this once for a batch, not
// once for a path.
TagReader reader_of(const LibrarySyncer& syncer, const ChangeApplyParts& parts) {
    if (parts.read) {
        return parts.read;
    }
    return library_file_reader(
        syncer.reader_parts
            ? syncer.reader_parts
            : program_reader_parts(std::make_shared<covers::Covers>(syncer.folders)));
}

// Runs `task` on the blocking pool and waits; `fallback` when it fails.
template <class F, class R = std::invoke_result_t<F>>
R on_blocking_pool(const LibrarySyncer& syncer, F task, R fallback) {
    try {
        return syncer.runtime->spawn_blocking(std::move(task)).join();
    } catch (...) {
        return fallback;
    }
}

// Counts the names from the root down to the path, leaving out empty and "." parts: with the root
// "/m", "/m/a/b.flac" gives 2 and "/m" itself gives 0.
std::size_t names_below(const stdfs::path& path, const stdfs::path& root) {
    std::size_t count = 0;
    for (const auto& part : path.lexically_relative(root)) {
        count += part.empty() || part == "." ? 0 : 1;
    }
    return count;
}

bool process_with_reader(const LibrarySyncer& syncer, const RootSyncConfig& config,
                         const stdfs::path& path, const ChangeApplyParts& parts,
                         const TagReader& read) {
    store::SyncStore& store = *syncer.store;
    if (!::zuno::fs::lies_inside(path, config.root)) {
        return false;
    }
    if (names_below(path, config.root) > kMaxChangeDepth) {
        return false;
    }
    // A lossy path text names no file: such a path is never read, nor forgotten by the lossy
    // text, which could be another file's.
    if (!domain::text::is_valid_utf8(path.native())) {
        log::warn(kLibrarySyncTarget, "Skipping a file whose path is not valid UTF-8",
                  {{"path", mediascan::path_text_of(path)}});
        return false;
    }
    // Tested before the disk is looked at, so an ignored path is forgotten even while its file
    // still exists.
    if (is_ignored_sync_path(config, path)) {
        return forget_path(store, path);
    }
    struct stat info {};
    // A failed lstat alone does not prove that the file is gone: on an unmounted root every path
    // fails. The path is forgotten only while the root can be reached; otherwise its tracks are
    // left alone.
    if (::lstat(path.c_str(), &info) != 0) {
        const bool reachable = parts.probe_root_reachable
                                   ? parts.probe_root_reachable(config.root)
                                   : probe_root_reachable(syncer.runtime, config.root);
        return reachable ? forget_path(store, path) : false;
    }
    // lstat does not follow links, so a symbolic link shows up as itself here and is left out just
    // like a folder.
    if (S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode)) {
        return false;
    }
    ScannedFile entry;
    entry.path = path;
    entry.path_text = mediascan::path_text_of(path);
    if (!domain::cue::is_cue_safe_path(entry.path_text)) {
        log::warn(kLibrarySyncTarget,
                  "Skipping a file whose path holds a control character Zuno reserves",
                  {{"path", entry.path_text}});
        return false;
    }
    entry.size_bytes = mediascan::clamp_size_bytes(static_cast<std::uintmax_t>(info.st_size));
    entry.mtime_ms = mediascan::mtime_ms_from(info.st_mtim);

    const auto items = on_blocking_pool(
        syncer, [entry] { return scan_cue_sheets_for_file(entry); }, std::vector<ScannedFile>());
    // The path texts the sheets give now. If a sheet shrinks from 12 tracks to 10, the set holds
    // 10 texts and the other two are open to retirement; with no items it is empty and the file is
    // applied as one whole track below.
    std::set<std::string> keep;
    for (const ScannedFile& item : items) {
        keep.insert(item.path_text);
    }
    bool changed = retire_cue_tracks(store, entry.path_text, keep);
    if (!items.empty()) {
        changed = soft_delete_missing_tracks(store, entry.path_text) || changed;
        for (const ScannedFile& item : items) {
            // The call stands left of the "||" so that it runs for every item; with `changed`
            // first, one success would skip all later items.
            changed = apply_changed_path(syncer, config, item, read) || changed;
        }
        return changed;
    }
    return apply_changed_path(syncer, config, entry, read) || changed;
}

}  // namespace

// Keeps the reported order within each list; a path that is neither audio, cue sheet nor lyrics is
// dropped.
PendingPaths classify_reported_paths(std::span<const stdfs::path> paths) {
    PendingPaths pending;
    for (const stdfs::path& path : paths) {
        if (::zuno::fs::is_supported_audio_extension(path)) {
            pending.audio.push_back(path);
        } else if (has_cue_sheet_extension(path.filename().native()) ||
                   mediascan::lyrics::is_lyrics_sidecar_path(path)) {
            pending.sidecars.push_back(path);
        }
    }
    return pending;
}

bool process_changed_path(const LibrarySyncer& syncer, const RootSyncConfig& config,
                          const stdfs::path& path, const ChangeApplyParts& parts) {
    return process_with_reader(syncer, config, path, parts, reader_of(syncer, parts));
}

bool flush_pending_paths(const LibrarySyncer& syncer, const RootSyncConfig& config,
                         PendingPaths pending, const runtime::CancellationToken& cancel,
                         const ChangeApplyParts& parts) {
    std::vector<stdfs::path> audio = std::move(pending.audio);
    if (!pending.sidecars.empty()) {
        const auto resolved = on_blocking_pool(
            syncer,
            [sidecars = std::move(pending.sidecars)] { return resolve_sidecar_paths(sidecars); },
            std::set<stdfs::path>());
        // Keeps a file from being applied twice when both it and its sidecar were reported: with
        // audio "a.flac" and resolved "a.flac" and "b.flac", only "b.flac" is added. The cap
        // counts added paths alone, and as the resolved set is ordered, the first ones in path
        // order get the places.
        std::unordered_set<std::string> known;
        for (const stdfs::path& path : audio) {
            known.insert(path.native());
        }
        std::size_t added = 0;
        for (const stdfs::path& path : resolved) {
            if (added == kMaxSidecarAudioPaths) {
                break;
            }
            if (known.insert(path.native()).second) {
                audio.push_back(path);
                ++added;
            }
        }
    }
    const TagReader read = reader_of(syncer, parts);
    bool changed = false;
    for (const stdfs::path& path : audio) {
        // Looked at between paths, so a path already begun is finished before the batch stops.
        if (cancel.is_cancelled()) {
            return false;
        }
        changed = process_with_reader(syncer, config, path, parts, read) || changed;
    }
    if (changed && syncer.events) {
        syncer.events->emit(ipc::events::DomainLibraryChanged{});
    }
    return changed;
}

bool apply_path_batch(const LibrarySyncer& syncer, const RootSyncConfig& config,
                      std::span<const stdfs::path> paths, const runtime::CancellationToken& cancel,
                      const ChangeApplyParts& parts) {
    return flush_pending_paths(syncer, config, classify_reported_paths(paths), cancel, parts);
}

}  // namespace zuno::core::librarysync
