/*
 * Turns paths reported by the folder watcher into a batch of audio and sidecar files waiting to be
 * synced. A reported path is filtered first; if it is a new folder, the folder is watched and
 * searched for audio files. The results go into sets, so a path reported repeatedly is held once.
 * Each accepted report also moves the flush time, which the owner of the batch can act on by
 * calling take.
 */
#include "zuno/core/librarysync/sync_intake.hpp"

#include <sys/stat.h>

#include <vector>

#include "librarysync/sync_tree_walk.hpp"
#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/folder_listing.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/audio_extension.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace log = domain::log;

// Counts the path parts under the root: for the root /music, /music/a/b gives 2 and /music itself,
// whose relative form is a dot, gives 0.
std::size_t names_below_root(const stdfs::path& path, const stdfs::path& root) {
    std::size_t count = 0;
    for (const auto& part : path.lexically_relative(root)) {
        count += part.empty() || part == "." ? 0 : 1;
    }
    return count;
}

// Because lstat does not follow links, a symbolic link to a folder does not count as one.
bool is_plain_folder(const stdfs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void watch_or_log(const WatchFolder& watch, const stdfs::path& folder, const char* message) {
    if (auto watched = watch(folder); !watched) {
        log::warn(kLibrarySyncTarget, message,
                  {{"path", domain::text::utf8_lossy(folder.native())},
                   {"error", watched.error().message()}});
    }
}

// The audio files of a new folder, after watching it and every folder below it.
std::vector<stdfs::path> take_in_new_folder(const IntakeContext& context,
                                            const stdfs::path& folder) {
    const std::size_t depth = names_below_root(folder, context.config.root);
    // This test must precede the subtraction below, which is unsigned and would wrap around for a
    // deeper folder.
    if (depth > kMaxWatchDepth) {
        return {};
    }
    std::vector<stdfs::path> audio;
    const auto walk = [&] {
        SyncTreeVisitor visitor;
        visitor.folder = [&](const stdfs::path& found) {
            watch_or_log(*context.watch, found,
                         "Could not watch a new folder; the periodic rescan covers it");
        };
        visitor.file = [&](const stdfs::path& file) {
            if (::zuno::fs::is_supported_audio_extension(file)) {
                audio.push_back(file);
            }
        };
        walk_sync_tree(context.config, folder, true, kMaxWatchDepth - depth, visitor);
    };
    if (context.run_walk) {
        // The walk refers to locals of this function, so run_walk has to finish it before
        // returning.
        context.run_walk(walk);
    } else {
        walk();
    }
    return audio;
}

// Spreads the input bits over the whole word by alternating xor-shifts and multiplications;
// overflow simply wraps in unsigned arithmetic.
std::uint64_t mix_seed(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace

std::size_t SeededPathHash::operator()(const stdfs::path& path) const noexcept {
    return static_cast<std::size_t>(mix_seed(stdfs::hash_value(path) ^ seed));
}

// The second set gets a derived seed, so the two do not hash paths alike.
PendingBatch::PendingBatch(std::uint64_t seed)
    : audio(0, SeededPathHash{seed}), sidecars(0, SeededPathHash{mix_seed(seed)}) {}

// Empties the batch and clears both times, so the next path starts a new waiting period. The paths
// come out in hash order, not in order of arrival.
PendingPaths PendingBatch::take() {
    PendingPaths out;
    out.audio.assign(audio.begin(), audio.end());
    out.sidecars.assign(sidecars.begin(), sidecars.end());
    audio.clear();
    sidecars.clear();
    first_pending_at.reset();
    flush_at.reset();
    return out;
}

void intake_reported_path(const IntakeContext& context, PendingBatch& batch,
                          const stdfs::path& path, runtime::Clock::TimePoint now) {
    if (is_ignored_sync_path(context.config, path)) {
        return;
    }
    std::vector<stdfs::path> collected;
    if (context.watch != nullptr && *context.watch && is_plain_folder(path)) {
        collected = take_in_new_folder(context, path);
    }
    // The extension alone decides here, so a path whose file has already gone is collected as
    // well.
    if (::zuno::fs::is_supported_audio_extension(path)) {
        collected.push_back(path);
    }
    const bool sidecar = has_cue_sheet_extension(path.filename().native()) ||
                         mediascan::lyrics::is_lyrics_sidecar_path(path);
    if (collected.empty() && !sidecar) {
        return;
    }
    // A full set accepts no more paths, which bounds its memory during a burst of changes.
    if (sidecar && batch.sidecars.size() < kPendingSetCap) {
        batch.sidecars.insert(path);
    }
    if (!batch.first_pending_at) {
        batch.first_pending_at = now;
    }
    for (stdfs::path& audio : collected) {
        if (batch.audio.size() < kPendingSetCap) {
            batch.audio.insert(std::move(audio));
        }
    }
    // Both sets count together towards the cap, and reaching it makes the flush due at once.
    if (batch.audio.size() + batch.sidecars.size() >= kPendingSetCap) {
        batch.flush_at = now;
    } else {
        // Each new path postpones the flush by the quiet time, but never past the cap counted from
        // the first one. With a quiet time of 2 s and a cap of 10 s, paths at 0 s and 9 s give a
        // flush at 10 s, not 11 s.
        batch.flush_at =
            std::min(now + context.timings.quiet, *batch.first_pending_at + context.timings.cap);
    }
}

// Only the folder callback is set, so this walk adds watches and collects no files. A folder that
// cannot be watched is logged, and its failure is not reported to the walk.
void watch_root_folder(const WatchFolder& watch, const RootSyncConfig& config) {
    SyncTreeVisitor visitor;
    visitor.folder = [&](const stdfs::path& folder) {
        watch_or_log(watch, folder, "Could not watch a folder; the periodic rescan covers it");
    };
    walk_sync_tree(config, config.root, false, kMaxWatchDepth, visitor);
}

}  // namespace zuno::core::librarysync
