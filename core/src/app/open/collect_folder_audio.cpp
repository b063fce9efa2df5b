/*
 * Holds the parts of folder handling that show no dialog themselves: mapping the dialog's answer
 * to a choice, making the folder's path canonical, and walking it for audio files. The walk keeps
 * its own stack instead of recursing and is bounded in entries, depth and files. File-system
 * errors end the affected folder or skip the entry; they are not thrown.
 */
#include <algorithm>
#include <system_error>
#include <utility>

#include "zuno/core/app/open/dropped_folder.hpp"
#include "zuno/fs/audio_extension.hpp"

namespace zuno::core::app::open {
namespace {

struct PendingFolder {
    std::filesystem::path path;
    std::size_t depth = 0;
};

}  // namespace

DropFolderChoice drop_folder_choice(dialogs::MessageAnswer answer, bool add_offered) {
    switch (answer) {
        case dialogs::MessageAnswer::Yes:
            // Yes means Add only in the three-button dialog; without that offer it falls back to
            // Cancel.
            return add_offered ? DropFolderChoice::Add : DropFolderChoice::Cancel;
        case dialogs::MessageAnswer::No:
        // Play is the No button when adding is offered and the Ok button when it is not.
        case dialogs::MessageAnswer::Ok:
            return DropFolderChoice::Play;
        case dialogs::MessageAnswer::Cancel:
        case dialogs::MessageAnswer::Closed:
            return DropFolderChoice::Cancel;
    }
    return DropFolderChoice::Cancel;
}

std::expected<std::filesystem::path, std::error_code> resolve_dropped_folder(
    const std::filesystem::path& folder) {
    std::error_code error;
    auto canonical = std::filesystem::canonical(folder, error);
    if (error) {
        return std::unexpected(error);
    }
    return canonical;
}

FolderAudio collect_folder_audio(const std::filesystem::path& folder) {
    FolderAudio found;
    std::vector<PendingFolder> stack{{folder, 0}};
    std::size_t entries = 0;
    // One entry of the listing; false when a bound stops the walk.
    const auto visit = [&](const std::filesystem::directory_entry& entry, std::size_t depth) {
        if (++entries > kMaxFolderWalkEntries) {
            return false;
        }
        std::error_code type_error;
        // Reports the link itself rather than its target, so a link back to a parent folder cannot
        // make the walk loop.
        const auto status = entry.symlink_status(type_error);
        if (type_error || std::filesystem::is_symlink(status)) {
            return true;  // a link is never followed
        }
        if (std::filesystem::is_directory(status)) {
            // Folders below the depth limit are passed over without marking the result as cut
            // short.
            if (depth < kMaxFolderWalkDepth) {
                stack.push_back({entry.path(), depth + 1});
            }
            return true;
        }
        if (!fs::is_supported_audio_extension(entry.path())) {
            return true;
        }
        // Checked before adding, so exactly kMaxFolderWalkFiles files is still a complete result;
        // one more supported file cuts it short.
        if (found.files.size() >= kMaxFolderWalkFiles) {
            return false;
        }
        found.files.push_back(entry.path());
        return true;
    };
    while (!stack.empty() && !found.cut_short) {
        // Moved out before the pop, because visit pushes onto the same stack while this folder is
        // being listed.
        const PendingFolder current = std::move(stack.back());
        stack.pop_back();
        std::error_code error;
        std::filesystem::directory_iterator listing(current.path, error);
        // A folder that cannot be listed, or stops listing, is left at that point.
        for (const std::filesystem::directory_iterator end; !error && listing != end;
             listing.increment(error)) {
            if (!visit(*listing, current.depth)) {
                found.cut_short = true;
                break;
            }
        }
    }
    // Component by component, each component by its bytes.
    std::sort(found.files.begin(), found.files.end());
    return found;
}

}  // namespace zuno::core::app::open
