#pragma once
// The listing phase of a full scan: one depth-first pass over a root's folder tree that opens no
// audio file. From the listing alone (types, sizes and times by lstat) it collects the audio
// files, the CUE sheets (then applied, so a divided file becomes one entry per track) and an
// index of the sidecar lyrics files, and says whether the listing missed part of the tree.
#include <dirent.h>

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "zuno/core/librarysync/scanned_file.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/runtime/cancellation.hpp"

namespace zuno::core::librarysync {

struct WalkOutcome {
    // The listed audio files in listing order (less those the CUE step divided), then the CUE
    // track entries it added.
    std::vector<ScannedFile> files;
    std::vector<CueSheetRef> cue_sheets;
    mediascan::lyrics::SidecarIndex sidecars;
    bool sidecars_truncated = false;  // a sidecar was left out because the index was full
    // The listing missed part of the tree: a traversal error, an audio file whose size and time
    // could not be read, or the file limit. The scan then marks nothing missing.
    bool incomplete = false;
};

struct WalkLimits {
    std::size_t max_depth = 32;  // a folder at this depth is listed, its entries are not
    std::size_t max_files = 1'000'000;
    std::size_t max_cue_sheets = 50'000;
    std::size_t max_sidecars = 200'000;
};

struct DirCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Opens a folder for listing; `follow_link` is set for the root only. The error is the system's.
using DirectoryOpener = std::function<std::expected<DirHandle, std::error_code>(
    const std::filesystem::path& folder, bool follow_link)>;

// The opener the walk uses unless a test stands in: open(2) with O_DIRECTORY, and O_NOFOLLOW
// unless `follow_link`.
std::expected<DirHandle, std::error_code> open_directory(const std::filesystem::path& folder,
                                                         bool follow_link);

struct WalkSettings {
    WalkLimits limits;
    DirectoryOpener open_directory = &librarysync::open_directory;
};

// Blocking; no failure result: every problem ends in a log line, a flag or a skipped entry.
// Cancellation ends the listing early without setting `incomplete`; the CUE step still runs on
// what was collected. Holds one folder handle at a time: a folder's entries are listed and
// looked at, then the handle is closed before any subfolder is opened.
WalkOutcome walk_library_root(const RootSyncConfig& config,
                              const runtime::CancellationToken& cancel,
                              const WalkSettings& settings = {});

}  // namespace zuno::core::librarysync
