/*
 * Replaces audio files that a cue sheet divides with one entry for each of the sheet's tracks. The
 * listed files are indexed by folder and lower-cased name, then the sheets are read in path order
 * and each file they name is looked up beside the sheet. New entries are gathered apart and the
 * divided files only marked, so the indexed positions hold until `finish` rebuilds the list. A
 * sheet that cannot be read, parsed or matched leaves the files as they were.
 */
#include "zuno/core/librarysync/cuescan.hpp"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "librarysync/cuescan_seam.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/cue/cue_bounds.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::librarysync {
namespace {

namespace fs = std::filesystem;
namespace cue = domain::cue;

// A file in a folder: the folder by its number in the index's folder table, the name already
// lower-cased.
struct FolderKey {
    std::size_t folder;
    std::string name;

    bool operator==(const FolderKey&) const = default;
};

// Mixes the folder number into the name's hash, so that equal names in different folders, such as
// "01.flac", tend to land in different buckets.
struct FolderKeyHash {
    std::size_t operator()(const FolderKey& key) const noexcept {
        const std::size_t name = std::hash<std::string>{}(key.name);
        return name ^ (key.folder + 0x9E3779B97F4A7C15ULL + (name << 6) + (name >> 2));
    }
};

// `name` is a view into the path that was split, so that path has to outlive it; `folder` is a
// copy of its own.
struct FolderAndName {
    std::string folder;
    std::string_view name;
};

// The parent folder and file name of a path, or nothing when it lacks either. The folder is
// its text with runs of "/" made one, so that folders compare as paths, component by
// component, exactly.
std::optional<FolderAndName> split_folder(const fs::path& path) {
    // For "/a//b///c.flac" the folder is "/a/b" and the name "c.flac"; "/c.flac" gives the folder
    // "/". Both "c.flac" and "/a/" give nothing, the one for want of a folder, the other for want
    // of a name.
    const std::string_view text = path.native();
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == text.size()) {
        return std::nullopt;
    }
    std::string_view parent = text.substr(0, slash);
    while (!parent.empty() && parent.back() == '/') {
        parent.remove_suffix(1);
    }
    FolderAndName out{{}, text.substr(slash + 1)};
    if (parent.empty()) {
        out.folder = "/";
        return out;
    }
    out.folder.reserve(parent.size());
    for (const char c : parent) {
        if (c != '/' || out.folder.empty() || out.folder.back() != '/') {
            out.folder.push_back(c);
        }
    }
    return out;
}

// Finds the position of a listed file from its folder and name, or from its folder and stem. The
// positions refer to the list as it was at construction, so that list must not be reordered while
// the index is in use.
class EntryIndex {
  public:
    explicit EntryIndex(const std::vector<ScannedFile>& files) {
        by_name_.reserve(files.size());
        by_stem_.reserve(files.size());
        std::optional<std::size_t> last_folder;  // listings keep a folder's files together
        std::string last_folder_text;
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto split = split_folder(files[i].path);
            if (!split) {
                continue;
            }
            if (!last_folder || split->folder != last_folder_text) {
                // The table's size before the insert is the new folder's number, so folders are
                // numbered 0, 1, 2 in the order they are met. A folder seen before keeps its
                // number.
                last_folder = folders_.try_emplace(split->folder, folders_.size()).first->second;
                last_folder_text = std::move(split->folder);
            }
            std::string name = domain::text::lowercase_full(split->name);
            // The first file of a stem adds an entry with a count of 0, which the next line raises
            // to 1. With "a.flac" and "a.mp3" in one folder the count ends at 2, and only_by_stem
            // then finds nothing.
            auto [stem, added] = by_stem_.try_emplace(
                {*last_folder, std::string(domain::text::file_stem(name))}, StemEntries{i, 0});
            ++stem->second.count;
            // Of two names that differ only in case, the later file takes the place. The name is
            // moved here, so the stem has to be taken from it before.
            by_name_.insert_or_assign({*last_folder, std::move(name)}, i);
        }
    }

    std::optional<std::size_t> folder(const std::string& text) const {
        const auto found = folders_.find(text);
        return found == folders_.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<std::size_t> by_name(const FolderKey& key) const {
        const auto found = by_name_.find(key);
        return found == by_name_.end() ? std::nullopt : std::optional(found->second);
    }

    // The one entry of that stem, or nothing when there are none or several.
    std::optional<std::size_t> only_by_stem(const FolderKey& key) const {
        const auto found = by_stem_.find(key);
        if (found == by_stem_.end() || found->second.count != 1) {
            return std::nullopt;
        }
        return found->second.first;
    }

  private:
    // The positions of one stem: only whether there is exactly one matters, so the first
    // position and the count stand for the list.
    struct StemEntries {
        std::size_t first;
        std::size_t count;
    };
    std::unordered_map<std::string, std::size_t> folders_;
    std::unordered_map<FolderKey, std::size_t, FolderKeyHash> by_name_;
    std::unordered_map<FolderKey, StemEntries, FolderKeyHash> by_stem_;
};

std::optional<cue::CueSheet> read_and_parse(const CueSheetRef& sheet, const CueScanParts& parts) {
    // A regular file only (no folder, no symbolic link), at most 1 MiB, also if it grows.
    const auto bytes = ::zuno::fs::read_file_capped(sheet.path, kMaxCueSheetBytes);
    if (!bytes) {
        return std::nullopt;
    }
    auto parsed = domain::run_contained([&] { return parts.parse(*bytes); });
    if (!parsed) {
        return std::nullopt;  // the guard has logged the contained throw
    }
    return std::move(*parsed);
}

// Holds the state of one run over the sheets: `apply` is called for each sheet, then `finish`
// once. The file list is left untouched until `finish`, because the index and the `divided_` marks
// both go by position.
class Divider {
  public:
    Divider(std::vector<ScannedFile>& files, const CueScanParts& parts)
        : files_(files)
        , given_(files.size())
        , divided_(files.size(), false)
        , index_(files)
        , parts_(parts) {}

    void apply(const CueSheetRef& sheet) {
        const auto parsed = read_and_parse(sheet, parts_);
        if (!parsed) {
            return;
        }
        const auto split = split_folder(sheet.path);
        if (!split) {
            return;
        }
        for (const cue::CueFile& file : parsed->files) {
            divide(*parsed, file, *split, sheet);
        }
    }

    // Closes the gaps left by the divided files and appends the new entries at the end: A, B, C
    // with B divided in two becomes A, C, B1, B2.
    void finish() {
        if (divided_count_ == 0) {
            return;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if (!divided_[i]) {
                // Avoids moving an entry onto itself while no gap has opened yet.
                if (kept != i) {
                    files_[kept] = std::move(files_[i]);
                }
                ++kept;
            }
        }
        files_.resize(kept);
        files_.insert(files_.end(), std::make_move_iterator(made_.begin()),
                      std::make_move_iterator(made_.end()));
    }

  private:
    // Looks for the name the sheet gives first, without regard to case, and only in the sheet's
    // own folder.
    std::optional<std::size_t> find_audio(const cue::CueSheet& sheet, const cue::CueFile& file,
                                          const FolderAndName& sheet_place) const {
        const auto folder = index_.folder(sheet_place.folder);
        if (!folder) {
            return std::nullopt;  // no listed file lies beside the sheet
        }
        if (auto named = index_.by_name({*folder, domain::text::lowercase_full(file.name)})) {
            return named;
        }
        // The fallback goes by the sheet's own stem, so it suits only a sheet that names a single
        // file. An "album.cue" that names "album.wav" still finds "Album.flac", provided no other
        // listed file in the folder has that stem.
        if (sheet.files.size() != 1) {
            return std::nullopt;
        }
        const std::string sheet_name = domain::text::lowercase_full(sheet_place.name);
        return index_.only_by_stem({*folder, std::string(domain::text::file_stem(sheet_name))});
    }

    void divide(const cue::CueSheet& sheet, const cue::CueFile& file,
                const FolderAndName& sheet_place, const CueSheetRef& ref) {
        const std::vector<cue::CueBound> bounds = cue::cue_track_bounds(file.tracks);
        // With fewer than two tracks there is nothing to divide, and the file stays whole.
        if (bounds.size() < 2) {
            return;
        }
        const auto position = find_audio(sheet, file, sheet_place);
        if (!position) {
            return;
        }
        const ScannedFile& audio = files_[*position];
        // A file is divided once at most, so the first sheet in path order wins. Empty files,
        // paths unfit for a virtual path and divisions that division_fits refuses against the
        // entry limit leave the file whole. These tests come before any change, so a refusal
        // leaves no half-made division.
        if (audio.size_bytes == 0 || !cue::is_cue_safe_path(audio.path_text) ||
            divided_[*position] ||
            !division_fits(given_, divided_count_, made_.size(), bounds.size(),
                           parts_.max_entries)) {
            return;
        }
        divided_[*position] = true;
        ++divided_count_;
        // One album record is shared by all tracks of this division, not copied into each.
        const auto album = std::make_shared<const CueAlbumInfo>(
            CueAlbumInfo{sheet.title, sheet.performer, sheet.date, sheet.genre});
        for (const cue::CueBound& bound : bounds) {
            const cue::CueTrack& track = file.tracks[bound.track_index];
            ScannedFile entry;
            // The values go in by position, so their order has to follow the fields of
            // CueTrackInfo: the end time comes first, the start time only after the album.
            entry.cue = CueTrackInfo{bound.end_ms,     track.title,   track.performer,
                                     track.songwriter, track.isrc,    album,
                                     bound.start_ms,   bounds.size(), bound.number};
            // Every track keeps the real audio path for reading; the path text, made from the
            // track number, is what tells the tracks apart.
            entry.path = audio.path;
            entry.path_text = cue::virtual_path(audio.path_text, bound.number);
            entry.size_bytes = audio.size_bytes;
            // The later of the two times is taken, so an edit to the sheet alone also shows as a
            // change: audio at 1000 and sheet at 5000 give 5000.
            entry.mtime_ms = std::max(audio.mtime_ms, ref.mtime_ms);
            made_.push_back(std::move(entry));
        }
    }

    std::vector<ScannedFile>& files_;
    const std::size_t given_;
    std::vector<bool> divided_;
    std::size_t divided_count_ = 0;
    std::vector<ScannedFile> made_;
    EntryIndex index_;
    const CueScanParts& parts_;
};

}  // namespace

void apply_cue_sheets_with(std::vector<ScannedFile>& files, std::span<const CueSheetRef> sheets,
                           const CueScanParts& parts) {
    // The sheets are a read-only span, so their positions are sorted instead. Path order makes the
    // outcome independent of the listing order when two sheets claim the same file, and the stable
    // sort keeps equal paths in the order given.
    std::vector<std::size_t> order(sheets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sheets[a].path.compare(sheets[b].path) < 0;
    });
    Divider divider(files, parts);
    for (const std::size_t i : order) {
        divider.apply(sheets[i]);
    }
    divider.finish();
}

void apply_cue_sheets(std::vector<ScannedFile>& files, std::span<const CueSheetRef> sheets) {
    // The temporary parts live until this call returns, which is long enough for the Divider that
    // refers to them.
    apply_cue_sheets_with(files, sheets, CueScanParts{});
}

}  // namespace zuno::core::librarysync
