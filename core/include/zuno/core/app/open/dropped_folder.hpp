#pragma once
// A folder among the handed paths: the question whether to add it to the library or play it
// once, and the bounded walk that gathers its audio files for playing once.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <system_error>
#include <vector>

#include "zuno/core/dialogs/dialog_service.hpp"

namespace zuno::core::app::open {

// The walk's bounds: directory entries over the whole walk, audio files, folder levels below
// the dropped folder.
inline constexpr std::size_t kMaxFolderWalkEntries = 20'000;
inline constexpr std::size_t kMaxFolderWalkFiles = 500;
inline constexpr std::size_t kMaxFolderWalkDepth = 5;

enum class DropFolderChoice { Add, Play, Cancel };

// The answer of the question as a choice: yes adds (when adding was offered, else cancels), no
// and ok play, cancel and a closed dialog cancel.
DropFolderChoice drop_folder_choice(dialogs::MessageAnswer answer, bool add_offered);

// The canonical absolute form of the folder, or why it cannot be had.
std::expected<std::filesystem::path, std::error_code> resolve_dropped_folder(
    const std::filesystem::path& folder);

struct FolderAudio {
    std::vector<std::filesystem::path> files;  // sorted by components, each by its bytes
    bool cut_short = false;                    // a bound stopped the walk
};

// The supported audio files of the folder and its sub-folders up to five levels down, walked
// with an explicit stack in listing order. Symbolic links are skipped whatever they point to; a
// folder that cannot be listed is skipped. More than 20,000 entries, or a 501st audio file,
// stop the walk with `cut_short`; what was found so far is kept.
FolderAudio collect_folder_audio(const std::filesystem::path& folder);

}  // namespace zuno::core::app::open
