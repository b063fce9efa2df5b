// The playlist wire types: golden JSON for each (every key written, absent values as null, empty
// lists as []), the duplicate policy read exactly, and the registry's description of the types
// and of the results the playlist commands answer against tests/golden/playlist_types.txt (after
// a deliberate change, ZUNO_UPDATE_GOLDEN=1 rewrites it; review its diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "json_from_text.hpp"
#include "zuno/domain/m3u/unmatched_line.hpp"
#include "zuno/domain/playlist_add.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/playlist_folder_dto.hpp"
#include "zuno/domain/playlist_items.hpp"

namespace zuno::domain {
namespace {

// Sets just id, title, duration, added date and the unavailable flag. The other fields keep their
// defaults, so its JSON also pins how a default is written: "" for a string, null for an absent
// value, false for a flag.
TrackRowDto missing_track() {
    TrackRowDto row;
    row.id = 9;
    row.title = "Gone";
    row.duration_ms = 1'000;
    row.added_at = 5;
    row.unavailable = true;
    return row;
}

// The exact text of missing_track(), so the two must change together. The comparison is on text,
// which makes key order and the lack of spaces part of the contract. Adjacent raw literals join
// with nothing between them, so a comma has to sit inside one of them.
constexpr const char* kMissingTrack =
    R"({"id":9,"title":"Gone","artist":"","album":"","albumArtist":null,"genre":null,)"
    R"("year":null,"trackNum":null,"trackTotal":null,"discNum":null,"durationMs":1000,)"
    R"("coverHash":"","codec":null,"lossless":false,"liked":false,"rating":null,)"
    R"("addedAt":5,"unavailable":true})";

// Checks three paths for one value: writing gives the exact text, and reading gives an equal value
// both from that text and from an already parsed JSON value. A failed ASSERT leaves this helper
// and not the calling test, so later calls still run.
template <class T>
void expect_round_trip(const T& value, const std::string& expected, const char* reason) {
    EXPECT_EQ(wire::write_json(value), expected) << reason;
    auto from_text = wire::read_json_text<T>(expected);
    // The streamed error() is evaluated just when the assertion fails, which is also the one case
    // where an expected holds an error.
    ASSERT_TRUE(from_text) << reason << ": " << from_text.error();
    EXPECT_EQ(*from_text, value) << reason;
    // The second reader starts from a parsed value instead of text, so a type whose two readers
    // disagree is caught here.
    auto from_value = wire::read_json<T>(json_from_text(expected));
    ASSERT_TRUE(from_value) << reason;
    EXPECT_EQ(*from_value, value) << reason;
}

TEST(PlaylistWire, GoldenForms) {
    // The item id 31 differs from the track id 9, so mixing up the two would change the JSON. The
    // date 1'600'000'000'000 does not fit in 32 bits, so a narrowed field would show too.
    const PlaylistItemDto item{
        .item_id = 31, .added_at = 1'600'000'000'000, .track = missing_track()};
    const std::string item_json =
        std::string(R"({"itemId":31,"addedAt":1600000000000,"track":)") + kMissingTrack + "}";
    expect_round_trip(AddResultDto{.added = 3, .skipped = 2}, R"({"added":3,"skipped":2})",
                      "an add's outcome");
    expect_round_trip(item, item_json, "an entry names its item, not its track");
    // One row with a total of 120 shows that the total is carried as given and not counted from
    // the rows.
    expect_round_trip(PlaylistItemsPageDto{.rows = {item}, .total = 120},
                      R"({"rows":[)" + item_json + R"(],"total":120})",
                      "a window with the whole playlist's count");
    expect_round_trip(PlaylistItemsPageDto{.rows = {}, .total = 0}, R"({"rows":[],"total":0})",
                      "an empty playlist");
    expect_round_trip(
        UnmatchedLineDto{
            .line = 3, .text = "Artist - Title", .reason = UnmatchedReasonDto::NotInLibrary},
        R"({"line":3,"text":"Artist - Title","reason":"notInLibrary"})",
        "the third line of a file is line 3");
    expect_round_trip(UnmatchedReasonDto::Unsupported, R"("unsupported")", "a stream URL");
    expect_round_trip(OnDuplicateDto::Skip, R"("skip")", "the policy in camelCase");
    // The id, folder_id, track_count and duration_ms values differ from one another (2, 4, 2, 10
    // with the id and count both 2), and the two covers keep their order in the array.
    expect_round_trip(
        PlaylistDto{.id = 2,
                    .name = "Smart",
                    .description = "Late",
                    .smart = true,
                    .snapshot = true,
                    .folder_id = 4,
                    .pinned = false,
                    .track_count = 2,
                    .unavailable_count = 0,
                    .duration_ms = 10,
                    .cover_hashes = {"a", "b"},
                    .created_at = 1,
                    .updated_at = 2},
        R"({"id":2,"name":"Smart","description":"Late","smart":true,"snapshot":true,)"
        R"("folderId":4,"pinned":false,"trackCount":2,"unavailableCount":0,"durationMs":10,)"
        R"("coverHashes":["a","b"],"createdAt":1,"updatedAt":2})",
        "a snapshot in a folder with its description and covers");
    expect_round_trip(PlaylistFolderDto{.id = 5, .name = "Road", .parent_id = 2, .collapsed = true},
                      R"({"id":5,"name":"Road","parentId":2,"collapsed":true})",
                      "a closed folder inside another");
    expect_round_trip(
        PlaylistFolderDto{.id = 1, .name = "Top", .parent_id = std::nullopt, .collapsed = false},
        R"({"id":1,"name":"Top","parentId":null,"collapsed":false})",
        "a top-level folder says null");
}

TEST(PlaylistWire, TheDuplicatePolicyIsReadExactly) {
    // A read of nullopt means the text must be refused: wrong case, an empty string, or a number
    // in place of a name.
    const struct {
        const char* text;
        std::optional<OnDuplicateDto> read;
    } cases[] = {
        {R"("add")", OnDuplicateDto::Add}, {R"("skip")", OnDuplicateDto::Skip},
        {R"("Add")", std::nullopt},        {R"("SKIP")", std::nullopt},
        {R"("")", std::nullopt},           {"1", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = wire::read_json_text<OnDuplicateDto>(c.text);
        // Compares success first. The values are compared just when both sides hold one, so
        // neither optional nor expected is dereferenced while empty.
        EXPECT_EQ(read.has_value(), c.read.has_value()) << c.text;
        if (read && c.read) {
            EXPECT_EQ(*read, *c.read) << c.text;
        }
    }
}

// Returns an empty string when the file can't be opened, which the caller tests for. Binary mode
// keeps line endings as stored, so the comparison is byte for byte.
std::string read_golden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlaylistWire, RegistryDescribesEveryTypeFromItsDeclaration) {
    wire::TypeRegistry registry;
    std::string printed;
    // Appends one "= " line for a result or list type. These lines follow the order of the calls
    // below, so moving a call changes the golden text.
    const auto line = [&](const wire::TypeSpec& spec) {
        printed += "= ";
        printed += wire::describe(spec);
        printed += '\n';
    };
    line(wire::register_type<std::expected<std::vector<PlaylistDto>, AppErrorWire>>(registry));
    line(wire::register_type<std::expected<PlaylistDto, AppErrorWire>>(registry));
    line(wire::register_type<OnDuplicateDto>(registry));
    line(wire::register_type<AddResult>(registry));
    line(wire::register_type<PlaylistItemsPageResult>(registry));
    line(wire::register_type<std::vector<PlaylistItemDto>>(registry));
    line(wire::register_type<std::expected<std::int64_t, AppErrorWire>>(registry));
    line(wire::register_type<std::vector<UnmatchedLineDto>>(registry));
    line(
        wire::register_type<std::expected<std::vector<PlaylistFolderDto>, AppErrorWire>>(registry));
    line(wire::register_type<std::expected<PlaylistFolderDto, AppErrorWire>>(registry));
    // The second half of the text: the named types that the calls above put in the registry, in
    // the registry's own order. No newline is added, as the description of a named type ends its
    // own last line.
    for (const auto& id : registry.order()) {
        printed += wire::describe(*registry.find(id));
    }
    // A relative path, so the test depends on the folder it is started from.
    const char* path = "tests/golden/playlist_types.txt";
    if (std::getenv("ZUNO_UPDATE_GOLDEN") != nullptr) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before read_golden opens it again.
        std::ofstream(path, std::ios::binary) << printed;
    }
    const std::string golden = read_golden(path);
    // Separates a file that was not found from one that differs. Without it, a wrong working
    // folder would show up just as a long mismatch.
    EXPECT_FALSE(golden.empty()) << "the golden file is read from the component folder";
    EXPECT_EQ(printed, golden);
}

}  // namespace
}  // namespace zuno::domain
