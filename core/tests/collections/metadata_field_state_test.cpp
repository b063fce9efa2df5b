// metadata_override_state through the headless host over a real library.db built by the shared
// builder: what the edit dialog shows per field for a selection, each case with its reason.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// The order is part of the command's answer, and state() compares position by position, so a new
// field has to be added here at the place where the command returns it.
constexpr const char* kFieldOrder[] = {"title",  "artists", "album",  "albumArtist", "year",
                                       "genres", "trackNo", "discNo", "compilation"};

// Tracks come from the base class's library builder and the commands run on its host. Values that
// the builder or a command would not produce are written straight into the database through sql().
class MetadataFieldState : public CatalogLibrary {
  protected:
    MetadataFieldState() { ipc::register_collection_commands(host().router()); }

    // The answer as a map from field to its entry; checks the nine come in their order.
    std::map<std::string, json> state(const std::vector<std::int64_t>& ids) {
        // The checks in here are EXPECTs because googletest's ASSERT macros return without a value
        // and cannot be used in a function that returns one.
        auto outcome = host().invoke("metadata_override_state", json{{"ids", ids}});
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        std::map<std::string, json> fields;
        const auto answer = outcome.value();
        EXPECT_EQ(answer.size(), 9u);
        // Bounded by both the answer and the nine names: an answer of the wrong length fails the
        // size check above without an index past either end.
        for (std::size_t i = 0; i < answer.size() && i < 9; ++i) {
            EXPECT_EQ(answer[i]["field"], kFieldOrder[i]);
            fields[answer[i]["field"]] = answer[i];
        }
        return fields;
    }
    // Returns the message alone, which names the rejected argument. The call is expected to fail;
    // a reply that succeeds is reported first.
    json refusal(const json& ids) {
        auto outcome = host().invoke("metadata_override_state", json{{"ids", ids}});
        EXPECT_FALSE(outcome.resolved());
        return outcome.value()["message"];
    }
};

json text(const std::string& value) {
    return {{"kind", "text"}, {"value", value}};
}

// Two kinds of emptiness are kept apart. A plain null as the field's value means the tracks
// differ; an object with a kind and a null inside means they agree on having nothing, or that the
// number cannot be sent.
TEST_F(MetadataFieldState, SharedValuesAreExactAndMixedOnesAreNull) {
    const auto song = library().add(TrackSpec("Song", "Ana", "Record"));
    const auto lower = library().add(TrackSpec("song", "Ana", "Record"));
    // The duo tracks start without an artist and get their credits one by one, with the same two
    // names at positions 0 and 1 swapped between them.
    const auto duo_a = library().add(TrackSpec("Duo", "", "Pair"));
    library().credit(duo_a, "Ana", "main", 0);
    library().credit(duo_a, "Bo", "main", 1);
    const auto duo_b = library().add(TrackSpec("Duo", "", "Pair"));
    library().credit(duo_b, "Bo", "main", 0);
    library().credit(duo_b, "Ana", "main", 1);
    const auto dated = library().add(TrackSpec("Dated", "Ana", "Record", "", 1999));
    const auto huge = library().add(TrackSpec("Huge", "Ana"));
    // 3,000,000,000 lies above 2,147,483,647, the largest signed 32-bit number, so the year is
    // there in the table but cannot be given as a value.
    sql().exec("UPDATE tracks SET year = 3000000000 WHERE id = " + std::to_string(huge));

    auto titles = state({song, lower});
    EXPECT_TRUE(titles["title"]["value"].is_null()) << "Song and song differ: case counts";
    EXPECT_EQ(titles["album"]["value"], text("Record")) << "the same album is shared";
    EXPECT_EQ(titles["year"]["value"], (json{{"kind", "number"}, {"value", nullptr}}))
        << "two empty years share a number without value, not a mixed null";
    EXPECT_EQ(titles["artists"]["value"], (json{{"kind", "list"}, {"value", {"Ana"}}}));
    EXPECT_EQ(titles["compilation"]["value"], (json{{"kind", "flag"}, {"value", false}}));

    EXPECT_TRUE(state({duo_a, duo_b})["artists"]["value"].is_null())
        << "the same artists in another order are mixed";
    EXPECT_TRUE(state({song, dated})["year"]["value"].is_null()) << "an empty and a 1999 year";
    EXPECT_EQ(state({huge})["year"]["value"], (json{{"kind", "number"}, {"value", nullptr}}))
        << "a number beyond 32 bits goes as a number without value";
}

TEST_F(MetadataFieldState, AnEditCountsPerListedIdAndTheFileValueCanDiffer) {
    const auto edited = library().add(TrackSpec("Y", "Ana", "Record"));
    const auto plain = library().add(TrackSpec("X", "Ana", "Record"));
    auto set = host().invoke(
        "metadata_override_set",
        json{{"ids", {edited}}, {"edits", {{{"field", "title"}, {"value", text("X")}}}}});
    ASSERT_TRUE(set.resolved()) << set.json;

    // Both tracks show "X", one through its edit and one through its tag, so the value is shared
    // while the tag values, Y and X, are mixed. One of the two carries an edit, hence a count of
    // 1.
    auto both = state({edited, plain});
    EXPECT_EQ(both["title"]["value"], text("X")) << "both show X";
    EXPECT_TRUE(both["title"]["tagValue"].is_null()) << "their files say Y and X";
    EXPECT_EQ(both["title"]["overridden"], 1);
    EXPECT_EQ(both["year"]["overridden"], 0);

    // The unknown id 404 neither makes the title mixed nor adds to the count. The repeated id
    // counts for each mention, unlike in the set command, which changes a track once.
    auto twice = state({edited, edited, 404});
    EXPECT_EQ(twice["title"]["overridden"], 2) << "an id given twice is counted twice";
    EXPECT_EQ(twice["title"]["tagValue"], text("Y"));

    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id = " + std::to_string(edited));
    EXPECT_EQ(state({edited})["title"]["value"], text("X")) << "a missing track is read too";
}

// With no track found, there is no kind to report either: value and tagValue are plain nulls, not
// a number or list without content.
TEST_F(MetadataFieldState, UnknownIdsGiveNineEmptyEntries) {
    for (const auto& [field, entry] : state({404, 405})) {
        EXPECT_EQ(
            entry,
            (json{{"field", field}, {"value", nullptr}, {"tagValue", nullptr}, {"overridden", 0}}));
    }
}

TEST_F(MetadataFieldState, TheIdListIsCheckedFirstAndAFailedReadSaysSo) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 1; i <= 5'001; ++i) {
        ids.push_back(i);
    }
    EXPECT_EQ(refusal(ids), "Invalid argument: ids") << "5,001 ids";
    // Dropping the last id leaves exactly 5,000, the longest list accepted. The resize then fills
    // up to 50,001 with ones, and the 0 near the front would be reported first if ids were checked
    // before the count.
    ids.pop_back();
    EXPECT_EQ(state(ids).size(), 9u) << "5,000 ids pass";
    ids.resize(50'001, 1);
    ids[9] = 0;
    EXPECT_EQ(refusal(ids), "Invalid argument: too many ids") << "the count comes first";
    EXPECT_EQ(refusal(json::array()), "Invalid argument: ids");
    // A negative id is refused with the same label as a 0, and the valid 3 in front of it does not
    // help.
    EXPECT_EQ(refusal(json{3, -1}), "Invalid argument: id");

    const auto track = library().add(TrackSpec("T", "Ana"));
    // The stored texts are JSON, which explains the double quotes inside the SQL ones. The row
    // must exist before reads of tag_value are made to fail, so that the command has something to
    // read for this track.
    sql().exec(
        "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, "
        "updated_at) VALUES (" +
        std::to_string(track) + ", 'title', '\"U\"', '\"T\"', 'user', 1)");
    zuno::testing::fail_reads(sql(), "metadata_overrides", "tag_value");
    auto failed = host().invoke("metadata_override_state", json{{"ids", {track}}});
    ASSERT_FALSE(failed.resolved());
    EXPECT_EQ(failed.value()["code"], "DB_OVERRIDES_READ_FAILED");
    EXPECT_EQ(failed.value()["severity"], "high");
}

}  // namespace
}  // namespace zuno::core::catalog
