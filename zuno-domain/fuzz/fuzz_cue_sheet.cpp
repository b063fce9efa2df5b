// Fuzzes the CUE sheet parser, its slices and the virtual paths of its files.
#include "fuzz_main.hpp"
#include "zuno/domain/cue/cue_bounds.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/cue/cue_sheet.hpp"
#include "zuno/domain/cue/cue_time.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace cue = zuno::domain::cue;
namespace text = zuno::domain::text;

namespace {

// Holds when a text taken from the sheet is non-empty, valid UTF-8, within the length limit,
// already trimmed and free of control characters.
bool is_clean_value(const std::string& value) {
    // The limit counts code points, not bytes, so 300 two-byte letters (600 bytes) still pass.
    if (value.empty() || !text::is_valid_utf8(value) ||
        text::count_code_points(value) > cue::kMaxValueChars ||
        text::trim_white_space(value).size() != value.size()) {
        return false;
    }
    // Steps by encoded length, so a multi-byte character is decoded once and `pos` stays on
    // character boundaries.
    for (std::size_t pos = 0; pos < value.size();) {
        const auto step = text::read_code_point(value, pos);
        if (text::is_control(step.code_point)) {
            return false;
        }
        pos += step.length;
    }
    return true;
}

// An absent text passes, but a present empty one fails.
void check_text(const std::optional<std::string>& value) {
    FUZZ_REQUIRE(!value || is_clean_value(*value));
}

}  // namespace

void check_input(std::string_view bytes) {
    const cue::CueSheet sheet = cue::parse_cue_sheet(bytes);
    FUZZ_REQUIRE(sheet.files.size() <= cue::kMaxFiles);
    check_text(sheet.title);
    check_text(sheet.performer);
    check_text(sheet.date);
    check_text(sheet.genre);
    for (const cue::CueFile& file : sheet.files) {
        FUZZ_REQUIRE(is_clean_value(file.name));
        FUZZ_REQUIRE(file.name != "." && file.name != "..");
        FUZZ_REQUIRE(file.name.find_first_of("/\\") == std::string::npos);
        FUZZ_REQUIRE(file.tracks.size() <= cue::kMaxTracksPerFile);
        for (const cue::CueTrack& track : file.tracks) {
            check_text(track.title);
            check_text(track.performer);
            check_text(track.songwriter);
            check_text(track.isrc);
            // The limit is 24 × 60 × 60 × 1000 ms and is exclusive: 86,399,999 passes.
            FUZZ_REQUIRE(!track.start_ms || *track.start_ms < 86'400'000);
        }
        const auto bounds = cue::cue_track_bounds(file.tracks);
        FUZZ_REQUIRE(bounds.empty() || bounds.size() >= 2);
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            // Must precede the next check, which indexes `tracks` with this value.
            FUZZ_REQUIRE(bounds[i].track_index < file.tracks.size());
            FUZZ_REQUIRE(bounds[i].number == file.tracks[bounds[i].track_index].number);
            if (i + 1 < bounds.size()) {
                // Slices meet without gap or overlap: starts 0, 180000 and 400000 need ends
                // 180000, 400000 and none.
                FUZZ_REQUIRE(bounds[i].end_ms == bounds[i + 1].start_ms);
                FUZZ_REQUIRE(bounds[i].start_ms < bounds[i + 1].start_ms);
            } else {
                FUZZ_REQUIRE(!bounds[i].end_ms);
            }
            // The round trip is unambiguous because the clean name holds no control character, so
            // the separator `virtual_path` adds is the only one.
            const auto split =
                cue::split_cue_track_path(cue::virtual_path(file.name, bounds[i].number));
            FUZZ_REQUIRE(split.file == file.name && split.number == bounds[i].number);
        }
    }
    // The time reader on the raw bytes: whatever it accepts lies within a day.
    const auto time = cue::cue_index_timestamp(bytes.substr(0, 64));
    FUZZ_REQUIRE(!time || *time < 86'400'000);
    const auto split = cue::split_cue_track_path(bytes);
    // Without a number, the whole input must come back unchanged as the file.
    FUZZ_REQUIRE(split.number || split.file == bytes);
}
