#include "zuno/online/text/online_text.hpp"

#include <algorithm>
#include <limits>

#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::online {
namespace {

namespace text = domain::text;

// ASCII is read without a call; everything else through the domain's reader.
inline text::Utf8Step read_online_char(std::string_view input, std::size_t pos) noexcept {
    const auto byte = static_cast<unsigned char>(input[pos]);
    if (byte < 0x80) {
        return {byte, 1};
    }
    return text::read_code_point(input, pos);
}

inline bool is_printable_ascii(char byte) noexcept {
    return byte >= 0x20 && byte < 0x7F;
}

inline bool is_online_white_space(char32_t c) noexcept {
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    return text::is_white_space(c);
}

// Kept characters are copied in runs: a run of input bytes is appended in one go when
// something other than a kept character ends it.
class RunCopy {
  public:
    RunCopy(std::string& out, std::string_view input) : out_(out), input_(input) {}
    void keep(std::size_t pos) {
        if (begin_ == kNone) {
            begin_ = pos;
        }
    }
    void flush(std::size_t end) {
        if (begin_ != kNone) {
            out_.append(input_.substr(begin_, end - begin_));
            begin_ = kNone;
        }
    }

  private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::string& out_;
    std::string_view input_;
    std::size_t begin_ = kNone;
};

// Room for the result: never more than the input's length or four bytes per budgeted character
// (an ill-formed byte grows to three, so this is a hint, not a bound).
std::size_t online_result_room(std::string_view input, std::size_t max_chars) noexcept {
    constexpr std::size_t kMaxCharsForFourBytes = std::numeric_limits<std::size_t>::max() / 4;
    return max_chars >= kMaxCharsForFourBytes ? input.size()
                                              : std::min(input.size(), max_chars * 4);
}

}  // namespace

// Flattened: the per-character helpers of the domain are inlined here, where they run for every
// character of texts up to 400,000 characters long.
[[gnu::flatten]] std::string clean_online_text(std::string_view input, std::size_t max_chars) {
    std::string out;
    if (max_chars == 0) {
        return out;
    }
    out.reserve(online_result_room(input, max_chars));
    RunCopy run(out, input);
    std::size_t count = 0;
    bool space_pending = false;
    std::size_t pos = 0;
    while (pos < input.size()) {
        const text::Utf8Step step = read_online_char(input, pos);
        const char32_t c = step.code_point;
        if (step.well_formed && is_online_white_space(c)) {
            run.flush(pos);
            space_pending = count > 0;
        } else if (step.well_formed && text::is_online_invisible_char(c)) {
            run.flush(pos);  // skipped; a pending space stays pending
        } else {
            if (space_pending) {
                if (count + 1 >= max_chars) {
                    break;
                }
                out.push_back(' ');
                ++count;
                space_pending = false;
            }
            if (step.well_formed) {
                run.keep(pos);
            } else {
                run.flush(pos);
                text::append_utf8(out, text::kReplacementCharacter);
            }
            ++count;
            if (count == max_chars) {
                pos += step.length;
                break;
            }
        }
        pos += step.length;
        // Once a pending space cannot fit beside one more character, nothing else can be kept.
        if (space_pending && count + 1 >= max_chars) {
            break;
        }
    }
    run.flush(pos);
    return out;
}

[[gnu::flatten]] std::string truncate_text(std::string_view input, std::size_t max_chars) {
    std::string out;
    out.reserve(online_result_room(input, max_chars));
    RunCopy run(out, input);
    std::size_t count = 0;
    std::size_t break_run = 0;
    std::size_t pos = 0;
    while (count < max_chars && pos < input.size()) {
        if (is_printable_ascii(input[pos])) {
            // A run of printable ASCII is kept whole: each is one character, none a break, a
            // space to change or an invisible one.
            run.keep(pos);
            const std::size_t limit = pos + std::min(input.size() - pos, max_chars - count);
            std::size_t end = pos + 1;
            while (end < limit && is_printable_ascii(input[end])) {
                ++end;
            }
            count += end - pos;
            break_run = 0;
            pos = end;
            continue;
        }
        const text::Utf8Step step = read_online_char(input, pos);
        const char32_t c = step.code_point;
        std::size_t length = step.length;
        if (!step.well_formed) {
            run.flush(pos);
            text::append_utf8(out, text::kReplacementCharacter);
            ++count;
            break_run = 0;
        } else if (c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029) {
            if (c == U'\n') {
                run.keep(pos);  // already the break it becomes
            } else {
                run.flush(pos);
                if (c == U'\r' && pos + 1 < input.size() && input[pos + 1] == '\n') {
                    length = 2;  // CR LF is one break
                }
            }
            if (++break_run <= 2) {
                if (c != U'\n') {
                    out.push_back('\n');
                }
                ++count;
            } else {
                run.flush(pos);  // a third break in a row is dropped
            }
        } else if (c == U'\t' || c == 0x0B || c == 0x0C) {
            run.flush(pos);
            out.push_back(' ');
            ++count;
            break_run = 0;
        } else if (text::is_online_invisible_char(c)) {
            run.flush(pos);  // dropped; the break run is unchanged
        } else {
            run.keep(pos);
            ++count;
            break_run = 0;
        }
        pos += length;
    }
    run.flush(pos);
    out.resize(text::trim_white_space_end(out).size());
    return out;
}

bool is_invisible_format_char(char32_t c) noexcept {
    return domain::text::is_online_invisible_format_char(c);
}

}  // namespace zuno::online
