// The choice of the text a track shows: the seven ranks, a requested source with and without a
// row, and the parse of the chosen text (a throwing parse answers nothing, logged).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuno/core/lyrics/choose_lyrics.hpp"
#include "zuno/core/lyrics/track_lyrics.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::lyrics {
namespace {

using domain::LyricsSource;
using store::StoredLyricsKind;
using store::StoredLyricsRow;
using zuno::lyrics::LyricsAlternative;
using zuno::lyrics::LyricsKind;

// The content is the source's name plus " text" whatever the kind, so a row marked Word or Synced
// carries no time tags. That lets a test tell the stored kind from one found by parsing.
StoredLyricsRow row(LyricsSource source, StoredLyricsKind kind, std::int64_t offset = 0) {
    StoredLyricsRow out;
    out.source = source;
    out.kind = kind;
    out.content = std::string(domain::lyrics_source_name(source)) + " text";
    out.offset_ms = offset;
    return out;
}

// Reduces the alternatives to their sources, so that a whole ranking can be compared in one
// expectation.
std::vector<LyricsSource> order(const LyricsChoice& choice) {
    std::vector<LyricsSource> out;
    for (const auto& alternative : choice.alternatives) {
        out.push_back(alternative.source);
    }
    return out;
}

// The user's text takes one rank and the other three sources take two each, timed and plain, which
// makes seven. Word and Synced both count as timed.
TEST(ChooseLyrics, TheSevenRanks) {
    using S = LyricsSource;
    using K = StoredLyricsKind;
    struct Row {
        std::vector<StoredLyricsRow> rows;
        std::vector<LyricsSource> order;
        const char* reason;
    };
    // The rows are given in an order that differs from the expected one, so a choice that merely
    // kept the input order would fail. In the last case the ranks are User 1, Embedded timed 3,
    // Sidecar plain 5 and Online plain 7, although Online is passed first.
    const std::vector<Row> rows = {
        {{row(S::Online, K::Synced), row(S::User, K::Plain)},
         {S::User, S::Online},
         "1: the user's text wins whatever its timing"},
        {{row(S::Embedded, K::Word), row(S::Sidecar, K::Synced)},
         {S::Sidecar, S::Embedded},
         "2 before 3: a timed sidecar before timed tags"},
        {{row(S::Online, K::Synced), row(S::Embedded, K::Synced)},
         {S::Embedded, S::Online},
         "3 before 4: timed tags before a timed online text"},
        {{row(S::Sidecar, K::Plain), row(S::Online, K::Word)},
         {S::Online, S::Sidecar},
         "4 before 5: any timed text before any plain one"},
        {{row(S::Embedded, K::Plain), row(S::Sidecar, K::Plain)},
         {S::Sidecar, S::Embedded},
         "5 before 6: a plain sidecar before plain tags"},
        {{row(S::Online, K::Plain), row(S::Embedded, K::Plain)},
         {S::Embedded, S::Online},
         "6 before 7: plain tags before a plain online text"},
        {{row(S::Online, K::Plain), row(S::Sidecar, K::Plain), row(S::Embedded, K::Synced),
          row(S::User, K::Synced)},
         {S::User, S::Embedded, S::Sidecar, S::Online},
         "all four"},
    };
    for (const auto& r : rows) {
        const auto choice = choose_lyrics(r.rows, std::nullopt);
        EXPECT_EQ(order(choice), r.order) << r.reason;
        // An ASSERT, because the next line dereferences the chosen row.
        ASSERT_TRUE(choice.chosen) << r.reason;
        EXPECT_EQ(choice.chosen->source, r.order.front()) << r.reason;
    }
    // A requested source makes no difference when there are no rows: nothing is chosen and nothing
    // is listed.
    const auto none = choose_lyrics({}, LyricsSource::User);
    EXPECT_FALSE(none.chosen);
    EXPECT_TRUE(none.alternatives.empty());
}

TEST(ChooseLyrics, ARequestedSourceGoesFirstOnlyWhenStored) {
    // Without a request these rank User 1, Sidecar 2 and Embedded 6. Asking for Embedded therefore
    // moves the lowest one to the front, which ranking alone could not do.
    const std::vector<StoredLyricsRow> rows = {
        row(LyricsSource::Embedded, StoredLyricsKind::Plain, 70),
        row(LyricsSource::User, StoredLyricsKind::Plain, 10),
        row(LyricsSource::Sidecar, StoredLyricsKind::Word)};
    const auto embedded = choose_lyrics(rows, LyricsSource::Embedded);
    EXPECT_EQ(order(embedded),
              (std::vector{LyricsSource::Embedded, LyricsSource::User, LyricsSource::Sidecar}))
        << "the others keep their order";
    EXPECT_EQ(embedded.chosen->offset_ms, 70) << "the chosen row is handed over whole";
    EXPECT_EQ(embedded.alternatives.front(),
              (LyricsAlternative{LyricsSource::Embedded, LyricsKind::Plain}));
    EXPECT_EQ(embedded.alternatives.back(),
              (LyricsAlternative{LyricsSource::Sidecar, LyricsKind::Word}))
        << "the stored kind, not a parsed one";

    // No Online row exists, so the request falls back to the plain ranking, and both the order and
    // the chosen row must match those of a call with no request.
    const auto online = choose_lyrics(rows, LyricsSource::Online);
    const auto plain = choose_lyrics(rows, std::nullopt);
    EXPECT_EQ(order(online), order(plain)) << "a requested source without a row changes nothing";
    EXPECT_EQ(online.chosen, plain.chosen);
}

// Has the signature of the parser that track_lyrics_of takes as its third argument, so it can
// stand in for the default one and force the failure path.
zuno::lyrics::Lyrics throwing_parse(std::string_view) {
    throw std::runtime_error("parser fault");
}

TEST(ChooseLyrics, AParseThatThrowsShowsNothingAndSaysSo) {
    // Declared before the calls, so that it sees the warning they log.
    zuno::testing::ScopedRecordingSink sink;
    std::vector<StoredLyricsRow> rows = {row(LyricsSource::User, StoredLyricsKind::Plain, 300)};
    // The same row with the default parser, to show that the row itself is readable and that only
    // the parser makes the second call fail.
    const auto shown = track_lyrics_of(rows, std::nullopt);
    EXPECT_EQ(shown.source, LyricsSource::User);
    EXPECT_EQ(shown.offset_ms, 300);
    EXPECT_EQ(shown.lyrics.kind, LyricsKind::Plain);

    const auto failed = track_lyrics_of(rows, std::nullopt, &throwing_parse);
    // Compares the whole value: the source and the offset of 300 from the row must not survive a
    // failed parse.
    EXPECT_EQ(failed, zuno::lyrics::TrackLyrics{})
        << "kind none, no source, offset 0, no alternatives";
    const auto records = sink->records();
    // Counts by level and message, so other records do not disturb the check. The sink also covers
    // the successful call above, which must therefore not have logged this warning.
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const auto& r) {
                                return r.level == domain::log::Level::Warn &&
                                       r.message ==
                                           "The lyrics of a track could not be read; none shown";
                            }),
              1)
        << "one warning: the fault is not silent";
}

}  // namespace
}  // namespace zuno::core::lyrics
