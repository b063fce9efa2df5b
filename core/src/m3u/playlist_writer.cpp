#include "zuno/core/m3u/playlist_writer.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

#include "m3u/lexical_names.hpp"
#include "m3u/track_folder_key.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/m3u/playlist_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::m3u {
namespace {

namespace fs = std::filesystem;
using domain::m3u::append_path_line_text;
using domain::m3u::append_single_line_text;

// Whole seconds, halves up, saturating; "-1" when there is no duration.
void append_duration(std::string& out, std::int64_t duration_ms) {
    constexpr std::uint64_t kMaxSeconds = 4'294'967'295ULL;
    const std::uint64_t seconds =
        duration_ms <= 0
            ? 0
            : std::min((static_cast<std::uint64_t>(duration_ms) + 500) / 1'000, kMaxSeconds);
    if (seconds == 0) {
        out += "-1";
        return;
    }
    char digits[20];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), seconds);
    out.append(digits, written.ptr);
}

// "artist - title", or whichever of the two is not empty once cleaned.
void append_display_text(std::string& out, const TrackExportRow& row) {
    const std::size_t start = out.size();
    append_single_line_text(out, row.artist_text);
    const bool has_artist = out.size() > start;
    const std::size_t separator = out.size();
    if (has_artist) {
        out += " - ";
    }
    const std::size_t title = out.size();
    append_single_line_text(out, row.title);
    if (has_artist && out.size() == title) {
        out.resize(separator);
    }
}

bool is_root_part(const fs::path& part, const fs::path& whole) {
    return part == whole.root_name() || part == whole.root_directory();
}

bool is_name_part(const fs::path& part, const fs::path& whole) {
    return !is_root_part(part, whole) && part != "." && part != "..";
}

// The base folder as every track's relative path needs it, worked out once. A track path is
// written relative only when it is absolute, so its first part is "/": the folder shares it when
// its own first part is that root. The folder's parts after a shared prefix must all be names.
struct RelativeBase {
    bool shares_root = false;
    std::vector<std::string> names;  // the folder's parts after its root
    std::size_t fewest_shared = 0;   // the shared names that leave only names of the folder
};

RelativeBase relative_base(const fs::path& folder) {
    const fs::path normalized = normalize_path_lexically(folder);
    RelativeBase base;
    auto part = normalized.begin();
    if (part == normalized.end() || *part != fs::path("/")) {
        return base;
    }
    base.shares_root = true;
    for (++part; part != normalized.end(); ++part) {
        base.names.push_back(part->native());
        if (!is_name_part(*part, normalized)) {
            base.fewest_shared = base.names.size();
        }
    }
    return base;
}

// Appends the name as text, every ill-formed part replaced by U+FFFD.
void append_lossy(std::string& out, std::string_view name) {
    for (std::size_t pos = 0; pos < name.size();) {
        if (static_cast<unsigned char>(name[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const domain::text::Utf8Step step = domain::text::read_code_point(name, pos);
        if (!step.well_formed) {
            out += domain::text::utf8_lossy(name);
            return;
        }
        pos += step.length;
    }
    out += name;
}

// Hashing by the text, whatever string type holds it.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

// The export's state across tracks: the base folder, the file-system answers by folder of
// tracks and the buffers reused for every track.
class PathLineWriter {
  public:
    PathLineWriter(const fs::path& base_folder, bool relative,
                   const SameFileSystem& same_file_system)
        : folder_(base_folder), relative_(relative), same_file_system_(same_file_system) {
        if (relative_) {
            base_ = relative_base(base_folder);
        }
    }

    void append(std::string& out, const TrackExportRow& row) {
        const std::string_view file = domain::cue::cue_track_file(row.path);
        if (relative_ && base_.shares_root && relative_text(file)) {
            append_path_line_text(out, text_);
            return;
        }
        append_path_line_text(out, file);
    }

  private:
    // Fills text_ with the track's path relative to the folder; false when it must stay as
    // stored.
    bool relative_text(std::string_view file) {
        if (!lexical_names(file, names_)) {
            return false;
        }
        std::size_t shared = 0;
        while (shared < names_.size() && shared < base_.names.size() &&
               names_[shared] == base_.names[shared]) {
            ++shared;
        }
        if (shared == names_.size() || shared < base_.fewest_shared) {
            return false;
        }
        if (std::any_of(names_.begin() + static_cast<std::ptrdiff_t>(shared), names_.end(),
                        [](std::string_view name) { return name == ".."; })) {
            return false;
        }
        // Every absolute path here shares "/": the drive of other systems is the file system.
        if (!on_folder_file_system(file)) {
            return false;
        }
        text_.clear();
        for (std::size_t i = shared; i < base_.names.size(); ++i) {
            text_ += "../";
        }
        for (std::size_t i = shared; i < names_.size(); ++i) {
            append_lossy(text_, names_[i]);
            if (i + 1 < names_.size()) {
                text_ += '/';
            }
        }
        // "./" keeps a name starting with "#" from reading as a comment, and one starting with
        // white space from losing it to the reader's trim.
        if (text_.starts_with('#') ||
            domain::text::is_white_space(domain::text::read_code_point(text_, 0).code_point)) {
            text_.insert(0, "./");
        }
        return true;
    }

    // The file-system test once per folder of tracks: its first track answers for the folder.
    bool on_folder_file_system(std::string_view file) {
        const std::string_view key = track_folder_key(file, key_scratch_);
        if (const auto known = answers_.find(key); known != answers_.end()) {
            return known->second;
        }
        const bool same = same_file_system_(fs::path(file), folder_);
        answers_.emplace(std::string(key), same);
        return same;
    }

    const fs::path& folder_;
    bool relative_;
    const SameFileSystem& same_file_system_;
    RelativeBase base_;
    std::vector<std::string_view> names_;
    std::string text_;
    std::string key_scratch_;
    std::unordered_map<std::string, bool, KeyHash, std::equal_to<>> answers_;
};

}  // namespace

std::string write_playlist_text(std::string_view name, std::span<const TrackExportRow> rows,
                                const fs::path& base_folder, bool relative,
                                const SameFileSystem& same_file_system) {
    // Every line in one buffer, sized once: the texts, the tags and an allowance per track.
    std::size_t size = 32 + name.size();
    for (const TrackExportRow& row : rows) {
        size += row.path.size() + row.artist_text.size() + row.title.size() + 32;
    }
    std::string out;
    out.reserve(size);
    out += "#EXTM3U\n";
    const std::size_t header = out.size();
    out += "#PLAYLIST:";
    const std::size_t clean_name = out.size();
    append_single_line_text(out, name);
    if (out.size() == clean_name) {
        out.resize(header);
    } else {
        out += '\n';
    }
    PathLineWriter path_lines(base_folder, relative, same_file_system);
    for (const TrackExportRow& row : rows) {
        out += "#EXTINF:";
        append_duration(out, row.duration_ms);
        out += ',';
        append_display_text(out, row);
        out += '\n';
        path_lines.append(out, row);
        out += '\n';
    }
    return out;
}

}  // namespace zuno::core::m3u
