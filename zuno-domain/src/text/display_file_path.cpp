/*
 * Turns a stored path into text for display: the file part of a cue track path is taken, each
 * display control becomes a replacement character, and the result is cut to a fixed budget.
 * Replacing instead of removing leaves a visible mark where the name holds such a character.
 */
#include "zuno/domain/text/display_file_path.hpp"

#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::domain::text {

std::string display_file_path(std::string_view stored_path) {
    const auto file = cue::split_cue_track_path(stored_path).file;
    std::string out;
    out.reserve(file.size());
    for (std::size_t at = 0; at < file.size();) {
        const auto step = read_code_point(file, at);
        if (step.well_formed && is_display_control_char(step.code_point)) {
            append_utf8(out, kReplacementCharacter);
        } else {
            out.append(file, at, step.length);
        }
        at += step.length;
    }
    return cut_to_byte_budget(std::move(out), kDisplayPathBudget);
}

}  // namespace zuno::domain::text
