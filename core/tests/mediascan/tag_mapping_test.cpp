// The mapping of a tag onto track fields, over views filled by hand: the separators and caps,
// the featured split, each single-valued rule and the rating scales.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/core/mediascan/chosen_tag.hpp"
#include "zuno/core/mediascan/tags/map_tags.hpp"
#include "zuno/core/mediascan/tags/tag_parsers.hpp"
#include "zuno/core/mediascan/tags/tag_rating.hpp"
#include "zuno/core/mediascan/tags/tag_values.hpp"
#include "zuno/domain/settings/library.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::mediascan::tags {
namespace {

using Strings = std::vector<std::string>;
using taglib::ContainerKind;
using taglib::Tag;
using taglib::TagItem;
using taglib::TagKey;
using taglib::TagType;
using taglib::TagViewData;
using zuno::testing::repeated_text;

// From the cases below, the defaults cut at a semicolon and at a slash with a space on both sides,
// so "Alice; Bob / Carol" gives three names while "AC/DC" stays whole.
const Strings kDefaultSeparators = domain::default_artist_separators();

// Wraps hand-made items as a Vorbis comments tag. The items carry format-independent TagKey
// values, so one tag type serves every mapping test here, even for keys such as Popularimeter.
Tag tag_of(std::vector<TagItem> items) {
    return Tag{TagType::VorbisComments, std::move(items), {}};
}

// Runs the whole mapping with the default separators. The tag is a local that dies on return, so
// the returned fields must own their text; a view kept into an item would dangle by the time a
// test compares it.
domain::TrackExtras map(std::vector<TagItem> items) {
    const Tag tag = tag_of(std::move(items));
    return map_tags_to_track_fields(&tag, kDefaultSeparators);
}

// split_tag_values takes a list of values and returns one flat list: it cuts each value at NUL and
// at the separators, trims the parts, drops the empty ones, then drops repeats that differ only in
// ASCII case. The first spelling and the original order stay.
TEST(TagMapping, SplittingAtSeparatorsAndNul) {
    const struct {
        const char* reason;
        // Several entries stand for several values of one field. The text with a NUL needs its
        // explicit length, 5 + 1 + 3 = 9 bytes, because building a string from a plain literal
        // would stop at the NUL.
        Strings values;
        Strings separators;
        Strings parts;
    } cases[] = {
        {"both default separators, parts trimmed",
         {"Alice; Bob / Carol"},
         kDefaultSeparators,
         {"Alice", "Bob", "Carol"}},
        {"a slash without spaces is no separator", {"AC/DC"}, kDefaultSeparators, {"AC/DC"}},
        {"two separators in a row leave no empty part",
         {"Alice;;Bob"},
         kDefaultSeparators,
         {"Alice", "Bob"}},
        {"NUL splits even without separators",
         {std::string("Alice\0Bob", 9)},
         {},
         {"Alice", "Bob"}},
        {"an empty separator is skipped", {"Alice;Bob"}, {"", ";"}, {"Alice", "Bob"}},
        {"separators match case-sensitively", {"Alice AND Bob"}, {" and "}, {"Alice AND Bob"}},
        {"ASCII case folds: the first form stays",
         {"Rock;rock;ROCK;Pop"},
         kDefaultSeparators,
         {"Rock", "Pop"}},
        {"duplicates across values too",
         {"Alice", "alice", "Bob"},
         kDefaultSeparators,
         {"Alice", "Bob"}},
        {"non-ASCII letters are not folded",
         {"\u00C9mile;\u00E9mile"},
         kDefaultSeparators,
         {"\u00C9mile", "\u00E9mile"}},
        {"blank values and parts add nothing",
         {"  ", " ; / ", "Alice"},
         kDefaultSeparators,
         {"Alice"}},
        {"Unicode white space is trimmed", {"\u3000Alice\u00A0"}, kDefaultSeparators, {"Alice"}},
    };
    for (const auto& c : cases) {
        // The views borrow from the strings in the case, which outlive the call. The result is a
        // list of owned strings.
        std::vector<std::string_view> views(c.values.begin(), c.values.end());
        EXPECT_EQ(split_tag_values(views, c.separators), c.parts) << c.reason;
    }
}

// Each limit is tested with input that stays clear of the other limits, so a failure points at one
// cap: 32 entries in the list, 64 values read, 4,096 bytes in a value, and 128 parts before the
// next separator is tried.
TEST(TagMapping, SplittingIsBounded) {
    std::vector<std::string> forty;
    // The names differ, so dropping repeats cannot shorten the list, and 40 is below the 64 values
    // looked at. Only the cap on the result can bring it down to 32.
    for (int i = 0; i < 40; ++i) {
        forty.push_back("Genre " + std::to_string(i));
    }
    // Built only after the last push_back: growing the vector moves its strings, and views taken
    // earlier could be left dangling.
    std::vector<std::string_view> views(forty.begin(), forty.end());
    const Strings kept = split_tag_values(views, kDefaultSeparators);
    ASSERT_EQ(kept.size(), 32u) << "lists keep 32 entries";
    EXPECT_EQ(kept.back(), "Genre 31");

    // The 64 repeats fold into a single entry, far below the 32-entry cap. The missing "Late",
    // value number 65, can therefore only be due to the limit on values read.
    std::vector<std::string_view> repeats(64, "Same");
    repeats.push_back("Late");
    EXPECT_EQ(split_tag_values(repeats, kDefaultSeparators), Strings{"Same"})
        << "only the first 64 values are looked at";

    // 4,095 ASCII bytes and a two-byte character: the cut at 4,096 bytes drops the character.
    const std::string long_value = repeated_text("a", 4'095) + "\u00E9" + "tail";
    // The accented letter takes bytes 4,096 and 4,097, so a plain cut at 4,096 would keep its
    // first byte and leave broken UTF-8. The cut steps back to 4,095 instead. No separators are
    // passed, so the value stays in one part.
    const Strings cut = split_tag_value(long_value, {});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], repeated_text("a", 4'095)) << "never half a character";

    // More than 128 parts after the first pass: the later separator is not applied.
    const std::string parts_130 = repeated_text("x;", 129) + "y / z";
    // The semicolon pass gives 129 times "x" and one "y / z", 130 parts in all, so the slash pass
    // is skipped. Parts already made are not thrown away. This single-value form also keeps
    // repeats and has no 32-entry cap; those two rules belong to split_tag_values.
    const Strings unsplit = split_tag_value(parts_130, kDefaultSeparators);
    ASSERT_EQ(unsplit.size(), 130u);
    EXPECT_EQ(unsplit.back(), "y / z");
    const std::string parts_120 = repeated_text("x;", 119) + "y / z";
    // Here the first pass gives 119 + 1 = 120 parts, within the limit, so the slash pass runs and
    // cuts "y / z" into "y" and "z".
    EXPECT_EQ(split_tag_value(parts_120, kDefaultSeparators).back(), "z")
        << "at most 128 parts: the next separator still applies";
}

// The featured part is cut off before the separators are applied. In "Alice feat. Bob; Carol" this
// order makes Carol a featured artist; splitting at the semicolon first would make her a main one.
// Main artists then take precedence: a name in both lists, compared without ASCII case, is kept
// only as a main artist.
TEST(TagMapping, ArtistsAndFeaturedArtists) {
    const struct {
        const char* reason;
        Strings artist_values;
        Strings artists;
        Strings featured;
    } cases[] = {
        {"feat.", {"Alice feat. Bob"}, {"Alice"}, {"Bob"}},
        {"FT. in upper case", {"Alice FT. Bob"}, {"Alice"}, {"Bob"}},
        {"Featuring in mixed case", {"Alice Featuring Bob"}, {"Alice"}, {"Bob"}},
        {"feat without a dot", {"Alice feat Bob"}, {"Alice"}, {"Bob"}},
        {"a bracket hides the separator's space", {"Alice (feat. Bob)"}, {"Alice (feat. Bob)"}, {}},
        {"the earliest separator wins; the featured part is not cut again",
         {"Alice feat. Bob ft. Carol"},
         {"Alice"},
         {"Bob ft. Carol"}},
        {"the featured part is split by the separators",
         {"Alice feat. Bob; Carol"},
         {"Alice"},
         {"Bob", "Carol"}},
        {"a featured artist that is also a main artist is dropped",
         {"Alice feat. alice"},
         {"Alice"},
         {}},
        {"the separators, the case fold and NUL",
         {"Alice; Bob", std::string("Carol\0alice", 11)},
         {"Alice", "Bob", "Carol"},
         {}},
        {"an empty main part adds nothing", {" feat. Bob"}, {}, {"Bob"}},
    };
    for (const auto& c : cases) {
        // One item per value, all under the same key, so a case with two values also covers
        // collecting repeated items and dropping repeats between them: "Carol\0alice" adds Carol,
        // but not a second Alice.
        std::vector<TagItem> items;
        for (const auto& value : c.artist_values) {
            items.push_back(TagItem::text(TagKey::TrackArtist, value));
        }
        const auto fields = map(std::move(items));
        EXPECT_EQ(fields.artists, c.artists) << c.reason;
        EXPECT_EQ(fields.featured, c.featured) << c.reason;
    }
}

// Each parser takes raw text and gives either a normalised value or nothing. Where a size limit is
// tested, it applies to the text as passed in, before trimming or removing characters, so long
// input is refused even if its useful part is valid.
TEST(TagMapping, SingleValuedRules) {
    EXPECT_EQ(parse_bpm("128.5"), 128.5);
    // White space and hyphens go and letters become upper case, which must leave exactly twelve
    // letters or digits.
    EXPECT_EQ(parse_isrc(" us-abc-12-34567 "), "USABC1234567");
    EXPECT_EQ(parse_isrc("USABC123456"), std::nullopt) << "eleven characters";
    // Without its hyphens this text has the right length of twelve, so it is the character check
    // alone that refuses it.
    EXPECT_EQ(parse_isrc("US-ABC-12-3456!"), std::nullopt) << "not a letter or digit";
    // 21 hyphens and 12 characters make 33 bytes. Without the limit the hyphens would be dropped
    // and a valid code would remain.
    EXPECT_EQ(parse_isrc(repeated_text("-", 21) + "USABC1234567"), std::nullopt)
        << "over 32 bytes before the hyphens go";

    // The unit is optional, and three spellings count: dB, db and DB. The number must be finite
    // and within 100 dB. "inf" is a case of its own because common number parsers accept that
    // word.
    const struct {
        const char* reason;
        const char* text;
        std::optional<double> gain;
    } gains[] = {
        {"unit after a space", "-6.5 dB", -6.5},
        {"unit without a space, plus sign", "+3db", 3.0},
        {"upper-case unit", "2.5DB", 2.5},
        {"a bare number", " -6.5 ", -6.5},
        {"a capital D and a small b is no unit", "-6.5 Db", std::nullopt},
        {"over 100 dB", "150", std::nullopt},
        {"infinity", "inf", std::nullopt},
        {"not a number", "loud", std::nullopt},
        {"two signs", "+-3", std::nullopt},
        {"only the unit", "dB", std::nullopt},
    };
    for (const auto& c : gains) {
        EXPECT_EQ(parse_replaygain_gain(c.text), c.gain) << c.reason;
    }
    // A peak is a plain ratio: it may exceed 1, but it may not be negative or carry a unit, unlike
    // a gain.
    EXPECT_EQ(parse_replaygain_peak("1.2"), 1.2) << "peaks above 1 are kept";
    EXPECT_EQ(parse_replaygain_peak("-0.1"), std::nullopt);
    EXPECT_EQ(parse_replaygain_peak("0.9 dB"), std::nullopt) << "peaks have no unit";

    // The check is on shape only. Accepted text is trimmed and otherwise returned as written, so
    // "2003-13-45" passes through unchanged; code that reads the stored date cannot rely on it
    // being a real day.
    const struct {
        const char* reason;
        std::string text;
        std::optional<std::string> date;
    } dates[] = {
        {"a date with a time and Z, trimmed", " 2003-05-01T10:00:00Z ", "2003-05-01T10:00:00Z"},
        {"a bare year", "2003", "2003"},
        {"no calendar check", "2003-13-45", "2003-13-45"},
        {"a month name", "May 2003", std::nullopt},
        {"starts with a separator", "-2003", std::nullopt},
        {"blank", "   ", std::nullopt},
        {"33 bytes", repeated_text("1", 33), std::nullopt},
    };
    for (const auto& c : dates) {
        EXPECT_EQ(parse_tag_date(c.text), c.date) << c.reason;
    }

    // The lower-case form with hyphens is the normal form, so the padded upper-case text on the
    // next line must come back equal to this string.
    const std::string id = "8f3b2c1a-1d2e-4f5a-9b8c-7d6e5f4a3b2c";
    EXPECT_EQ(parse_mbid("  8F3B2C1A-1D2E-4F5A-9B8C-7D6E5F4A3B2C "), id);
    EXPECT_EQ(parse_mbid("8f3b2c1a1d2e4f5a9b8c7d6e5f4a3b2c"), std::nullopt) << "no hyphens";
    EXPECT_EQ(parse_mbid("8f3b2c1a-1d2e-4f5a-9b8c-7d6e5f4a3b2g"), std::nullopt) << "not hex";
    // The final hyphen opens a sixth, empty group. Checking only the first 36 characters would
    // miss it.
    EXPECT_EQ(parse_mbid("8f3b2c1a-1d2e-4f5a-9b8c-7d6e5f4a3b2c-"), std::nullopt) << "six groups";
    // 30 spaces and 36 characters make 66 bytes. Trimming first would leave a valid id, so this
    // pins the order: size check, then trim.
    EXPECT_EQ(parse_mbid(repeated_text(" ", 30) + id), std::nullopt)
        << "over 64 bytes before trimming";

    for (const char* yes : {" YES ", "1", "true"}) {
        EXPECT_TRUE(parse_compilation(yes)) << yes;
    }
    // The whole trimmed text must match. "2" does not count as true for being a number other than
    // zero, nor does "yes yes" for starting with a yes.
    for (const char* no : {"2", "no", "", "  yes yes "}) {
        EXPECT_FALSE(parse_compilation(no)) << no;
    }
}

// Puts many keys into one tag and checks that each value lands in its own field. The three ids use
// different digits, so two swapped fields would show up.
TEST(TagMapping, FieldsFromTheirOwnKeys) {
    const std::string recording = "11111111-1111-1111-1111-111111111111";
    const std::string release_track = "22222222-2222-2222-2222-222222222222";
    const std::string release = "33333333-3333-3333-3333-333333333333";
    const auto fields = map({
        TagItem::text(TagKey::MusicBrainzRecordingId, recording),
        TagItem::text(TagKey::MusicBrainzTrackId, release_track),
        TagItem::text(TagKey::MusicBrainzReleaseId, release),
        TagItem::text(TagKey::ReplayGainTrackGain, "-7.1 dB"),
        TagItem::text(TagKey::ReplayGainTrackPeak, "0.98"),
        TagItem::text(TagKey::ReplayGainAlbumGain, "-6.0 dB"),
        TagItem::text(TagKey::ReplayGainAlbumPeak, "1.01"),
        TagItem::text(TagKey::AlbumArtist, "Various; Artists"),
        TagItem::text(TagKey::Composer, "Bach / Handel"),
        TagItem::text(TagKey::Genre, "Rock / Pop"),
        TagItem::text(TagKey::TrackTitleSortOrder, "   "),
        TagItem::text(TagKey::TrackArtistSortOrder, " Beatles, The "),
        TagItem::text(TagKey::AlbumTitleSortOrder, "White Album"),
        TagItem::text(TagKey::CompilationFlag, " YES "),
        TagItem::text(TagKey::Lyrics, "words"),
        TagItem::text(TagKey::Isrc, "us-abc-12-34567"),
    });
    EXPECT_EQ(fields.mb_recording_id, recording) << "the recording id keeps its own field";
    EXPECT_EQ(fields.mb_track_id, release_track) << "the release track id keeps its own field";
    EXPECT_EQ(fields.mb_release_id, release);
    // Exact comparison of doubles works because the parsed text and the literal both round to the
    // same nearest double; no arithmetic is done on the value in between.
    EXPECT_EQ(fields.rg_track_gain_db, -7.1);
    EXPECT_EQ(fields.rg_track_peak, 0.98);
    EXPECT_EQ(fields.rg_album_gain_db, -6.0);
    EXPECT_EQ(fields.rg_album_peak, 1.01);
    EXPECT_EQ(fields.album_artists, (Strings{"Various", "Artists"}));
    EXPECT_EQ(fields.composers, (Strings{"Bach", "Handel"}));
    EXPECT_EQ(fields.genres, (Strings{"Rock", "Pop"}));
    // Empty and absent are different results. The title sort item exists but is blank, so the
    // field holds an empty string; the album artist sort name has no item at all, so that field
    // has no value.
    EXPECT_EQ(fields.sort_title, "") << "a blank sort name is empty, not absent";
    EXPECT_EQ(fields.artist_sort, "Beatles, The");
    EXPECT_EQ(fields.album_artist_sort, std::nullopt);
    EXPECT_EQ(fields.album_sort, "White Album");
    EXPECT_TRUE(fields.compilation);
    EXPECT_TRUE(fields.has_embedded_lyrics);
    EXPECT_EQ(fields.isrc, "USABC1234567");
    // A sort name does not stand in for the artist: the tag has a TrackArtistSortOrder item but no
    // TrackArtist item, so the list stays empty.
    EXPECT_TRUE(fields.artists.empty());
    EXPECT_EQ(fields.codec, std::nullopt) << "the mapping fills only the tag fields";

    // Items that are present but blank. Unlike a blank sort name, they leave no trace: the flags
    // stay false and the numbers stay absent.
    const auto blank = map({
        TagItem::text(TagKey::Lyrics, " \n "),
        TagItem::text(TagKey::CompilationFlag, "  "),
        TagItem::text(TagKey::ReplayGainTrackGain, " "),
        TagItem::text(TagKey::Bpm, ""),
    });
    EXPECT_FALSE(blank.has_embedded_lyrics);
    EXPECT_FALSE(blank.compilation);
    EXPECT_EQ(blank.rg_track_gain_db, std::nullopt);
    EXPECT_EQ(blank.bpm, std::nullopt);

    // A null tag is valid input, so a file without tags needs no special case in the caller.
    EXPECT_EQ(map_tags_to_track_fields(nullptr, kDefaultSeparators), domain::TrackExtras{})
        << "no tag: empty lists, absent values, both flags false";
}

// The two fallbacks differ. For the tempo, a text BPM item settles the matter even if its value is
// unusable: "0" hides an integer BPM of 90. For the date, an unusable recording date still lets
// the year item answer. In both, a first item that is not text counts as missing.
TEST(TagMapping, FirstItemDecidesAndFallBacks) {
    const struct {
        const char* reason;
        std::vector<TagItem> items;
        std::optional<double> bpm;
        std::optional<std::string> date;
    } cases[] = {
        {"a decimal BPM", {TagItem::text(TagKey::Bpm, "128.5")}, 128.5, std::nullopt},
        {"BPM 0 gives none and the integer BPM is not consulted",
         {TagItem::text(TagKey::Bpm, "0"), TagItem::text(TagKey::IntegerBpm, "90")},
         std::nullopt,
         std::nullopt},
        {"no BPM item: the integer BPM",
         {TagItem::text(TagKey::IntegerBpm, "90")},
         90.0,
         std::nullopt},
        {"a binary BPM item: the integer BPM",
         {TagItem::binary(TagKey::Bpm, "x"), TagItem::text(TagKey::IntegerBpm, "90")},
         90.0,
         std::nullopt},
        {"a recording date", {TagItem::text(TagKey::RecordingDate, "2003")}, std::nullopt, "2003"},
        {"a recording date with a month name: the year item",
         {TagItem::text(TagKey::RecordingDate, "May 2003"), TagItem::text(TagKey::Year, "2003")},
         std::nullopt,
         "2003"},
        {"a first item that is not text is missing, later text is not read",
         {TagItem::locator(TagKey::RecordingDate, "http://x"),
          TagItem::text(TagKey::RecordingDate, "2001"), TagItem::text(TagKey::Year, "1999")},
         std::nullopt,
         "1999"},
    };
    for (const auto& c : cases) {
        const auto fields = map(c.items);
        EXPECT_EQ(fields.bpm, c.bpm) << c.reason;
        EXPECT_EQ(fields.date_text, c.date) << c.reason;
    }
    // The first-item rule does not hold for list fields: tag_text_values goes through the items
    // and returns the text ones with the same key, in tag order. Its views point into this tag,
    // which must outlive them.
    const Tag artists = tag_of(
        {TagItem::text(TagKey::TrackArtist, "A"), TagItem::binary(TagKey::TrackArtist, "B"),
         TagItem::text(std::string("ARTIST"), "C"), TagItem::text(TagKey::TrackArtist, "D")});
    EXPECT_EQ(tag_text_values(&artists, TagKey::TrackArtist),
              (std::vector<std::string_view>{"A", "D"}))
        << "binary values skipped; a custom key of the same text is another key";
    EXPECT_EQ(tag_text_values(&artists, std::string("ARTIST")),
              (std::vector<std::string_view>{"C"}));
}

// Results are in half stars, from 1 to 10. In text, the dot decides how a value up to 1 is read:
// "1.0" is a full fraction and gives 10, while "1" is one star and gives 2. Larger numbers count
// as stars, then as a percentage: "3" and "60" both give 6.
TEST(TagMapping, Ratings) {
    const struct {
        const char* reason;
        const char* text;
        std::optional<std::uint8_t> half_stars;
    } texts[] = {
        {"a fraction of five stars", "0.6", 6},
        {"1.0 is the whole fraction", "1.0", 10},
        {"1 without a dot is one star", "1", 2},
        {"stars", "3", 6},
        {"a percentage", "60", 6},
        {"a full percentage", "100", 10},
        {"half stars count", "4.5", 9},
        {"a small fraction is raised to one half star", "0.1", 1},
        {"over 100", "150", std::nullopt},
        {"zero", "0", std::nullopt},
        {"negative", "-3", std::nullopt},
        {"over 16 bytes as stored", "      3          ", std::nullopt},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(rating_from_text(c.text), c.half_stars) << c.reason;
    }

    // Builds the frame layout the parser expects: the address, a NUL that ends it, then one rating
    // byte. The NUL has to be pushed separately, since it is part of the data.
    const auto popm = [](std::string email, int byte) {
        email.push_back('\0');
        email.push_back(static_cast<char>(byte));
        return email;
    };
    // The parser looks for the NUL in the first 256 bytes only. With 255 address bytes the NUL is
    // byte 256 and is found, and the rating follows as byte 257; with one more address byte the
    // NUL falls just outside.
    const struct {
        const char* reason;
        std::string bytes;
        std::optional<std::uint8_t> half_stars;
    } frames[] = {
        {"the top byte", popm("a@b.c", 255), 10},
        {"the lowest byte", popm("a@b.c", 1), 2},
        {"a middle band", popm("", 128), 6},
        {"byte 0 is no rating", popm("a@b.c", 0), std::nullopt},
        {"no rating byte", std::string("a@b.c\0", 6), std::nullopt},
        {"an e-mail address of 255 bytes ends within 256", popm(repeated_text("m", 255), 200), 8},
        {"an e-mail address of 256 bytes has no NUL within 256", popm(repeated_text("m", 256), 200),
         std::nullopt},
    };
    for (const auto& c : frames) {
        EXPECT_EQ(rating_from_popularimeter(c.bytes), c.half_stars) << c.reason;
    }

    // A link, a blank text and a rating byte of 0 give no rating, so the search goes on to the
    // fourth item, where "3" gives 6 half stars. This differs from the BPM, where a failed first
    // text item ends the search.
    std::vector<TagItem> items;
    items.push_back(TagItem::locator(TagKey::Popularimeter, "http://x"));
    items.push_back(TagItem::text(TagKey::Popularimeter, "  "));
    items.push_back(TagItem::binary(TagKey::Popularimeter, popm("a@b.c", 0)));
    items.push_back(TagItem::text(TagKey::Popularimeter, "3"));
    EXPECT_EQ(map(items).rating, 6) << "failed attempts pass on to the next item";
    // Eight unusable texts use up the attempts, so the valid ninth item is never reached. This
    // bounds the work on a tag with many rating items.
    std::vector<TagItem> nine(8, TagItem::text(TagKey::Popularimeter, "none"));
    nine.push_back(TagItem::text(TagKey::Popularimeter, "3"));
    EXPECT_EQ(map(nine).rating, std::nullopt) << "at most 8 attempts";
}

// The container kind decides which tag type is preferred; if no tag of that type exists, the first
// one is used. The comparisons are by address: chosen_tag returns a pointer into all_tags, valid
// only until that vector changes.
TEST(TagView, PrimaryTagElseTheFirst) {
    TagViewData view;
    view.kind = ContainerKind::Mpeg;
    // The preferred ID3v2 tag is placed second on purpose, so that picking the first tag and
    // picking the preferred one give different answers.
    view.all_tags = {Tag{TagType::Id3v1, {}, {}}, Tag{TagType::Id3v2, {}, {}}};
    EXPECT_EQ(chosen_tag(view), &view.all_tags[1]) << "MPEG keeps its tags in ID3v2";
    view.kind = ContainerKind::Flac;
    EXPECT_EQ(chosen_tag(view), &view.all_tags[0]) << "no Vorbis comments: the first tag";
    view.all_tags.clear();
    EXPECT_EQ(chosen_tag(view), nullptr);
    EXPECT_EQ(primary_tag_type(ContainerKind::WavPack), TagType::Ape);
    EXPECT_EQ(primary_tag_type(ContainerKind::Mp4), TagType::Mp4Ilst);
    EXPECT_EQ(primary_tag_type(ContainerKind::Other), std::nullopt);
}

}  // namespace
}  // namespace zuno::core::mediascan::tags
