/*
 * Turns LRC text into a `Lyrics` value in two stages. `parse_lrc` trims the text, normalises its
 * line ends and feeds a `Parser` one line at a time; `line` decides whether each is timed, a meta
 * tag or plain, and collects it accordingly. `finish` must run last, because an offset tag may
 * stand below the lines it moves and plain lines count only when no timed line was found. The caps
 * on entries, words and bytes are shared through the parser's fields, so repeated time tags cannot
 * multiply a small input without bound.
 */
#include "zuno/lyrics/parse.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::lyrics {

namespace {

namespace text = domain::text;

constexpr std::size_t kMaxInputBytes = 1'048'576;
constexpr std::size_t kMaxSquareTagContent = 512;
// Time tags past the 64th are still consumed, so they do not show up in the line's text, but they
// add no entry.
constexpr std::size_t kMaxTimesPerLine = 64;
constexpr std::size_t kMaxAngleTagContent = 64;
// Holds for timed and plain lines alike. A timed line that has to be cut also loses its words.
constexpr std::size_t kMaxLineBytes = 2'000;
constexpr std::size_t kMaxWordsPerLine = 500;
// Counts entries after repetition: a line with three time tags uses three.
constexpr std::size_t kMaxTimedEntries = 20'000;
constexpr std::size_t kMaxWordsTotal = 20'000;
// Bytes that all timed entries may hold together, line text and word text both counted. "Hi you"
// with two tagged words costs 6 + 6 = 12 for each of its time tags.
constexpr std::size_t kTextBudget = 2'097'152;
// Plain lines past this are dropped without stopping the parse, so a timed line further down still
// counts.
constexpr std::size_t kMaxUntimedLines = 20'000;
constexpr std::size_t kMaxMetaChars = 200;
constexpr std::size_t kMaxLangBytes = 35;
// Ten minutes in either direction: an offset of 900000 acts as 600000.
constexpr std::int64_t kMaxOffset = 600'000;

bool is_blank(std::string_view s) {
    return text::trim_white_space_start(s).empty();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// True for an empty view as well, so callers that can meet one test for it separately.
bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), is_digit);
}

// Checks neither the characters nor overflow. Callers pass at most four characters already known
// to be digits; `parse_offset` accepts longer numbers and does its own accumulation.
std::int64_t digits_value(std::string_view s) {
    std::int64_t v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// A fraction of 1 to 3 digits in milliseconds.
std::int64_t fraction_ms(std::string_view s) {
    // Indexed by the number of digits, so "5" is 500 ms, "05" is 50 ms and "005" is 5 ms. More
    // than three digits would read past the table; callers check the length first.
    static constexpr std::array<std::int64_t, 4> kScale = {0, 100, 10, 1};
    return digits_value(s) * kScale[s.size()];
}

// Covers C0 and C1 controls including line feeds, zero-width space, line and paragraph separators,
// byte order mark, bidirectional embeddings and isolates, invisible operators, annotation marks
// and tag characters. The tab is exempt because the caller turns it into a space. U+200C and
// U+200D are not in the set, so joined emoji and scripts that depend on them stay intact.
bool is_removed(char32_t c) {
    return (c <= 0x1F && c != U'\t') || (c >= 0x7F && c <= 0x9F) || c == 0x200B || c == 0x2028 ||
           c == 0x2029 || c == 0xFEFF || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// An addition overflows only when both operands have the same sign, so the sign of `b` tells which
// limit was passed.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return out;
}

// Here a negative `b` raises the result, so the limits are the other way round than in the
// addition.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return out;
}

std::int64_t not_negative(std::int64_t v) {
    return v < 0 ? 0 : v;
}

// Looser than `parse_lrc_time`: one to four minute digits and one or two second digits, with only
// a dot before the fraction. "3:45.5" gives (3 * 60 + 45) * 1000 + 500 = 225500. Anything else
// yields no length.
std::optional<std::int64_t> parse_length(std::string_view value) {
    value = text::trim_white_space(value);
    const auto colon = value.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto minutes = value.substr(0, colon);
    auto rest = value.substr(colon + 1);
    std::string_view fraction;
    bool has_fraction = false;
    if (const auto dot = rest.find('.'); dot != std::string_view::npos) {
        fraction = rest.substr(dot + 1);
        rest = rest.substr(0, dot);
        has_fraction = true;
    }
    if (minutes.empty() || minutes.size() > 4 || !all_digits(minutes) || rest.empty() ||
        rest.size() > 2 || !all_digits(rest))
        return std::nullopt;
    if (has_fraction && (fraction.empty() || fraction.size() > 3 || !all_digits(fraction)))
        return std::nullopt;
    return (digits_value(minutes) * 60 + digits_value(rest)) * 1000 +
           (has_fraction ? fraction_ms(fraction) : 0);
}

std::int64_t parse_offset(std::string_view value) {
    value = text::trim_white_space(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    // A malformed offset counts as zero, so the times stay as written.
    if (value.empty() || !all_digits(value))
        return 0;
    // Accumulated as a negative number so that the full signed range fits.
    std::int64_t v = 0;
    for (char c : value) {
        const std::int64_t digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. Division truncates towards
        // zero, which makes the bound exact for negative values: v * 10 - digit still fits
        // whenever this passes.
        if (v < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
            return 0;
        v = v * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so negating it would overflow.
        if (v == std::numeric_limits<std::int64_t>::min())
            return 0;
        v = -v;
    }
    return std::clamp(v, -kMaxOffset, kMaxOffset);
}

// State for one parse: call `line` for each line in order, then `finish` once, which moves the
// collected lines out.
struct Parser {
    std::vector<LyricsLine> timed;
    std::vector<std::string> untimed;
    LyricsMeta meta;
    bool offset_seen = false;
    std::size_t words_total = 0;
    std::size_t budget = kTextBudget;
    // Set when a timed entry would exceed a shared cap. The caller then reads no further lines,
    // and what was collected so far is still returned.
    bool stopped = false;

    // The first usable value wins. A tag whose value is empty after cleaning leaves the field
    // unset, so a later tag of the same key can still fill it.
    void meta_text(std::optional<std::string>& field, std::string_view value) {
        if (field)
            return;
        std::string cleaned = clean_lyrics_text(text::trim_white_space(value));
        std::string_view shortened = text::first_code_points(cleaned, kMaxMetaChars);
        if (!shortened.empty())
            field = std::string(shortened);
    }

    void meta_line(std::string_view key, std::string_view value) {
        const std::string k = text::ascii_lowercase(key);
        if (k == "ti") {
            meta_text(meta.title, value);
        } else if (k == "ar") {
            meta_text(meta.artist, value);
        } else if (k == "al") {
            meta_text(meta.album, value);
        } else if (k == "la") {
            if (meta.lang)
                return;
            // Read into a local first, so a value that is too long or has other characters than
            // ASCII letters, digits and hyphens does not block a later valid tag.
            std::optional<std::string> lang;
            meta_text(lang, value);
            if (lang && lang->size() <= kMaxLangBytes &&
                std::all_of(lang->begin(), lang->end(), [](char c) {
                    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           c == '-';
                }))
                meta.lang = std::move(lang);
        } else if (k == "length") {
            // Tests the parsed result and not whether a tag was seen: after a malformed length, a
            // later one is still tried.
            if (!meta.length_ms)
                meta.length_ms = parse_length(value);
        } else if (k == "offset") {
            if (!offset_seen) {
                // Unlike the other keys, the first offset tag settles the matter even when its
                // value is malformed and reads as zero.
                offset_seen = true;
                meta.offset_ms = parse_offset(value);
            }
        }
        // "au", "by", "re" and "ve" are recognised and dropped.
    }

    void untimed_line(std::string_view raw) {
        if (untimed.size() >= kMaxUntimedLines)
            return;
        // Only the end is trimmed, so the indentation of a plain line survives.
        std::string cleaned = clean_lyrics_text(text::trim_white_space_end(raw));
        untimed.emplace_back(text::cut_to_bytes(cleaned, kMaxLineBytes));
    }

    // The words, text and end of a timed line's text (already cleaned); false when it holds no
    // valid word tag.
    static bool word_tags(std::string_view s, std::int64_t line_time, LyricsLine& line) {
        struct Segment {
            std::string_view text;
            std::optional<std::int64_t> time;
        };
        // Each segment is the text up to the next valid tag, with the time of the tag before it.
        // "<00:01.00>Hi <00:02.00>you<00:03.00>" gives an empty text without time, "Hi " at 1000,
        // "you" at 2000 and an empty text at 3000.
        std::vector<Segment> segments;
        std::size_t prev_end = 0;
        std::optional<std::int64_t> prev_time;
        bool any = false;
        // The first ">" after the current "<", kept across the scan so that a run of "<" costs
        // one pass over the text, not one window each.
        std::size_t next_close = s.find('>');
        for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
            if (next_close != std::string_view::npos && next_close <= i)
                next_close = s.find('>', i + 1);
            if (next_close == std::string_view::npos)
                break;  // no ">" left: no later "<" starts a tag
            const std::size_t close = next_close - (i + 1);
            // Too long for a tag, so this "<" remains text; the scan goes on, since a later "<"
            // may be closer to the same ">".
            if (close > kMaxAngleTagContent)
                continue;
            const auto time = parse_lrc_time(s.substr(i + 1, close));
            if (!time)
                continue;
            // Runs only for a valid time, so something like "<b>" stays inside the surrounding
            // segment as ordinary text.
            segments.push_back({s.substr(prev_end, i - prev_end), prev_time});
            prev_end = i + 1 + close + 1;
            prev_time = time;
            any = true;
            // The loop searches from i + 1, which is then the first character after the tag.
            i = prev_end - 1;
        }
        if (!any)
            return false;
        segments.push_back({s.substr(prev_end), prev_time});

        std::vector<LyricsWord> words;
        std::optional<std::int64_t> end;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            const auto& seg = segments[k];
            if (seg.text.empty()) {
                // An empty segment makes no word. In last place it means the text ends with a tag,
                // whose time is the end of the line: 3000 in the example above.
                if (k + 1 == segments.size())
                    end = seg.time;
            } else if (is_blank(seg.text)) {
                // White space between two tags joins the word before it, so the words still
                // concatenate to the line's text; before the first word it is dropped.
                if (!words.empty())
                    words.back().text += seg.text;
            } else {
                // Text ahead of the first tag has no time of its own and starts with the line.
                words.push_back({seg.time.value_or(line_time), std::string(seg.text)});
            }
        }
        if (words.empty()) {
            line.text.clear();
        } else {
            words.front().text = std::string(text::trim_white_space_start(words.front().text));
            words.back().text = std::string(text::trim_white_space_end(words.back().text));
            std::string joined;
            for (const auto& w : words)
                joined += w.text;
            const auto trimmed = text::trim_white_space(joined);
            const auto cut = text::cut_to_bytes(trimmed, kMaxLineBytes);
            line.text = std::string(cut);
            // After a cut the words would no longer add up to the line's text, and too many words
            // are not kept in part; either way the line keeps its text and end but loses its word
            // timing.
            if (cut.size() < trimmed.size() || words.size() > kMaxWordsPerLine)
                words.clear();
        }
        // Word starts may not run backwards or precede the line. With a line at 5000, tags of
        // 4000, 7000 and 6000 become 5000, 7000 and 7000. The end is held to the last of these in
        // the same way.
        std::int64_t running = line_time;
        for (auto& w : words) {
            running = std::max(running, w.start_ms);
            w.start_ms = running;
        }
        if (end)
            end = std::max(*end, running);
        line.words = std::move(words);
        line.end_ms = end;
        return true;
    }

    // Makes one entry per time tag from a single reading of the text. Word tags are taken as
    // belonging to the first time, and the other entries get them shifted.
    void timed_line(const std::vector<std::int64_t>& times, std::string_view after) {
        const std::int64_t line_time = times.front();
        const std::string cleaned = clean_lyrics_text(after);
        LyricsLine line;
        if (cleaned.find('<') == std::string::npos || !word_tags(cleaned, line_time, line)) {
            line = LyricsLine{};
            line.text =
                std::string(text::cut_to_bytes(text::trim_white_space(cleaned), kMaxLineBytes));
        }
        std::size_t bytes = line.text.size();
        for (const auto& w : line.words)
            bytes += w.text.size();
        for (std::int64_t t : times) {
            // Checked before each entry is added, so an entry is stored whole or not at all, and
            // earlier repetitions of the same line remain.
            if (timed.size() >= kMaxTimedEntries || budget < bytes ||
                words_total + line.words.size() > kMaxWordsTotal) {
                stopped = true;
                return;
            }
            budget -= bytes;
            words_total += line.words.size();
            // For "[00:10.00][00:30.00]<00:11.00>Hi" the second entry has a shift of 20000, which
            // moves its word from 11000 to 31000. The shift is negative when a later tag holds an
            // earlier time.
            const std::int64_t shift = saturating_sub(t, line_time);
            LyricsLine entry;
            entry.start_ms = t;
            entry.text = line.text;
            for (const auto& w : line.words)
                entry.words.push_back({not_negative(saturating_add(w.start_ms, shift)), w.text});
            if (line.end_ms)
                entry.end_ms = not_negative(saturating_add(*line.end_ms, shift));
            timed.push_back(std::move(entry));
        }
    }

    void line(std::string_view raw) {
        // Tags are looked for behind any indentation, while `raw` is kept so that a line that
        // turns out to be plain is stored with it.
        const std::string_view working = text::trim_white_space_start(raw);
        std::vector<std::int64_t> times;
        std::size_t counted = 0;
        std::size_t pos = 0;
        while (pos < working.size() && working[pos] == '[') {
            // One byte longer than the longest content, to leave room for the closing bracket.
            // Without a bracket in this window the "[" is text, and a long line is not searched to
            // its end.
            const auto window = working.substr(pos + 1, kMaxSquareTagContent + 1);
            const auto close = window.find(']');
            if (close == std::string_view::npos)
                break;
            const auto content = window.substr(0, close);
            const std::size_t after = pos + 1 + close + 1;
            if (auto time = parse_lrc_time(content)) {
                if (++counted <= kMaxTimesPerLine)
                    times.push_back(*time);
                pos = after;
                continue;
            }
            // Once a time was found, a bracket that holds no time belongs to the sung text:
            // "[00:05.00][Chorus] la" keeps "[Chorus] la".
            if (!times.empty())
                break;
            // A meta tag must fill its line. "[ti:Song] more" is therefore stored whole as plain
            // text, brackets included.
            if (!is_blank(working.substr(after))) {
                untimed_line(raw);
                return;
            }
            const auto colon = content.find(':');
            if (colon == std::string_view::npos) {
                untimed_line(raw);
                return;
            }
            const std::string key =
                text::ascii_lowercase(text::trim_white_space(content.substr(0, colon)));
            static constexpr std::array<std::string_view, 10> kKeys = {
                "ar", "ti", "al", "au", "by", "re", "ve", "offset", "length", "la"};
            // An unknown key such as "[note:x]" is more likely to be text than a tag, so it is
            // shown and not swallowed.
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
                untimed_line(raw);
                return;
            }
            meta_line(key, content.substr(colon + 1));
            return;
        }
        if (times.empty()) {
            untimed_line(raw);
            return;
        }
        timed_line(times, working.substr(pos));
    }

    // Timed lines win outright: if there is even one, the plain lines are left out of the result.
    Lyrics finish() {
        Lyrics out;
        out.meta = meta;
        if (!timed.empty()) {
            if (meta.offset_ms != 0) {
                for (auto& l : timed) {
                    // A positive offset moves times earlier: with 500, a start of 2000 becomes
                    // 1500 and one of 300 stops at 0.
                    l.start_ms = not_negative(saturating_sub(*l.start_ms, meta.offset_ms));
                    if (l.end_ms)
                        l.end_ms = not_negative(saturating_sub(*l.end_ms, meta.offset_ms));
                    for (auto& w : l.words)
                        w.start_ms = not_negative(saturating_sub(w.start_ms, meta.offset_ms));
                }
            }
            // Sorting follows the shift because clamping can make starts equal. The stable sort
            // keeps entries with the same start in the order they were read, which keeps a
            // translation below its original line.
            std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
                return *a.start_ms < *b.start_ms;
            });
            const bool words = std::any_of(timed.begin(), timed.end(),
                                           [](const auto& l) { return !l.words.empty(); });
            out.kind = words ? LyricsKind::Word : LyricsKind::Synced;
            out.lines = std::move(timed);
            return out;
        }
        std::vector<std::string> kept;
        // Runs of empty lines shrink to one, which still parts the verses, and empty lines at
        // either end go.
        for (auto& l : untimed) {
            if (l.empty() && (kept.empty() || kept.back().empty()))
                continue;
            kept.push_back(std::move(l));
        }
        while (!kept.empty() && kept.back().empty())
            kept.pop_back();
        for (auto& l : kept) {
            LyricsLine line;
            line.text = std::move(l);
            out.lines.push_back(std::move(line));
        }
        out.kind = out.lines.empty() ? LyricsKind::None : LyricsKind::Plain;
        return out;
    }
};

}  // namespace

// "01:02.5" gives (1 * 60 + 2) * 1000 + 500 = 62500. The position of the colon fixes the number of
// minute digits, and a missing colon fails the same test. Seconds are not held below 60: "00:75"
// is 75000.
std::optional<std::int64_t> parse_lrc_time(std::string_view content) {
    const auto colon = content.find(':');
    if (colon != 2 && colon != 3)
        return std::nullopt;
    const auto minutes = content.substr(0, colon);
    const auto rest = content.substr(colon + 1);
    if (!all_digits(minutes) || rest.size() < 2 || !is_digit(rest[0]) || !is_digit(rest[1]))
        return std::nullopt;
    const auto seconds = rest.substr(0, 2);
    std::int64_t ms = (digits_value(minutes) * 60 + digits_value(seconds)) * 1000;
    if (rest.size() == 2)
        return ms;
    if (rest[2] != '.' && rest[2] != ':')
        return std::nullopt;
    const auto fraction = rest.substr(3);
    if (fraction.empty() || fraction.size() > 3 || !all_digits(fraction))
        return std::nullopt;
    return ms + fraction_ms(fraction);
}

std::string clean_lyrics_text(std::string_view s) {
    bool change = false;
    // A first pass only looks for something to change, so text that is already clean is copied
    // once and not rebuilt. Both passes depend on `read_code_point` reporting a length above zero.
    for (std::size_t pos = 0; pos < s.size();) {
        const auto byte = static_cast<unsigned char>(s[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            ++pos;  // printable ASCII: neither a tab nor removed
            continue;
        }
        auto step = text::read_code_point(s, pos);
        if (step.code_point == U'\t' || is_removed(step.code_point)) {
            change = true;
            break;
        }
        pos += step.length;
    }
    if (!change)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        auto step = text::read_code_point(s, pos);
        if (step.code_point == U'\t')
            out += ' ';
        else if (!is_removed(step.code_point))
            out.append(s.substr(pos, step.length));
        pos += step.length;
    }
    return out;
}

Lyrics parse_lrc(std::string_view input) {
    // The order matters: the byte order mark has to go before trimming, because U+FEFF is not
    // White_Space and would shield the blanks behind it.
    input = text::cut_to_bytes(input, kMaxInputBytes);
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3);
    input = text::trim_white_space(input);
    if (input.empty())
        return {};

    // CR LF and a lone CR become LF; the text between them is copied in one piece.
    std::string normalised;
    normalised.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        const auto cr = input.find('\r', i);
        normalised.append(input.substr(i, cr == std::string_view::npos ? cr : cr - i));
        if (cr == std::string_view::npos)
            break;
        normalised += '\n';
        i = cr + 1;
        // Takes the line feed of a CR LF pair along with its CR; otherwise each such line end
        // would add an empty line.
        if (i < input.size() && input[i] == '\n')
            ++i;
    }
    // Some texts arrive on one line with a backslash and an "n" in place of each line feed. They
    // are replaced only when there is no real line feed, so a text with proper lines keeps the two
    // characters as written.
    if (normalised.find('\n') == std::string::npos && normalised.find("\\n") != std::string::npos) {
        std::string replaced;
        replaced.reserve(normalised.size());
        for (std::size_t i = 0; i < normalised.size(); ++i) {
            if (normalised[i] == '\\' && i + 1 < normalised.size() && normalised[i + 1] == 'n') {
                replaced += '\n';
                ++i;
            } else {
                replaced += normalised[i];
            }
        }
        normalised = std::move(replaced);
    }

    Parser parser;
    // A view into `normalised`, which must stay unchanged until the loop ends.
    std::string_view rest = normalised;
    while (!rest.empty() && !parser.stopped) {
        if (parser.budget == 0)
            break;
        const auto lf = rest.find('\n');
        const auto raw = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view{} : rest.substr(lf + 1);
        parser.line(raw);
    }
    return parser.finish();
}

}  // namespace zuno::lyrics
