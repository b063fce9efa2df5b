/*
 * Turns a stored playlist into extended M3U text. export_text pages the playlist's ids out of the
 * store and gives each window to export_rows, which opens a read-only connection of its own, so
 * the rows of the whole playlist are in memory before any text is built. write_playlist_text then
 * adds two lines per row: duration and display text, then a path that path_line takes through
 * cue_track_file and, when relative, relative_text. The state kept between rows is the cache
 * inside the same_file_system_by_folder closure, which holds for a single base folder.
 */
#pragma once
// The playlist export in its plain form: the rows read one by one in playlist order through a
// join on the ids, the text built line by line with a path object per component and a string
// per piece, and the file-system test asked per track through a cache keyed by the track's
// parent path. The tests hold the faster export to it, byte for byte. Needs the store's SQLite.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zuno/core/m3u/playlist_writer.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::testing::plain_export {

namespace stdfs = std::filesystem;
using core::m3u::SameFileSystem;
using core::m3u::TrackExportRow;

// The tracks of `ids` in the order given, through the join on a JSON array of them.
inline std::vector<TrackExportRow> export_rows(const stdfs::path& database,
                                               std::span<const std::int64_t> ids) {
    if (ids.empty()) {
        return {};
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection object even when opening fails, so this path closes it
        // too; closing null does nothing.
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open " + database.string());
    }
    sqlite3_busy_timeout(db, 5'000);
    const std::string array = store::ids_json_array(ids);
    sqlite3_stmt* statement = nullptr;
    // json_each gives the array index as its key, so ordering by it keeps the order of `ids`, and
    // an id listed twice gives two rows. The inner join drops an id that has no track, so there
    // can be fewer rows than ids.
    const char* sql =
        "SELECT t.path, t.artist_text, t.title, t.duration_ms FROM json_each(?1) j"
        " JOIN tracks t ON t.id = j.value ORDER BY j.key";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        throw std::runtime_error(message);
    }
    // SQLITE_STATIC makes SQLite read the bytes in place: `array` has to stay alive and unchanged
    // until the statement is finalized.
    sqlite3_bind_text(statement, 1, array.data(), static_cast<int>(array.size()), SQLITE_STATIC);
    const auto text = [&](int column) {
        // The text is fetched before its length, because fetching may convert the value and change
        // its size. A NULL column becomes an empty string.
        const auto* bytes = sqlite3_column_text(statement, column);
        return std::string(bytes == nullptr ? "" : reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    };
    std::vector<TrackExportRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back({text(0), text(1), text(2), sqlite3_column_int64(statement, 3)});
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    // The loop ends on any code but a row, so SQLITE_DONE alone tells a full read from one cut
    // short. Statement and connection are already released when this throws.
    if (rc != SQLITE_DONE) {
        throw std::runtime_error("the export rows could not be read");
    }
    return rows;
}

// The cleaners of names and path lines, a string per step.
template <class Predicate>
std::string replace_with_spaces(std::string_view text, Predicate unsafe) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // Goes by whole code points, so U+2028, three bytes long, becomes one space. The loop
        // relies on a step length of at least one.
        const domain::text::Utf8Step step = domain::text::read_code_point(text, pos);
        if (unsafe(step.code_point)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(pos, step.length));
        }
        pos += step.length;
    }
    return out;
}

// After the first pass all white space is a plain space, so trimming need look for ' ' alone.
// Inner runs stay: "A\r\nB" keeps two spaces between the letters.
inline std::string single_line_text(std::string_view text) {
    const std::string spaced = replace_with_spaces(text, [](char32_t c) {
        return domain::text::is_control(c) || domain::text::is_white_space(c);
    });
    const std::size_t first = spaced.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return spaced.substr(first, spaced.find_last_not_of(' ') - first + 1);
}

// Replaces less than single_line_text does: other white space inside a path belongs to a file name
// and has to survive, while controls and the two Unicode separators could split the line.
inline std::string path_line_text(std::string_view text) {
    const std::string spaced = replace_with_spaces(
        text, [](char32_t c) { return domain::text::is_control(c) || c == 0x2028 || c == 0x2029; });
    return std::string(domain::text::trim_white_space(spaced));
}

// The audio file of a stored path: a CUE track's virtual path without its "cue=" tag.
inline std::string cue_track_file(std::string_view path) {
    const std::size_t separator = path.rfind(domain::cue::kCueSeparator);
    if (separator != std::string_view::npos) {
        std::string_view suffix = path.substr(separator + 1);
        // The tag is cut only when nothing but digits follow it and their value is at most 255:
        // "cue=12" goes, while "cue=", "cue=1a" and "cue=256" leave the path whole.
        if (suffix.starts_with("cue=") && suffix.size() > 4) {
            suffix.remove_prefix(4);
            unsigned value = 0;
            bool fits = true;
            for (const char c : suffix) {
                if (c < '0' || c > '9') {
                    fits = false;
                    break;
                }
                value = value * 10 + static_cast<unsigned>(c - '0');
                // Tested after each digit, so `value` stays below 2,560 and cannot wrap, however
                // many digits follow.
                if (value > 255) {
                    fits = false;
                    break;
                }
            }
            if (fits) {
                return std::string(path.substr(0, separator));
            }
        }
    }
    return std::string(path);
}

// Whole seconds, halves rounded up: 1,499 ms gives 1 and 1,500 gives 2. A length of 499 ms rounds
// to 0 and so is written as -1, like a missing one.
inline std::string duration_text(std::int64_t duration_ms) {
    if (duration_ms <= 0) {
        return "-1";
    }
    constexpr std::uint64_t kMaxSeconds = 4'294'967'295ULL;
    const std::uint64_t seconds =
        std::min((static_cast<std::uint64_t>(duration_ms) + 500) / 1'000, kMaxSeconds);
    return seconds == 0 ? "-1" : std::to_string(seconds);
}

// Both texts are cleaned before they are tested, so an artist made of blanks counts as missing and
// leaves no stray " - ".
inline std::string display_text(const TrackExportRow& row) {
    const std::string artist = single_line_text(row.artist_text);
    const std::string title = single_line_text(row.title);
    if (!artist.empty() && !title.empty()) {
        return artist + " - " + title;
    }
    return artist.empty() ? title : artist;
}

// On POSIX the root name is empty, so an empty part, such as a trailing slash leaves, counts as a
// root part and therefore not as a name.
inline bool is_root_part(const stdfs::path& part, const stdfs::path& whole) {
    return part == whole.root_name() || part == whole.root_directory();
}

inline bool is_name_part(const stdfs::path& part, const stdfs::path& whole) {
    return !is_root_part(part, whole) && part != "." && part != "..";
}

// From /music/lists to /music/a/x.flac the parts "/" and "music" are shared, one folder is left to
// climb, and the result is "../a/x.flac". Nullopt sends path_line back to the full path.
inline std::optional<std::string> relative_text(const stdfs::path& file, const stdfs::path& folder,
                                                const SameFileSystem& same_file_system) {
    const stdfs::path file_norm = core::m3u::normalize_path_lexically(file);
    const stdfs::path base_norm = core::m3u::normalize_path_lexically(folder);
    const std::vector<stdfs::path> file_parts(file_norm.begin(), file_norm.end());
    const std::vector<stdfs::path> base_parts(base_norm.begin(), base_norm.end());
    if (file_parts.empty() || !is_root_part(file_parts.front(), file_norm)) {
        return std::nullopt;
    }
    std::size_t shared = 0;
    while (shared < file_parts.size() && shared < base_parts.size() &&
           file_parts[shared] == base_parts[shared]) {
        ++shared;
    }
    // Nothing shared means no common root, as with a relative folder. Everything shared means the
    // file is the folder itself or lies above it, which leaves no name to write.
    if (shared == 0 || shared == file_parts.size()) {
        return std::nullopt;
    }
    // Each folder part left over becomes one "../", which holds only for real names: a remaining
    // ".." cannot be undone by climbing.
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
    // Asked last, after the tests that need only the text, and with the paths as given, not the
    // normalized ones.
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
    // A leading '#' would turn the line into a comment for M3U readers, and path_line_text would
    // trim leading white space off the name: "#1/x.mp3" becomes "./#1/x.mp3".
    if (text.starts_with('#') ||
        domain::text::is_white_space(domain::text::read_code_point(text, 0).code_point)) {
        text.insert(0, "./");
    }
    return text;
}

inline std::string path_line(const TrackExportRow& row, const stdfs::path& base_folder,
                             bool relative, const SameFileSystem& same_file_system) {
    // The CUE tag goes first, so that the relative and the full form both name the audio file.
    const std::string file = cue_track_file(row.path);
    if (relative) {
        if (auto text = relative_text(stdfs::path(file), base_folder, same_file_system)) {
            return path_line_text(*text);
        }
    }
    return path_line_text(file);
}

// The text, asking `same_file_system` of every track that could be written relative.
inline std::string write_playlist_text(std::string_view name, std::span<const TrackExportRow> rows,
                                       const stdfs::path& base_folder, bool relative,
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

// The device test once per parent path of a track: the first track's answer stands for it.
inline SameFileSystem same_file_system_by_folder() {
    // The key is the file's parent alone, so an answer for one base folder would be repeated for
    // another; export_text therefore makes a new function for each export. The `false` put in
    // first is overwritten at once.
    return [seen = std::unordered_map<std::string, bool>()](const stdfs::path& file,
                                                            const stdfs::path& folder) mutable {
        const auto [at, inserted] = seen.try_emplace(file.parent_path().native(), false);
        if (inserted) {
            at->second = core::m3u::on_same_file_system(file, folder);
        }
        return at->second;
    };
}

// The whole export's text as the command writes it: the ids 10,000 at a time, their rows, then
// the text over the canonical base folder (relative only when asked and the folder is absolute).
inline std::string export_text(const store::Store& store, const stdfs::path& database,
                               std::int64_t playlist_id, std::string_view name,
                               const stdfs::path& base_folder, bool relative) {
    std::vector<TrackExportRow> rows;
    for (std::int64_t offset = 0;;) {
        auto ids = store::load_playlist_track_ids(store, playlist_id, offset, 10'000);
        if (!ids || !*ids) {
            throw std::runtime_error("the playlist's ids could not be read");
        }
        if ((*ids)->empty()) {
            break;
        }
        auto window = export_rows(database, **ids);
        rows.insert(rows.end(), window.begin(), window.end());
        // Advances by the ids loaded, not by the rows: export_rows may drop some, and counting
        // rows would then read ids twice. An empty window ends the loop.
        offset += static_cast<std::int64_t>((*ids)->size());
    }
    return write_playlist_text(name, rows, base_folder, relative && base_folder.is_absolute(),
                               same_file_system_by_folder());
}

}  // namespace zuno::testing::plain_export
