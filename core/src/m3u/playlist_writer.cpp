#include "zuno/core/m3u/playlist_writer.hpp"

#include <algorithm>
#include <vector>

#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/m3u/playlist_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::m3u {
namespace {

namespace fs = std::filesystem;
using domain::m3u::path_line_text;
using domain::m3u::single_line_text;

// Whole seconds, halves up, saturating; "-1" when there is no duration.
std::string duration_text(std::int64_t duration_ms) {
    if (duration_ms <= 0) {
        return "-1";
    }
    constexpr std::uint64_t kMaxSeconds = 4'294'967'295ULL;
    const std::uint64_t seconds =
        std::min((static_cast<std::uint64_t>(duration_ms) + 500) / 1'000, kMaxSeconds);
    return seconds == 0 ? "-1" : std::to_string(seconds);
}

std::string display_text(const TrackExportRow& row) {
    const std::string artist = single_line_text(row.artist_text);
    const std::string title = single_line_text(row.title);
    if (!artist.empty() && !title.empty()) {
        return artist + " - " + title;
    }
    return artist.empty() ? title : artist;
}

bool is_root_part(const fs::path& part, const fs::path& whole) {
    return part == whole.root_name() || part == whole.root_directory();
}

bool is_name_part(const fs::path& part, const fs::path& whole) {
    return !is_root_part(part, whole) && part != "." && part != "..";
}

// The track's path relative to the folder, or nothing when it must stay as stored.
std::optional<std::string> relative_text(const fs::path& file, const fs::path& folder,
                                         const SameFileSystem& same_file_system) {
    const fs::path file_norm = normalize_path_lexically(file);
    const fs::path base_norm = normalize_path_lexically(folder);
    const std::vector<fs::path> file_parts(file_norm.begin(), file_norm.end());
    const std::vector<fs::path> base_parts(base_norm.begin(), base_norm.end());
    if (file_parts.empty() || !is_root_part(file_parts.front(), file_norm)) {
        return std::nullopt;
    }
    std::size_t shared = 0;
    while (shared < file_parts.size() && shared < base_parts.size() &&
           file_parts[shared] == base_parts[shared]) {
        ++shared;
    }
    if (shared == 0 || shared == file_parts.size()) {
        return std::nullopt;
    }
    for (std::size_t i = shared; i < base_parts.size(); ++i) {
        if (!is_name_part(base_parts[i], base_norm)) {
            return std::nullopt;
        }
    }
    for (std::size_t i = shared; i < file_parts.size(); ++i) {
        if (!is_name_part(file_parts[i], file_norm)) {
            return std::nullopt;
        }
    }
    // Every absolute path here shares "/": the drive of other systems is the file system.
    if (!same_file_system(file, folder)) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = shared; i < base_parts.size(); ++i) {
        text += "../";
    }
    for (std::size_t i = shared; i < file_parts.size(); ++i) {
        text += domain::text::utf8_lossy(file_parts[i].native());
        if (i + 1 < file_parts.size()) {
            text += '/';
        }
    }
    // "./" keeps a name starting with "#" from reading as a comment, and one starting with
    // white space from losing it to the reader's trim.
    if (text.starts_with('#') ||
        domain::text::is_white_space(domain::text::read_code_point(text, 0).code_point)) {
        text.insert(0, "./");
    }
    return text;
}

std::string path_line(const TrackExportRow& row, const fs::path& base_folder, bool relative,
                      const SameFileSystem& same_file_system) {
    const std::string file = domain::cue::split_cue_track_path(row.path).file;
    if (relative) {
        if (auto text = relative_text(fs::path(file), base_folder, same_file_system)) {
            return path_line_text(*text);
        }
    }
    return path_line_text(file);
}

}  // namespace

std::string write_playlist_text(std::string_view name, std::span<const TrackExportRow> rows,
                                const fs::path& base_folder, bool relative,
                                const SameFileSystem& same_file_system) {
    std::string out = "#EXTM3U\n";
    if (const std::string clean_name = single_line_text(name); !clean_name.empty()) {
        out += "#PLAYLIST:" + clean_name + "\n";
    }
    for (const TrackExportRow& row : rows) {
        out += "#EXTINF:" + duration_text(row.duration_ms) + "," + display_text(row) + "\n";
        out += path_line(row, base_folder, relative, same_file_system) + "\n";
    }
    return out;
}

}  // namespace zuno::core::m3u
