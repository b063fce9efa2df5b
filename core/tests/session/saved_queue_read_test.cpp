// Reading a stored session row back: which documents are read, which are another version, which
// are refused with which message, and what a document that reads comes back as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/core/session/saved_queue.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::session {
namespace {

using domain::PlaySourceKind;

// Already in the hyphenated lowercase form, so it can be compared directly with what `to_string`
// gives.
constexpr const char* kReadEntryA = "0a6b2e3c-1d4f-4a5b-8c6d-7e8f9a0b1c2d";
constexpr const char* kReadEntryB = "1b7c3f4d-2e5a-4b6c-9d7e-8f9a0b1c2d3e";

// The id goes in unchecked and unescaped, which is what allows rows with a malformed id. The
// members stand in the order the encoder writes them, and the last test relies on that to compare
// whole documents.
std::string read_entry_text(const std::string& id, std::int64_t track, std::uint64_t source) {
    return R"({"id":")" + id + R"(","track":)" + std::to_string(track) + R"(,"source":)" +
           std::to_string(source) + R"(,"nextUp":false})";
}

// The arguments go inside the brackets as they are: the caller puts commas between items, and an
// empty text gives an empty array.
std::string read_queue_text(const std::string& sources, const std::string& entries) {
    return R"({"v":1,"sources":[)" + sources + R"(],"entries":[)" + entries + "]}";
}

const std::string kReadSource = R"({"kind":"album","id":4,"label":"Blue"})";
// Has to stay below `kReadSource`: objects in one file are initialised in the order of their
// definition, and this one reads the other.
const std::string kReadQueue = read_queue_text(kReadSource, read_entry_text(kReadEntryA, 10, 0));

// `count` well-formed entries, all of source 0, with distinct ids.
std::string read_many_entries(std::size_t count) {
    std::string entries;
    // A size hint only, to avoid repeated growth over hundreds of thousands of entries.
    entries.reserve(count * 84);
    // 36 characters of id text and the terminating NUL.
    char id[37];
    for (std::size_t i = 0; i < count; ++i) {
        // The counter fills the last group as twelve hex digits, so index 250,000 ends in
        // 00000003d090 and no two ids are alike.
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012zx", i);
        if (i > 0) {
            entries.push_back(',');
        }
        // Track ids start at 1, so no entry has track 0.
        entries += read_entry_text(id, static_cast<std::int64_t>(i) + 1, 0);
    }
    return read_queue_text(kReadSource, entries);
}

// `OtherVersion` and `Refused` are both errors to the caller, but they have to be told apart,
// because the restore keeps a row of another version and deletes an unreadable one.
enum class ReadOutcome { Read, OtherVersion, Refused };

struct ReadRow {
    const char* reason;
    std::string queue_json;
    ReadOutcome outcome;
    std::string detail;  // the version's display text, or the refusal's message
};

TEST(SavedQueueReadTest, OutcomeOfEachDocument) {
    const std::string not_readable = "The saved queue is not readable";
    // The version decides before the members do: version 2 with a string for `entries` is another
    // version, not a broken document. The text as a whole must still be one JSON value, so version
    // 2 followed by x is refused. Version numbers end at 4,294,967,295; one more is refused.
    // Sources are indexed from 0, so with one source index 1 already points at nothing.
    const std::vector<ReadRow> rows = {
        {"a version 1 document reads", kReadQueue, ReadOutcome::Read, ""},
        {"another version is recognised before its members are looked at",
         R"({"v":2,"entries":"x"})", ReadOutcome::OtherVersion,
         "the saved queue has format version 2"},
        {"a version beyond 32 bits is not a version", R"({"v":4294967296})", ReadOutcome::Refused,
         not_readable},
        {"the largest 32-bit version is one", R"({"v":4294967295})", ReadOutcome::OtherVersion,
         "the saved queue has format version 4294967295"},
        {"a negative version", R"({"v":-1})", ReadOutcome::Refused, not_readable},
        {"a fractional version", R"({"v":1.5})", ReadOutcome::Refused, not_readable},
        {"a version written as a string", R"({"v":"1"})", ReadOutcome::Refused, not_readable},
        {"no version", R"({"sources":[],"entries":[]})", ReadOutcome::Refused, not_readable},
        {"not an object", R"([1,[],[]])", ReadOutcome::Refused, not_readable},
        {"text after the document", kReadQueue + " x", ReadOutcome::Refused, not_readable},
        {"text after another version's document: still one value only", R"({"v":2} x)",
         ReadOutcome::Refused, not_readable},
        {"white space around the document is fine", "\n\t " + kReadQueue + " \r\n",
         ReadOutcome::Read, ""},
        {"a repeated key in the head", R"({"v":2,"v":2})", ReadOutcome::Refused, not_readable},
        {"a repeated key in the queue document",
         R"({"v":1,"sources":[],"entries":[],"entries":[]})", ReadOutcome::Refused, not_readable},
        {"a repeated key in an entry",
         read_queue_text(kReadSource, R"({"id":")" + std::string(kReadEntryA) +
                                          R"(","track":1,"track":2,"source":0})"),
         ReadOutcome::Refused, not_readable},
        {"unknown members are passed over, at every level",
         R"({"x":[1,{"y":null}],"v":1,"sources":[{"kind":"tracks","label":"","z":1}],)"
         R"("entries":[{"id":")" +
             std::string(kReadEntryA) + R"(","track":1,"source":0,"w":"q"}]})",
         ReadOutcome::Read, ""},
        {"an unknown member must still be well-formed JSON",
         R"({"v":1,"x":[1,,2],"sources":[],"entries":[]})", ReadOutcome::Refused, not_readable},
        {"an entry without a track",
         read_queue_text(kReadSource, R"({"id":")" + std::string(kReadEntryA) + R"(","source":0})"),
         ReadOutcome::Refused, not_readable},
        {"an entry id that is no UUID", read_queue_text(kReadSource, read_entry_text("nope", 1, 0)),
         ReadOutcome::Refused, not_readable},
        {"a kind outside the ten words",
         read_queue_text(R"({"kind":"podcast","label":""})", read_entry_text(kReadEntryA, 1, 0)),
         ReadOutcome::Refused, not_readable},
        {"a kind in other letter case",
         read_queue_text(R"({"kind":"Album","label":""})", read_entry_text(kReadEntryA, 1, 0)),
         ReadOutcome::Refused, not_readable},
        {"a source without a label",
         read_queue_text(R"({"kind":"album","id":1})", read_entry_text(kReadEntryA, 1, 0)),
         ReadOutcome::Refused, not_readable},
        {"a source id that is a float",
         read_queue_text(R"({"kind":"album","id":1.0,"label":""})",
                         read_entry_text(kReadEntryA, 1, 0)),
         ReadOutcome::Refused, not_readable},
        {"a source index equal to the number of sources",
         read_queue_text(kReadSource, read_entry_text(kReadEntryA, 1, 0) + "," +
                                          read_entry_text(kReadEntryB, 2, 1)),
         ReadOutcome::Refused, "The saved queue points at a missing source"},
        {"an entry with no sources at all", read_queue_text("", read_entry_text(kReadEntryA, 1, 0)),
         ReadOutcome::Refused, "The saved queue points at a missing source"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        // The other two columns are left null, so the outcome depends on the queue document alone.
        const auto read = restore_saved_queue(SavedSessionRow{row.queue_json, {}, {}});
        switch (row.outcome) {
            case ReadOutcome::Read:
                EXPECT_TRUE(read.has_value());
                break;
            case ReadOutcome::OtherVersion:
                ASSERT_FALSE(read.has_value());
                // The error holds one of two alternatives, and the accessor of the one it holds
                // gives a non-null pointer; this has to be settled before the text is compared.
                ASSERT_NE(read.error().unsupported_version(), nullptr);
                EXPECT_EQ(read.error().display(), row.detail);
                break;
            case ReadOutcome::Refused: {
                ASSERT_FALSE(read.has_value());
                const auto* failed = read.error().failed();
                ASSERT_NE(failed, nullptr);
                // Both refusal messages share this code and severity, so only the message says
                // what was wrong.
                EXPECT_EQ(failed->code(), "DB_LOAD_SESSION_FAILED");
                EXPECT_EQ(failed->severity(), domain::Severity::Warning);
                EXPECT_EQ(failed->message(), row.detail);
                // No context and no underlying error come along, so a caller gets nothing about
                // the place in the document that failed.
                EXPECT_FALSE(failed->context().has_value());
                EXPECT_EQ(failed->source(), nullptr);
                EXPECT_EQ(read.error().display(), row.detail);
                break;
            }
        }
    }
}

TEST(SavedQueueReadTest, AtMostTheQueueBoundOfEntries) {
    // The bound itself is still allowed: 250,000 entries read, and 250,001 are refused below.
    const auto full = restore_saved_queue(SavedSessionRow{read_many_entries(250'000), {}, {}});
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->entries.size(), 250'000u);

    // One more, each of them well formed.
    const auto over = restore_saved_queue(SavedSessionRow{read_many_entries(250'001), {}, {}});
    ASSERT_FALSE(over.has_value());
    ASSERT_NE(over.error().failed(), nullptr);
    // The document is well formed, so the refusal has its own message and not the one for
    // unreadable text.
    EXPECT_EQ(over.error().failed()->message(), "The saved queue is too long");
}

TEST(SavedQueueReadTest, EntriesComeBackWithSharedSourcesAndTheirFlags) {
    // The entries use sources 1, 0, 1. The first has a negative track id and the next-up flag, and
    // the second leaves the flag out altogether.
    const std::string text = read_queue_text(
        kReadSource + R"(,{"kind":"genre","id":null,"label":"Jazz"})",
        R"({"id":")" + std::string(kReadEntryA) + R"(","track":-3,"source":1,"nextUp":true},)" +
            R"({"id":")" + std::string(kReadEntryB) + R"(","track":5,"source":0},)" +
            read_entry_text("2c8d4a5e-3f6b-4c7d-8e9f-0a1b2c3d4e5f", 6, 1));
    const auto read = restore_saved_queue(SavedSessionRow{text, {}, {}});
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->entries.size(), 3u);
    EXPECT_EQ(read->entries[0].entry_id.to_string(), kReadEntryA);
    EXPECT_EQ(read->entries[0].track_id, -3);
    EXPECT_TRUE(read->entries[0].next_up);
    EXPECT_FALSE(read->entries[1].next_up) << "no nextUp reads as not next-up";
    EXPECT_EQ(*read->entries[1].source, (domain::PlaySource{PlaySourceKind::Album, 4, "Blue"}));
    EXPECT_EQ(*read->entries[0].source, (domain::PlaySource{PlaySourceKind::Genre, {}, "Jazz"}));
    // The pointers are compared, not the values: two equal but separate objects would fail here.
    EXPECT_EQ(read->entries[0].source.get(), read->entries[2].source.get())
        << "entries of one source share one object again";
}

TEST(SavedQueueReadTest, OutOfBoundSourcesBecomeTheNeutralSource) {
    // Builds labels whose byte length is four times their character count, to show which of the
    // two is limited.
    const auto four_byte = [](std::size_t count) {
        return testing::repeated_text("\xf0\x9f\x8e\xb5", count);
    };
    struct SourceRow {
        const char* reason;
        std::string source;
        bool neutral;
    };
    // The limit is 500 characters, not bytes: 500 four-byte characters take 2,000 bytes and pass,
    // while 501 one-byte characters are too many at only 501 bytes. An id has to be at least 1,
    // but it may be null.
    const std::vector<SourceRow> rows = {
        {"500 four-byte characters: 2,000 bytes, 500 characters",
         R"({"kind":"album","id":2,"label":")" + four_byte(500) + R"("})", false},
        {"501 characters", R"({"kind":"album","id":2,"label":")" + four_byte(501) + R"("})", true},
        {"501 one-byte characters",
         R"({"kind":"album","id":2,"label":")" + testing::repeated_text("a", 501) + R"("})", true},
        {"id 0", R"({"kind":"album","id":0,"label":"Blue"})", true},
        {"a negative id", R"({"kind":"album","id":-7,"label":"Blue"})", true},
        {"id 1", R"({"kind":"album","id":1,"label":"Blue"})", false},
        {"a null id is no id", R"({"kind":"album","id":null,"label":"Blue"})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        const auto read = restore_saved_queue(SavedSessionRow{
            read_queue_text(row.source, read_entry_text(kReadEntryA, 1, 0)), {}, {}});
        // Such a source does not refuse the document; the entry stays and only its source is
        // replaced.
        ASSERT_TRUE(read.has_value());
        const auto& source = *read->entries.at(0).source;
        if (row.neutral) {
            // The whole source gives way, so an acceptable label like Blue is lost together with
            // an id of 0.
            EXPECT_EQ(source, domain::PlaySource{});
        } else {
            EXPECT_EQ(source.kind, PlaySourceKind::Album);
            EXPECT_NE(source.label, "");
        }
    }
}

TEST(SavedQueueReadTest, ShuffleDocumentsThatFailGiveTheDefaults) {
    struct ShuffleRow {
        const char* reason;
        std::optional<std::string> shuffle_json;
        bool on;
        domain::ShuffleMode mode;
        bool has_original;
    };
    // The id stands in braces here, so the row that is read whole also shows that this form is
    // accepted in the unshuffled order.
    const std::string original = std::string(R"(["{)") + kReadEntryA + R"(}"])";
    // A shuffle document counts as a whole or not at all: with `on` true and the unknown mode
    // random, even `on` comes back false. An absent `original` is no failure, and neither `on` nor
    // the mode is affected by it.
    const std::vector<ShuffleRow> rows = {
        {"no document", std::nullopt, false, domain::ShuffleMode::Standard, false},
        {"a document read whole", R"({"on":true,"mode":"favorites","original":)" + original + "}",
         true, domain::ShuffleMode::Favorites, true},
        {"original may be absent", R"({"on":true,"mode":"time_machine"})", true,
         domain::ShuffleMode::TimeMachine, false},
        {"an empty object", "{}", false, domain::ShuffleMode::Standard, false},
        {"a mode outside the four words", R"({"on":true,"mode":"random","original":null})", false,
         domain::ShuffleMode::Standard, false},
        {"on without mode", R"({"on":true})", false, domain::ShuffleMode::Standard, false},
        {"a repeated key", R"({"on":true,"on":true,"mode":"standard","original":null})", false,
         domain::ShuffleMode::Standard, false},
        {"an original id that is no UUID", R"({"on":true,"mode":"standard","original":["x"]})",
         false, domain::ShuffleMode::Standard, false},
        {"not JSON", "on", false, domain::ShuffleMode::Standard, false},
        {"an empty column", "", false, domain::ShuffleMode::Standard, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        const auto read = restore_saved_queue(SavedSessionRow{kReadQueue, row.shuffle_json, {}});
        // A bad shuffle document costs only the shuffle state; the queue document beside it is
        // read on its own.
        ASSERT_TRUE(read.has_value()) << "the queue is still read";
        EXPECT_EQ(read->entries.size(), 1u);
        EXPECT_EQ(read->is_shuffle, row.on);
        EXPECT_EQ(read->shuffle_mode, row.mode);
        EXPECT_EQ(read->original_order.has_value(), row.has_original);
    }
}

TEST(SavedQueueReadTest, RepeatWordIsReadExactly) {
    // The column holds the bare word, not JSON, so the word in quotation marks is as unknown as
    // one in capitals or with a leading space. Unknown words and null all give no repeat, without
    // an error.
    const std::vector<std::pair<std::optional<std::string>, domain::RepeatMode>> rows = {
        {"all", domain::RepeatMode::All},         {"one", domain::RepeatMode::One},
        {"none", domain::RepeatMode::None},       {"ALL", domain::RepeatMode::None},
        {" all", domain::RepeatMode::None},       {"\"all\"", domain::RepeatMode::None},
        {std::nullopt, domain::RepeatMode::None},
    };
    for (const auto& [word, mode] : rows) {
        SCOPED_TRACE(word.value_or("(null)"));
        const auto read = restore_saved_queue(SavedSessionRow{kReadQueue, {}, word});
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->repeat_mode, mode);
    }
}

TEST(SavedQueueReadTest, EntryIdsInEveryStandardFormAreWrittenBackHyphenatedLowercase) {
    const std::string canonical = "0a6b2e3c-1d4f-4a5b-8c6d-7e8f9a0b1c2d";
    // Without hyphens, in braces, with the URN prefix and in capitals: four spellings of one id,
    // which must all come out as `canonical`.
    for (const std::string form :
         {"0a6b2e3c1d4f4a5b8c6d7e8f9a0b1c2d", "{0a6b2e3c-1d4f-4a5b-8c6d-7e8f9a0b1c2d}",
          "urn:uuid:0a6b2e3c-1d4f-4a5b-8c6d-7e8f9a0b1c2d",
          "0A6B2E3C-1D4F-4A5B-8C6D-7E8F9A0B1C2D"}) {
        SCOPED_TRACE(form);
        auto read = restore_saved_queue(
            SavedSessionRow{read_queue_text(kReadSource, read_entry_text(form, 10, 0)), {}, {}});
        ASSERT_TRUE(read.has_value());
        SessionQueueSnapshot snapshot;
        // The entries are moved out of the result, which is why `read` is not const here; the rest
        // of the snapshot keeps its defaults.
        snapshot.entries = std::move(read->entries);
        const auto encoded = encode_saved_queue(std::move(snapshot));
        ASSERT_TRUE(encoded.has_value());
        // Reading and writing back may change only the spelling of the id, so the expected text is
        // the input document with `canonical` in its place.
        EXPECT_EQ(encoded->queue_json,
                  read_queue_text(kReadSource, read_entry_text(canonical, 10, 0)));
    }
}

}  // namespace
}  // namespace zuno::core::session
