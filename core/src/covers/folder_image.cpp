/*
 * Finds the best cover image lying in a music folder, stores it as a cover and remembers the
 * answer for a while. A lookup asks the cache first; on a miss it ranks the folder's files, reads
 * the winner and passes its bytes to store_cover_art. Finding nothing is remembered like a
 * success, so a folder without a usable image is not scanned again on each call. The cache guards
 * its map with a mutex that is not held during the file work.
 */
#include "zuno/core/covers/folder_image.hpp"

#include <sys/stat.h>

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "zuno/domain/log.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::covers {
namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kFolderImageTarget = "zuno_lib::covers";

// The rank of a lowercased file name as a cover candidate, or nothing.
std::optional<int> candidate_rank(std::string_view name) {
    const auto stem = domain::text::file_stem(name);
    const auto extension = domain::text::file_extension(name);
    if (extension != "jpg" && extension != "jpeg" && extension != "png" && extension != "webp")
        return std::nullopt;
    constexpr std::array<std::string_view, 4> kStems = {"cover", "folder", "front", "album"};
    // The position in kStems is the rank, and lower wins: "cover.png" is 0, "album.jpg" is 3.
    // Stems must match in full, so "cover2.jpg" is no candidate.
    for (std::size_t rank = 0; rank < kStems.size(); ++rank) {
        if (stem == kStems[rank])
            return static_cast<int>(rank);
    }
    if (stem.starts_with("albumart"))
        return 4;
    return std::nullopt;
}

bool is_candidate_file(const stdfs::path& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link is not a regular file here and is passed
    // over.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    return size >= 1 && size <= kMaxFolderImageBytes;
}

struct Candidate {
    int rank = 0;
    std::string name;  // lowercased
    stdfs::path path;
};

std::optional<Candidate> best_candidate(const stdfs::path& folder) {
    std::error_code error;
    stdfs::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::optional<Candidate> best;
    for (; entries != stdfs::directory_iterator(); entries.increment(error)) {
        if (error)
            break;
        const auto& path = entries->path();
        std::string name = domain::text::lowercase_full(path.filename().native());
        const auto rank = candidate_rank(name);
        if (!rank || !is_candidate_file(path))
            continue;
        // Directory order is unspecified, so ties in rank are settled by name: "cover.jpg" beats
        // "cover.png" whichever is listed first. Names that differ only in case compare equal, and
        // the one seen first stays.
        if (!best || std::tie(*rank, name) < std::tie(best->rank, best->name))
            best = Candidate{*rank, std::move(name), path};
    }
    return best;
}

std::string error_text(const domain::AppError& error) {
    auto chain = error.source_chain_text();
    return chain.empty() ? error.message() : error.message() + ": " + chain;
}

std::optional<StoredCover> folder_cover(const ipc::AppFolders& folders, const stdfs::path& folder,
                                        const ImageDecoder& decode) {
    auto candidate = best_candidate(folder);
    if (!candidate)
        return std::nullopt;
    // The cap is applied again because the file may have grown since its size was checked.
    auto bytes = fs::read_file_capped(candidate->path, kMaxFolderImageBytes);
    if (!bytes)
        return std::nullopt;
    auto stored = store_cover_art(folders, *bytes, CoverSource::Folder, decode);
    if (!stored) {
        // Only an image that was found, read and then refused is logged; a folder without a
        // candidate stays silent.
        domain::log::warn(
            kFolderImageTarget, "Folder image could not be used as a cover",
            {{"folder", fs::path_display(folder)}, {"error", error_text(stored.error())}});
        return std::nullopt;
    }
    return std::move(*stored);
}

}  // namespace

FolderImageCache::FolderImageCache(Clock clock) : clock_(std::move(clock)) {}

// An empty outer optional means the folder must be looked at; a filled one holding an empty answer
// means it was looked at and gave no cover.
std::optional<std::optional<StoredCover>> FolderImageCache::fresh(
    const std::filesystem::path& folder, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(folder);
    // An entry exactly kFreshFor old already counts as stale. It stays in the map until it is
    // replaced or cleared out.
    if (found == entries_.end() || now - found->second.made >= kFreshFor)
        return std::nullopt;
    return found->second.answer;
}

void FolderImageCache::remember(const std::filesystem::path& folder,
                                std::chrono::steady_clock::time_point made,
                                std::optional<StoredCover> answer) {
    std::lock_guard lock(mutex_);
    // A full map first loses its stale entries and, if that frees no room, all of them. The limit
    // is tested before the insert, so replacing a known folder can trigger this too.
    if (entries_.size() >= kMaxEntries) {
        std::erase_if(entries_,
                      [made](const auto& entry) { return made - entry.second.made >= kFreshFor; });
        if (entries_.size() >= kMaxEntries)
            entries_.clear();
    }
    entries_.insert_or_assign(folder, Entry{made, std::move(answer)});
}

std::size_t FolderImageCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<StoredCover> use_folder_image_as_cover(const ipc::AppFolders& folders,
                                                     const std::filesystem::path& folder,
                                                     FolderImageCache& cache,
                                                     const ImageDecoder& decode) {
    // The time is taken once, before the folder is read, so an answer's age includes the time
    // spent making it.
    const auto now = cache.now();
    if (auto remembered = cache.fresh(folder, now))
        return std::move(*remembered);
    auto answer = folder_cover(folders, folder, decode);
    cache.remember(folder, now, answer);
    return answer;
}

}  // namespace zuno::core::covers
