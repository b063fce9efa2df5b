// The collection and history wire types as the registry describes them: the twenty-one named
// types registered into one collection, each described once (name, module path, documentation
// with its leading spaces, kind, fields in order, nullability, rename rule and wire keys),
// against tests/golden/collection_types.txt (after a deliberate change, ZUNO_UPDATE_GOLDEN=1
// rewrites it; review its diff). Beside it: the result binding of every success type the
// commands answer with, and the exact wire form of one full time machine report.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <expected>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/favorites.hpp"
#include "zuno/domain/history.hpp"
#include "zuno/domain/labels.hpp"
#include "zuno/domain/metadata_edit.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/root_dto.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/domain/time_machine.hpp"

namespace zuno::domain {
namespace {

// Reads in binary mode so that line ends are compared as they are stored. A file that cannot be
// opened gives the empty text and no error here; the caller checks for that.
std::string read_collection_golden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Registers the types in a fixed order, prints the description of each one, then adds the ids in
// the order the registry keeps, and compares the whole print with the stored file. A renamed
// field, a changed doc comment or a new order of registration all show as a difference.
TEST(CollectionTypes, EachOfTheTwentyOneIsDescribedOnceFromItsDeclaration) {
    wire::TypeRegistry registry;
    // The elements of a braced list are evaluated from left to right, so the registrations happen
    // in the order written. Moving a line here changes the printed text and with it the golden
    // file.
    const std::vector<wire::TypeSpec> references = {
        wire::register_type<FavoriteKindDto>(registry),
        wire::register_type<FavoriteCountsDto>(registry),
        wire::register_type<LabelDto>(registry),
        wire::register_type<LabelTargetDto>(registry),
        wire::register_type<LabelUsageDto>(registry),
        wire::register_type<HistoryPageArgs>(registry),
        wire::register_type<HistoryPageDto>(registry),
        wire::register_type<HistoryEventDto>(registry),
        wire::register_type<HistoryCursorDto>(registry),
        wire::register_type<TimeMachineDayDto>(registry),
        wire::register_type<TimeMachineTrackDto>(registry),
        wire::register_type<TimeMachineArtistDto>(registry),
        wire::register_type<TimeMachineAlbumDto>(registry),
        wire::register_type<TimeMachineGenreDto>(registry),
        wire::register_type<TimeMachineDiscoveryDto>(registry),
        wire::register_type<TimeMachineArgs>(registry),
        wire::register_type<TimeMachineReportDto>(registry),
        wire::register_type<MetadataFieldDto>(registry),
        wire::register_type<MetadataValueDto>(registry),
        wire::register_type<MetadataEditDto>(registry),
        wire::register_type<MetadataFieldStateDto>(registry),
    };
    std::string printed;
    for (const auto& reference : references) {
        // A named type has to come back as a reference by id, with its definition kept in the
        // registry. The lookup below relies on that id.
        ASSERT_EQ(reference.form, wire::TypeSpec::Form::Reference);
        const auto* named = registry.find(reference.id);
        ASSERT_NE(named, nullptr) << reference.id;
        printed += wire::describe(*named);
    }
    // What they refer to (the track row, the text and list types) is registered once beside them.
    for (const auto& id : registry.order()) {
        printed += "registered " + id + "\n";
    }
    // Relative to the working directory, so the test has to be started from the component folder.
    const char* path = "tests/golden/collection_types.txt";
    // The new text is written before the file is read, so a run with this variable set compares
    // the print with itself and proves nothing about the change. The temporary stream closes at
    // the end of its statement, so the content is on disk before the reading starts.
    if (std::getenv("ZUNO_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << printed;
    }
    const std::string golden = read_collection_golden(path);
    // Tells a missing or unreadable file apart from a changed description, which would otherwise
    // look like one very large difference.
    EXPECT_FALSE(golden.empty()) << "the golden file is read from the component folder";
    EXPECT_EQ(printed, golden);
}

// Each result type shares one definition with two type parameters, and what varies is the
// reference: it carries the success type as T and the error as E.
TEST(CollectionTypes, EverySuccessTypeHasItsResultBindingOkBeforeErr) {
    using Err = AppErrorWire;
    wire::TypeRegistry registry;
    // The position matters: the last check of this test takes cases[2] and expects the time
    // machine report there. A new case put before it would shift the index, so add new ones at the
    // end.
    const struct {
        const char* success;
        wire::TypeSpec result;
    } cases[] = {
        {"FavoriteCountsDto", wire::register_type<std::expected<FavoriteCountsDto, Err>>(registry)},
        {"HistoryPageDto", wire::register_type<std::expected<HistoryPageDto, Err>>(registry)},
        {"TimeMachineReportDto",
         wire::register_type<std::expected<TimeMachineReportDto, Err>>(registry)},
        {"list of LabelDto",
         wire::register_type<std::expected<std::vector<LabelDto>, Err>>(registry)},
        {"LabelDto", wire::register_type<std::expected<LabelDto, Err>>(registry)},
        {"list of LabelUsageDto",
         wire::register_type<std::expected<std::vector<LabelUsageDto>, Err>>(registry)},
        {"list of MetadataFieldStateDto",
         wire::register_type<std::expected<std::vector<MetadataFieldStateDto>, Err>>(registry)},
        {"u32", wire::register_type<std::expected<std::uint32_t, Err>>(registry)},
        {"list of PlaylistDto",
         wire::register_type<std::expected<std::vector<PlaylistDto>, Err>>(registry)},
        {"PlaylistDto", wire::register_type<std::expected<PlaylistDto, Err>>(registry)},
        {"optional text",
         wire::register_type<std::expected<std::optional<std::string>, Err>>(registry)},
        {"Settings", wire::register_type<std::expected<Settings, Err>>(registry)},
        {"list of RootDto",
         wire::register_type<std::expected<std::vector<RootDto>, Err>>(registry)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.success);
        ASSERT_EQ(c.result.form, wire::TypeSpec::Form::Reference);
        EXPECT_EQ(c.result.id, wire::kResultTypeId);
        // Each entry pairs the name of a parameter with the type bound to it. The count is
        // asserted first because the next lines index both entries.
        ASSERT_EQ(c.result.generics.size(), 2U);
        EXPECT_EQ(c.result.generics[0].first, "T");
        EXPECT_EQ(c.result.generics[1].first, "E");
        EXPECT_EQ(c.result.generics[1].second.id, "zuno_lib::error::AppError");
    }
    // Looks up the shared definition, whose variants have to be declared as Ok and then Err.
    const auto* result = registry.find(wire::kResultTypeId);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->definition.variants.size(), 2U);
    EXPECT_EQ(result->definition.variants[0].declared_name, "Ok");
    EXPECT_EQ(result->definition.variants[1].declared_name, "Err");
    // The success side of the report's result names the report by its full path.
    EXPECT_EQ(wire::describe(cases[2].result),
              "builtin::Result<T = zuno_lib::time_machine::TimeMachineReportDto, E = "
              "zuno_lib::error::AppError>");
}

// Makes a track with the given id and title and the same remaining values each time.
// report_track_json has to mirror it, default members included.
TrackRowDto report_track(std::int64_t id, const char* title) {
    TrackRowDto row;
    row.id = id;
    row.title = title;
    row.artist = "Band";
    row.duration_ms = 200'000;
    row.added_at = 1;
    return row;
}

// The title goes into the text without any escaping, so pass titles that need none, such as plain
// letters.
std::string report_track_json(std::int64_t id, const char* title) {
    return std::string(R"({"id":)") + std::to_string(id) + R"(,"title":")" + title +
           R"(","artist":"Band","album":"","albumArtist":null,"genre":null,"year":null,)"
           R"("trackNum":null,"trackTotal":null,"discNum":null,"durationMs":200000,)"
           R"("coverHash":"","codec":null,"lossless":false,"liked":false,"rating":null,)"
           R"("addedAt":1,"unavailable":false})";
}

// Writes one filled report, compares the exact text, then reads that text back and expects an
// equal report. Each list holds at least one entry, so the keys of the nested types are checked
// along with those of the report.
TEST(CollectionTypes, AFullReportIsWrittenWithEveryKeyInOrder) {
    TimeMachineReportDto report;
    report.plays = 3;
    report.listen_ms = 610'000;
    report.unique_tracks = 2;
    report.unique_artists = 1;
    report.unique_albums = 1;
    report.active_days = 2;
    report.longest_streak = 2;
    report.current_streak = 0;
    // Sets the first and the last of the 168 cells, so a list that is cut short or shifted by one
    // does not match.
    report.heatmap[0] = 1;
    report.heatmap[167] = 2;
    // The day number is signed, and -1 checks that it survives the trip. The two days add up to
    // the totals above: 1 + 2 plays and 200000 + 410000 milliseconds.
    report.days = {{-1, 1, 200'000}, {0, 2, 410'000}};
    report.top_tracks = {{report_track(7, "A"), 2, 400'000}};
    report.top_artists = {{4, "Band", 3, 610'000}};
    report.top_albums = {{5, "Record", "Band", "", 3, 610'000}};
    report.top_genres = {{6, "Rock", 3, 610'000}};
    report.discovered = 11;
    // The discovery time is negative as well, so an unsigned or clamped timestamp would fail.
    report.discoveries = {{report_track(8, "B"), -3'600'000}};
    // Builds 1, then 166 zeros for cells 1 to 166, then 2, which makes 168 numbers to match the
    // two cells set above.
    std::string heatmap = "[1";
    for (int cell = 1; cell < 167; ++cell) {
        heatmap += ",0";
    }
    heatmap += ",2]";
    const std::string expected =
        R"({"plays":3,"listenMs":610000,"uniqueTracks":2,"uniqueArtists":1,"uniqueAlbums":1,)"
        R"("activeDays":2,"longestStreak":2,"currentStreak":0,"heatmap":)" +
        heatmap +
        R"(,"days":[{"day":-1,"plays":1,"listenMs":200000},{"day":0,"plays":2,)"
        R"("listenMs":410000}],"topTracks":[{"track":)" +
        report_track_json(7, "A") +
        R"(,"plays":2,"listenMs":400000}],"topArtists":[{"artistId":4,"name":"Band",)"
        R"("plays":3,"listenMs":610000}],"topAlbums":[{"albumId":5,"title":"Record",)"
        R"("albumArtist":"Band","coverHash":"","plays":3,"listenMs":610000}],)"
        R"("topGenres":[{"genreId":6,"name":"Rock","plays":3,"listenMs":610000}],)"
        R"("discovered":11,"discoveries":[{"track":)" +
        report_track_json(8, "B") + R"(,"firstPlayedAt":-3600000}]})";
    EXPECT_EQ(wire::write_json(report), expected);
    const auto back = wire::read_json_text<TimeMachineReportDto>(expected);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, report);
    // The first 12 characters run up to the quote that opens the second key, enough to show that
    // an untouched report starts with a play count of zero.
    EXPECT_EQ(wire::write_json(TimeMachineReportDto{}).substr(0, 12), R"({"plays":0,")");
}

// Decodes small argument texts and compares both whether the decoding succeeds and what it gives.
// A missing bound and a null bound mean the same, while a present bound of the wrong type refuses
// the whole text instead of being treated as open.
TEST(CollectionTypes, PeriodArgumentsReadAbsentAndNullAsOpenAndIgnoreOtherKeys) {
    // The out-of-range number is 2 to the power 63, one more than the largest signed 64-bit value,
    // so it tests the exact edge. Note that a misspelt key such as from_ms is ignored and so
    // widens the period without an error.
    const struct {
        const char* reason;
        const char* text;
        std::optional<TimeMachineArgs> read;  // nothing: refused by the decoding
    } cases[] = {
        {"an empty object is the whole history", "{}", TimeMachineArgs{}},
        {"both null", R"({"fromMs":null,"toMs":null})", TimeMachineArgs{}},
        {"a lower bound alone", R"({"fromMs":-5})", TimeMachineArgs{-5, std::nullopt}},
        {"an upper bound alone", R"({"toMs":9})", TimeMachineArgs{std::nullopt, 9}},
        {"another key is ignored", R"({"fromMs":1,"period":"week"})",
         TimeMachineArgs{1, std::nullopt}},
        {"snake_case keys are other keys", R"({"from_ms":1})", TimeMachineArgs{}},
        {"a fraction", R"({"fromMs":1.5})", std::nullopt},
        {"a number as text", R"({"fromMs":"1"})", std::nullopt},
        {"past the 64-bit range", R"({"toMs":9223372036854775808})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto read = wire::read_json_text<TimeMachineArgs>(c.text);
        // Checks that both sides agree on success first. Past this line a decoded value implies an
        // expected one, so both can be dereferenced.
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read) {
            EXPECT_EQ(*read, *c.read);
        }
    }
}

}  // namespace
}  // namespace zuno::domain
