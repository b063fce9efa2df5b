/*
 * Reads a cue sheet's bytes into files, tracks and their texts, tolerating damaged input by
 * skipping what it cannot use. The bytes are decoded, then cut into lines, and each line goes to
 * SheetBuilder as a keyword and its argument. The builder remembers whether a file and a track are
 * open, and that state decides where later lines land, so lines must arrive in sheet order. Limits
 * on lines, line length, files and tracks per file bound the work and the result.
 */
#include <optional>

#include "text/words.hpp"
#include "zuno/domain/cue/cue_sheet.hpp"
#include "zuno/domain/cue/cue_time.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/legacy_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::cue {
namespace {

// Decimal digits with an optional leading "+", 0 to 255, leading zeros allowed.
std::optional<std::uint8_t> read_track_number(std::string_view word) {
    if (word.starts_with('+')) {
        word.remove_prefix(1);
    }
    if (word.empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit, so value never passes 2559 and cannot overflow however long
        // the word is.
        if (value > 255) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(value);
}

// The name may not lead out of a folder: "disc.flac" passes, "../disc.flac" and "cd1\disc.flac" do
// not.
bool is_bare_file_name(std::string_view name) {
    return name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

// Collects one sheet. in_track_ implies that the last file holds at least one track, and
// file_open_ that the last file came from the latest FILE line.
class SheetBuilder {
  public:
    void command(std::string_view keyword, std::string_view argument) {
        const std::string key = text::ascii_uppercase(keyword);
        if (key == "FILE") {
            on_file(argument);
        } else if (key == "TRACK") {
            on_track(argument);
        } else if (key == "INDEX") {
            on_index(argument);
        } else if (key == "TITLE") {
            on_text(argument, &CueTrack::title, &CueSheet::title);
        } else if (key == "PERFORMER") {
            on_text(argument, &CueTrack::performer, &CueSheet::performer);
        } else if (key == "SONGWRITER") {
            on_track_text(argument, &CueTrack::songwriter);
        } else if (key == "ISRC") {
            on_track_text(argument, &CueTrack::isrc);
        } else if (key == "REM") {
            on_remark(argument);
        }
    }

    // Moves the sheet out, so this is the last call on a builder.
    CueSheet take() { return std::move(sheet_); }

  private:
    using TrackText = std::optional<std::string> CueTrack::*;
    using SheetText = std::optional<std::string> CueSheet::*;

    // Valid only while in_track_ is set; otherwise back() could be called on an empty vector.
    CueTrack& current_track() { return sheet_.files.back().tracks.back(); }

    void on_file(std::string_view argument) {
        // Closed before any check, so that after a refused FILE line its tracks are dropped
        // instead of joining the previous file.
        file_open_ = false;
        in_track_ = false;
        if (sheet_.files.size() >= kMaxFiles) {
            return;
        }
        auto name = read_cue_value(argument);
        if (!name || !is_bare_file_name(*name)) {
            return;
        }
        sheet_.files.push_back({std::move(*name), {}});
        file_open_ = true;
    }

    void on_track(std::string_view argument) {
        // Cleared first for the same reason: the INDEX and TITLE lines of a refused track must not
        // change the track before it.
        in_track_ = false;
        const auto words = text::split_words(argument);
        if (words.size() < 2 || text::ascii_uppercase(words[1]) != "AUDIO" || !file_open_ ||
            sheet_.files.back().tracks.size() >= kMaxTracksPerFile) {
            return;
        }
        const auto number = read_track_number(words[0]);
        if (!number) {
            return;
        }
        CueTrack track;
        track.number = *number;
        sheet_.files.back().tracks.push_back(std::move(track));
        any_track_ = true;
        in_track_ = true;
    }

    void on_index(std::string_view argument) {
        const auto words = text::split_words(argument);
        // Only index 1 marks the start; INDEX 00 and indexes from 02 on are ignored.
        if (words.size() < 2 || (words[0] != "1" && words[0] != "01") || !in_track_) {
            return;
        }
        const auto start = cue_index_timestamp(words[1]);
        // The first readable start wins; a bad timestamp leaves room for a later line.
        if (start && !current_track().start_ms) {
            current_track().start_ms = start;
        }
    }

    // Within a track the last readable value wins. For the sheet the first one does, and only
    // before any track has been accepted, so a title after a refused later track is not taken for
    // the album's.
    void on_text(std::string_view argument, TrackText track_field, SheetText sheet_field) {
        if (in_track_) {
            if (auto value = read_cue_value(argument)) {
                current_track().*track_field = std::move(value);
            }
        } else if (!any_track_ && !(sheet_.*sheet_field)) {
            sheet_.*sheet_field = read_cue_value(argument);
        }
    }

    void on_track_text(std::string_view argument, TrackText field) {
        if (!in_track_) {
            return;
        }
        if (auto value = read_cue_value(argument)) {
            current_track().*field = std::move(value);
        }
    }

    // GENRE and DATE always describe the sheet, even when the remark stands inside a track. Other
    // remarks leave field null and are ignored.
    void on_remark(std::string_view argument) {
        const auto [raw_key, remainder] = text::split_first_word(argument);
        const std::string key = text::ascii_uppercase(raw_key);
        SheetText field = nullptr;
        if (key == "GENRE") {
            field = &CueSheet::genre;
        } else if (key == "DATE") {
            field = &CueSheet::date;
        }
        if (field != nullptr && !(sheet_.*field)) {
            sheet_.*field = read_cue_value(remainder);
        }
    }

    CueSheet sheet_;
    bool file_open_ = false;
    bool in_track_ = false;
    bool any_track_ = false;  // some file of the sheet holds a track
};

}  // namespace

CueSheet parse_cue_sheet(std::string_view bytes) {
    const text::DecodedText decoded =
        text::decode_user_text(bytes, text::UnassignedBytes::Replacement);
    const std::string_view content = decoded.text;

    SheetBuilder builder;
    std::size_t start = 0;
    // Empty lines count toward the limit as well.
    for (std::size_t lines = 0; lines < kMaxSheetLines && start <= content.size(); ++lines) {
        const std::size_t feed = content.find('\n', start);
        std::string_view line = content.substr(
            start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
        if (feed != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Cut before trimming, so leading white space uses up part of the allowed length.
        line = text::trim_white_space(text::first_code_points(line, kMaxLineChars));
        if (!line.empty()) {
            const auto [keyword, rest] = text::split_first_word(line);
            builder.command(keyword, text::trim_white_space(rest));
        }
        // The last line may lack a line feed, so the loop ends only after it has been handled.
        if (feed == std::string_view::npos) {
            break;
        }
        start = feed + 1;
    }
    return builder.take();
}

}  // namespace zuno::domain::cue
