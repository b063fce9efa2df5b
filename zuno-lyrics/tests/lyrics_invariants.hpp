#pragma once
// Every promise the parser makes about a value it returns, checked on one value: the kind and
// the lines agree, timed lines are ordered and never negative, words never go back and make up
// their line, texts are clean, and every bound holds. Gives one text per broken promise (none
// for a sound value), so the tests print them and the fuzz harness aborts on the first.
// Used by the lyrics tests, the core's lyrics tests and fuzz_lrc; needs no test framework.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/lyrics/model.hpp"

namespace zuno::lyrics::testing {

inline constexpr std::size_t kMaxParsedLines = 20'000;
inline constexpr std::size_t kMaxParsedWords = 20'000;
inline constexpr std::size_t kMaxParsedWordsPerLine = 500;
inline constexpr std::size_t kMaxParsedLineBytes = 2'000;
inline constexpr std::size_t kMaxParsedTimedBytes = 2'097'152;
inline constexpr std::size_t kMaxParsedMetaChars = 200;
inline constexpr std::size_t kMaxParsedLangBytes = 35;
inline constexpr std::int64_t kMaxParsedOffsetMs = 600'000;

// What the parser's cleaning removes, and what it turns into a space (tab), plus the line
// breaks that split lines: none may be left in a text.
inline bool is_unclean_code_point(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x200B || c == 0x2028 || c == 0x2029 ||
           c == 0xFEFF || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || (c >= 0xFFF9 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE007F);
}

class LyricsFaults {
  public:
    // `valid_utf8_input`: the parsed text was valid UTF-8, so every cut must have kept it so and
    // every text must be clean.
    LyricsFaults(const Lyrics& value, bool valid_utf8_input) : valid_utf8_(valid_utf8_input) {
        kind_and_lines(value);
        lines(value);
        meta(value.meta);
    }

    const std::vector<std::string>& faults() const { return faults_; }

  private:
    void fault(std::string what) { faults_.push_back(std::move(what)); }

    // Clean texts are promised for valid UTF-8 input, which is all the parser is given (every
    // source checks its bytes first): in ill-formed input, removing a character can join two
    // stray bytes into one control character.
    void text(std::string_view where, std::string_view s) {
        if (!valid_utf8_) {
            return;
        }
        if (!domain::text::is_valid_utf8(s)) {
            fault(std::string(where) + ": not valid UTF-8");
            return;
        }
        for (std::size_t pos = 0; pos < s.size();) {
            const auto step = domain::text::read_code_point(s, pos);
            if (is_unclean_code_point(step.code_point)) {
                fault(std::string(where) + ": holds U+" + hex(step.code_point));
                return;
            }
            pos += step.length == 0 ? 1 : step.length;
        }
    }

    static std::string hex(char32_t c) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string out;
        for (int shift = 20; shift >= 0; shift -= 4) {
            out += kDigits[(c >> shift) & 0xF];
        }
        return out;
    }

    void kind_and_lines(const Lyrics& value) {
        if ((value.kind == LyricsKind::None) != value.lines.empty()) {
            fault("kind none must go with no lines");
        }
        bool any_words = false;
        for (const auto& line : value.lines) {
            any_words = any_words || !line.words.empty();
        }
        if (value.kind == LyricsKind::Word && !any_words) {
            fault("kind word without a timed word");
        }
        if (value.kind == LyricsKind::Synced && any_words) {
            fault("kind synced with timed words");
        }
        if (value.lines.size() > kMaxParsedLines) {
            fault("more than 20,000 lines");
        }
    }

    void lines(const Lyrics& value) {
        const bool timed = value.kind == LyricsKind::Synced || value.kind == LyricsKind::Word;
        std::size_t words = 0;
        std::size_t timed_bytes = 0;
        std::int64_t previous_start = 0;
        for (std::size_t i = 0; i < value.lines.size(); ++i) {
            const auto& line = value.lines[i];
            const std::string where = "line " + std::to_string(i);
            text(where, line.text);
            if (line.text.size() > kMaxParsedLineBytes) {
                fault(where + ": text over 2,000 bytes");
            }
            words += line.words.size();
            if (line.words.size() > kMaxParsedWordsPerLine) {
                fault(where + ": more than 500 words");
            }
            if (!timed) {
                plain_line(where, value, i);
                continue;
            }
            timed_bytes += line.text.size();
            if (!line.start_ms) {
                fault(where + ": a timed line without a start");
                continue;
            }
            const std::int64_t start = *line.start_ms;
            if (start < 0) {
                fault(where + ": negative start");
            }
            if (i > 0 && start < previous_start) {
                fault(where + ": starts before the line above");
            }
            previous_start = start;
            timed_words(where, line, start, timed_bytes);
        }
        if (words > kMaxParsedWords) {
            fault("more than 20,000 words in all");
        }
        if (timed_bytes > kMaxParsedTimedBytes) {
            fault("timed texts over the 2 MiB budget");
        }
    }

    void plain_line(const std::string& where, const Lyrics& value, std::size_t i) {
        const auto& line = value.lines[i];
        if (line.start_ms || line.end_ms || !line.words.empty()) {
            fault(where + ": timing in a plain text");
        }
        if (line.text.empty()) {
            const bool at_edge = i == 0 || i + 1 == value.lines.size();
            if (at_edge || value.lines[i - 1].text.empty()) {
                fault(where + ": a blank line at an edge or after a blank line");
            }
        }
    }

    void timed_words(const std::string& where, const LyricsLine& line, std::int64_t start,
                     std::size_t& timed_bytes) {
        std::int64_t running = start;
        std::string joined;
        for (const auto& word : line.words) {
            text(where + " word", word.text);
            timed_bytes += word.text.size();
            if (word.start_ms < running) {
                fault(where + ": a word starts before the line or the word before it");
            }
            running = word.start_ms;
            joined += word.text;
        }
        if (!line.words.empty() && joined != line.text) {
            fault(where + ": the words do not make up the text");
        }
        if (line.end_ms && (*line.end_ms < start || *line.end_ms < running)) {
            fault(where + ": ends before it starts or before a word");
        }
    }

    void meta_text(std::string_view name, const std::optional<std::string>& value) {
        if (!value) {
            return;
        }
        text(name, *value);
        if (value->empty()) {
            fault(std::string(name) + ": an empty text");
        }
        if (domain::text::count_code_points(*value) > kMaxParsedMetaChars) {
            fault(std::string(name) + ": over 200 characters");
        }
    }

    void meta(const LyricsMeta& m) {
        meta_text("title", m.title);
        meta_text("artist", m.artist);
        meta_text("album", m.album);
        if (m.lang) {
            bool ascii = !m.lang->empty() && m.lang->size() <= kMaxParsedLangBytes;
            for (char c : *m.lang) {
                ascii = ascii && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                                  (c >= 'A' && c <= 'Z') || c == '-');
            }
            if (!ascii) {
                fault("lang: not 1 to 35 ASCII letters, digits or hyphens");
            }
        }
        if (m.length_ms && *m.length_ms < 0) {
            fault("length: negative");
        }
        if (m.offset_ms < -kMaxParsedOffsetMs || m.offset_ms > kMaxParsedOffsetMs) {
            fault("offset: outside -600,000 to 600,000");
        }
    }

    bool valid_utf8_;
    std::vector<std::string> faults_;
};

// The faults of `value`, parsed from `input`; empty when every promise holds.
inline std::vector<std::string> lyrics_faults(const Lyrics& value, std::string_view input) {
    return LyricsFaults(value, domain::text::is_valid_utf8(input)).faults();
}

// The faults joined for a test's failure message.
inline std::string fault_list(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) {
        out += f;
        out += "; ";
    }
    return out;
}

}  // namespace zuno::lyrics::testing
