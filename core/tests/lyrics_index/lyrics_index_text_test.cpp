// The words a track's lyrics give the search index: the text shown by default, only its lines'
// words, joined by line feeds, cut at 100,000 characters; a parser that throws gives nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "zuno/core/lyrics_index/lyrics_index_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::lyrics_index {
namespace {

using domain::LyricsSource;
using store::StoredLyricsKind;

store::StoredLyricsRow row(LyricsSource source, StoredLyricsKind kind, std::string content) {
    store::StoredLyricsRow r;
    r.source = source;
    r.kind = kind;
    r.content = std::move(content);
    return r;
}

TEST(LyricsIndexText, TheShownTextsWordsOnly) {
    const struct {
        std::vector<store::StoredLyricsRow> rows;
        std::string text;
        const char* reason;
    } cases[] = {
        {{}, "", "no rows"},
        {{row(LyricsSource::Embedded, StoredLyricsKind::Plain, "[ti:Song]\n[ar:Someone]")},
         "",
         "meta tags only"},
        {{row(LyricsSource::Sidecar, StoredLyricsKind::Plain, "\n\n\nfirst\n\nsecond\n")},
         "first\n\nsecond",
         "leading empty lines add nothing; later ones keep their line feed"},
        {{row(LyricsSource::Sidecar, StoredLyricsKind::Synced,
              "[ti:T]\n[00:01.00]Hello there\n[00:03.50]General words")},
         "Hello there\nGeneral words",
         "line-synced: time and meta tags left out"},
        {{row(LyricsSource::Sidecar, StoredLyricsKind::Word,
              "[00:01.00]<00:01.00>Hello <00:01.50>world<00:02.00>")},
         "Hello world",
         "word-timed: only the words"},
        {{row(LyricsSource::Sidecar, StoredLyricsKind::Word, "[00:01.00]<00:01.00>sidecar words"),
          row(LyricsSource::User, StoredLyricsKind::Plain, "my own words")},
         "my own words",
         "the user's text outranks the file's, as lyrics_get shows it"},
        {{row(LyricsSource::Sidecar, StoredLyricsKind::Plain, "plain sidecar"),
          row(LyricsSource::Online, StoredLyricsKind::Synced, "[00:01.00]timed online")},
         "timed online",
         "any timed text before a plain one"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lyrics_index_text(c.rows), c.text) << c.reason;
    }
}

TEST(LyricsIndexText, CutAtOneHundredThousandCharacters) {
    // 1,500 lines of 99 accented letters and a line feed: 150,000 characters.
    std::string line;
    for (int i = 0; i < 99; ++i) {
        line += "é";
    }
    std::string content;
    for (int i = 0; i < 1'500; ++i) {
        content += line + "\n";
    }
    const auto text =
        lyrics_index_text({row(LyricsSource::Sidecar, StoredLyricsKind::Plain, content)});
    EXPECT_EQ(domain::text::count_code_points(text), 100'000u) << "characters, not bytes";
    EXPECT_EQ(text, domain::text::first_code_points(content, 100'000));

    // 1,000 lines of 99 letters hold 99,999 characters with their line feeds: one more line
    // feed still goes in, and the text is then cut. A 100-letter line in place of one of them
    // makes 100,000: the next line is not begun.
    std::string lines;
    for (int i = 0; i < 1'000; ++i) {
        lines += (i > 0 ? "\n" : "") + std::string(99, 'a');
    }
    EXPECT_EQ(
        lyrics_index_text({row(LyricsSource::Sidecar, StoredLyricsKind::Plain, lines + "\nnext")}),
        lines + "\n");
    const std::string full = "a" + lines;
    EXPECT_EQ(
        lyrics_index_text({row(LyricsSource::Sidecar, StoredLyricsKind::Plain, full + "\nnext")}),
        full);
}

TEST(LyricsIndexText, AParserThatThrowsGivesTheEmptyText) {
    const auto text = lyrics_index_text(
        {row(LyricsSource::Sidecar, StoredLyricsKind::Plain, "words")},
        [](std::string_view) -> zuno::lyrics::Lyrics { throw std::runtime_error("broken"); });
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace zuno::core::lyrics_index
