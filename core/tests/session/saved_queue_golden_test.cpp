// The stored session documents byte for byte: what the encoder writes is the stored format, so
// each golden pins one rule of it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "zuno/core/session/saved_queue.hpp"

namespace zuno::core::session {
namespace {

using domain::EntryId;
using domain::PlaySource;
using domain::PlaySourceKind;

// An id whose hyphenated text ends in the two hex digits of `n`.
EntryId golden_entry_id(std::uint8_t n) {
    std::array<std::uint8_t, 16> bytes{};
    // These two bytes give the text the version digit 4 and the variant digit 8, so
    // `golden_entry_id(1)` reads 00000000-0000-4000-8000-000000000001, the form the goldens spell
    // out.
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    bytes[15] = n;
    return EntryId(bytes);
}

// Each call makes a new object, even for equal arguments, which lets a test tell equal values from
// shared objects.
std::shared_ptr<const PlaySource> golden_source(PlaySourceKind kind, std::optional<std::int64_t> id,
                                                std::string label) {
    return std::make_shared<const PlaySource>(PlaySource{kind, id, std::move(label)});
}

queue::QueueEntry golden_entry(std::uint8_t n, std::int64_t track,
                               std::shared_ptr<const PlaySource> source, bool next_up = false) {
    return queue::QueueEntry{golden_entry_id(n), track, std::move(source), next_up};
}

EncodedSession encode_golden(SessionQueueSnapshot snapshot) {
    auto encoded = encode_saved_queue(std::move(snapshot));
    EXPECT_TRUE(encoded.has_value());
    // On a failure the golden comparisons run against an empty document and fail as well, instead
    // of dereferencing an error.
    return encoded.value_or(EncodedSession{});
}

TEST(SavedQueueGoldenTest, EmptyQueueHasVersionOneAndEmptyArrays) {
    const auto encoded = encode_golden({});
    // The mode, the missing order and the repeat word all come from a default snapshot, so this
    // golden pins those defaults as well as the order of the members.
    EXPECT_EQ(encoded.queue_json, R"({"v":1,"sources":[],"entries":[]})");
    EXPECT_EQ(encoded.shuffle_json, R"({"on":false,"mode":"standard","original":null})");
    EXPECT_EQ(encoded.repeat, "none");
}

TEST(SavedQueueGoldenTest, EachDistinctSourceIsWrittenOnceInOrderOfFirstUse) {
    // Entries 1 and 2 share one object; entry 3 holds a separate object of the same value;
    // entries 4 and 5 differ only in an absent against a present id; entry 6 goes back to the
    // first value through yet another object.
    const auto album = golden_source(PlaySourceKind::Album, 7, "Blue");
    const auto album_again = golden_source(PlaySourceKind::Album, 7, "Blue");
    const auto mix_without_id = golden_source(PlaySourceKind::Playlist, std::nullopt, "Mix");
    const auto mix_with_id = golden_source(PlaySourceKind::Playlist, 3, "Mix");
    SessionQueueSnapshot snapshot;
    // The expected source indexes are 0, 0, 0, 1, 2, 0. Entries 3 and 6 get index 0 only if
    // sources are compared by value, and an index, once given, stays in force after other sources
    // have come in between.
    snapshot.entries = {golden_entry(1, 11, album),
                        golden_entry(2, 12, album, true),
                        golden_entry(3, 13, album_again),
                        golden_entry(4, 14, mix_without_id),
                        golden_entry(5, -15, mix_with_id),
                        golden_entry(6, 16, golden_source(PlaySourceKind::Album, 7, "Blue"))};
    snapshot.repeat_mode = domain::RepeatMode::One;

    const auto encoded = encode_golden(std::move(snapshot));
    // Member order and the absence of white space are part of the comparison. An absent id is
    // written as null, not left out, and the negative track id is written as it is.
    EXPECT_EQ(
        encoded.queue_json,
        R"({"v":1,"sources":[)"
        R"({"kind":"album","id":7,"label":"Blue"},)"
        R"({"kind":"playlist","id":null,"label":"Mix"},)"
        R"({"kind":"playlist","id":3,"label":"Mix"}],"entries":[)"
        R"({"id":"00000000-0000-4000-8000-000000000001","track":11,"source":0,"nextUp":false},)"
        R"({"id":"00000000-0000-4000-8000-000000000002","track":12,"source":0,"nextUp":true},)"
        R"({"id":"00000000-0000-4000-8000-000000000003","track":13,"source":0,"nextUp":false},)"
        R"({"id":"00000000-0000-4000-8000-000000000004","track":14,"source":1,"nextUp":false},)"
        R"({"id":"00000000-0000-4000-8000-000000000005","track":-15,"source":2,"nextUp":false},)"
        R"({"id":"00000000-0000-4000-8000-000000000006","track":16,"source":0,"nextUp":false}]})");
    EXPECT_EQ(encoded.repeat, "one");
}

TEST(SavedQueueGoldenTest, LabelsEscapeOnlyControlCharactersQuoteAndBackslash) {
    // Every control character from 0x00 to 0x1F, then the quotation mark, the backslash, the
    // slash, DEL and non-ASCII text, which stay raw.
    std::string label;
    // The first character is NUL; pushing characters one by one keeps it, where building the label
    // from a C string would end at it.
    for (int c = 0; c < 0x20; ++c) {
        label.push_back(static_cast<char>(c));
    }
    // The literal is split after `\x7f` because a hex escape takes in every hex digit that
    // follows, and the C, a and f of the next word would count as such.
    label +=
        "\"\\/\x7f"
        "Caf\xc3\xa9 \xe9\x9f\xb3 \xf0\x9f\x8e\xb5";
    SessionQueueSnapshot snapshot;
    snapshot.entries = {
        golden_entry(1, 1, golden_source(PlaySourceKind::Search, std::nullopt, label))};

    const auto encoded = encode_golden(std::move(snapshot));
    EXPECT_EQ(encoded.queue_json,
              R"({"v":1,"sources":[{"kind":"search","id":null,"label":")"
              R"(\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000b\f\r\u000e\u000f)"
              R"(\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001a\u001b\u001c)"
              R"(\u001d\u001e\u001f\"\\/)"
              "\x7f"
              "Caf\xc3\xa9 \xe9\x9f\xb3 \xf0\x9f\x8e\xb5"
              R"("}],"entries":[{"id":"00000000-0000-4000-8000-000000000001","track":1,)"
              R"("source":0,"nextUp":false}]})");
}

TEST(SavedQueueGoldenTest, ShuffleDocumentCarriesTheOriginalOrderOrNull) {
    const auto source = golden_source(PlaySourceKind::Tracks, std::nullopt, "");
    SessionQueueSnapshot on;
    // The play order is 2, 1 and the unshuffled order 1, 2, so the golden would show it if the
    // encoder wrote the play order in place of the original one.
    on.entries = {golden_entry(2, 2, source), golden_entry(1, 1, source)};
    on.is_shuffle = true;
    on.shuffle_mode = domain::ShuffleMode::DustOff;
    on.original_order = std::vector<EntryId>{golden_entry_id(1), golden_entry_id(2)};
    on.repeat_mode = domain::RepeatMode::All;
    const auto shuffled = encode_golden(std::move(on));
    EXPECT_EQ(
        shuffled.shuffle_json,
        R"({"on":true,"mode":"dust_off","original":)"
        R"(["00000000-0000-4000-8000-000000000001","00000000-0000-4000-8000-000000000002"]})");
    EXPECT_EQ(shuffled.repeat, "all");

    SessionQueueSnapshot off;
    off.entries = {golden_entry(1, 1, source)};
    // The mode is written even though shuffle is off, so the last choice is not lost from the
    // document.
    off.shuffle_mode = domain::ShuffleMode::TimeMachine;
    const auto plain = encode_golden(std::move(off));
    EXPECT_EQ(plain.shuffle_json, R"({"on":false,"mode":"time_machine","original":null})");
}

}  // namespace
}  // namespace zuno::core::session
