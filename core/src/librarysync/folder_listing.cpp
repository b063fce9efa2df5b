/*
 * Works from folder listings to tell which CUE tracks divide one audio file and which audio files
 * a changed sidecar may affect. Both answers go through the same capped listing, which yields
 * fewer entries instead of an error when a folder cannot be read to its end. The code here looks
 * at names, sizes and times, and leaves dividing the files by their sheets to apply_cue_sheets.
 */
#include "zuno/core/librarysync/folder_listing.hpp"

#include <sys/stat.h>

#include <system_error>

#include "zuno/core/librarysync/cuescan.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/audio_extension.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace text = domain::text;

// The first `limit` entries of a folder, in listing order; none when it cannot be listed.
std::vector<stdfs::path> list_entries(const stdfs::path& folder, std::size_t limit) {
    std::vector<stdfs::path> out;
    std::error_code error;
    stdfs::directory_iterator entries(folder, error);
    // `limit` counts entries of every kind: with a limit of 3, a folder listing two images, a
    // sheet and then a song does not show the song. A failed step ends the loop and keeps what was
    // read so far.
    for (std::size_t read = 0; !error && entries != stdfs::directory_iterator() && read < limit;
         entries.increment(error), ++read) {
        out.push_back(entries->path());
    }
    return out;
}

// lstat does not follow links, so a symbolic link gives none even when it points to a regular
// file.
std::optional<struct stat> regular_file_info(const stdfs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return info;
}

// The file name's stem (before its last dot; a name whose only dot is first is its own stem),
// lower-cased.
std::string lower_stem(const stdfs::path& path) {
    return text::lowercase_full(text::file_stem(text::utf8_lossy(path.filename().native())));
}

}  // namespace

bool has_cue_sheet_extension(std::string_view name) {
    return text::has_extension_ascii_ci(name, "cue");
}

std::vector<stdfs::path> list_folder_audio_files(const stdfs::path& folder, std::size_t limit) {
    std::vector<stdfs::path> out;
    for (stdfs::path& entry : list_entries(folder, limit)) {
        if (::zuno::fs::is_supported_audio_extension(entry)) {
            out.push_back(std::move(entry));
        }
    }
    return out;
}

// Empty when no sheet divides `file`. The folder's audio files go to apply_cue_sheets together and
// are narrowed down afterwards by path, so `file.path` has to be spelled as the listing spells it:
// its folder plus its name.
std::vector<ScannedFile> scan_cue_sheets_for_file(const ScannedFile& file) {
    const stdfs::path folder = file.path.parent_path();
    const std::vector<stdfs::path> entries = list_entries(folder, kMaxCueFolderEntries);
    std::vector<CueSheetRef> sheets;
    for (const stdfs::path& entry : entries) {
        if (has_cue_sheet_extension(entry.filename().native())) {
            if (const auto info = regular_file_info(entry)) {
                sheets.push_back({entry, mediascan::mtime_ms_from(info->st_mtim)});
            }
        }
    }
    if (sheets.empty()) {
        return {};  // the common case: nothing divides the file, so its neighbours stay unread
    }
    std::vector<ScannedFile> files;
    for (const stdfs::path& entry : entries) {
        if (::zuno::fs::is_supported_audio_extension(entry)) {
            ScannedFile listed;
            // An audio entry that is not a regular file stays in the list with its default size
            // and time, whereas such a sheet is left out.
            if (const auto info = regular_file_info(entry)) {
                listed.size_bytes =
                    mediascan::clamp_size_bytes(static_cast<std::uintmax_t>(info->st_size));
                listed.mtime_ms = mediascan::mtime_ms_from(info->st_mtim);
            }
            listed.path_text = mediascan::path_text_of(entry);
            listed.path = entry;
            files.push_back(std::move(listed));
        }
    }
    apply_cue_sheets(files, sheets);
    std::vector<ScannedFile> tracks;
    for (ScannedFile& entry : files) {
        if (entry.cue && entry.path == file.path) {
            tracks.push_back(std::move(entry));
        }
    }
    return tracks;
}

// Needs only the sidecar's name and a listing of the folder, so a sidecar that has been deleted
// still finds its audio files.
std::set<stdfs::path> resolve_sidecar_paths(std::span<const stdfs::path> sidecars) {
    std::set<stdfs::path> affected;
    for (const stdfs::path& sidecar : sidecars) {
        const stdfs::path folder = sidecar.parent_path();
        if (has_cue_sheet_extension(sidecar.filename().native())) {
            // The sheet is not read, so the audio files listed beside it all count as affected,
            // whatever their names.
            for (stdfs::path& audio : list_folder_audio_files(folder, kMaxSheetFolderEntries)) {
                affected.insert(std::move(audio));
            }
            continue;
        }
        // For `Album/Lyrics/Song.lrc` the search runs in `Album` and finds `song.flac`: the folder
        // name and the stems are compared without regard to case.
        const stdfs::path searched = text::equals_ascii_ci(folder.filename().native(), "lyrics")
                                         ? folder.parent_path()
                                         : folder;
        const std::string stem = lower_stem(sidecar);
        for (stdfs::path& audio : list_folder_audio_files(searched, SIZE_MAX)) {
            if (lower_stem(audio) == stem) {
                affected.insert(std::move(audio));
            }
        }
    }
    return affected;
}

}  // namespace zuno::core::librarysync
