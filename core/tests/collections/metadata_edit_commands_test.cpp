// metadata_override_set and metadata_override_clear through the headless host, on FLAC and MP3
// files made by the fixtures and stored by a real scan: the files are never written, the checks
// refuse before any write, album edits regroup, no-ops stay quiet, edits survive rescans, retags
// and moves, reverts put the file's values back, and a failure halfway leaves everything as it
// was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "librarysync/scan_rig.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/shared_audio_files.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::ipc {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

// The static local is filled on the first call and kept for the rest of the process, so the
// recipes run at most once however many tests use them. Tests work on copies that the fixture's
// constructor makes, which is why one of them may retag or rename its own files without changing
// what the next test starts from.
const stdfs::path& edit_fixtures() {
    static const auto folder = [] {
        // The differences between the recipes are what the expected strings rest on. Alpha and
        // beta share artist, album and year, so an edit over both can be a no-op for one and a
        // change for the other. Alpha alone has a genre, and gamma has neither date nor track
        // number, so those columns are empty for it.
        const json recipes = json::array({
            {{"out", "alpha.flac"},
             {"base", "flac"},
             {"seconds", 1.0},
             {"tags",
              {{"title", "Alpha"},
               {"artist", {"Band"}},
               {"album", "Record"},
               {"date", "1999"},
               {"track", "1"}}},
             {"raw", {{"GENRE", "Rock"}}}},
            {{"out", "beta.mp3"},
             {"base", "mp3"},
             {"seconds", 1.0},
             {"tags",
              {{"title", "Beta"},
               {"artist", {"Band"}},
               {"album", "Record"},
               {"date", "1999"},
               {"track", "2"}}}},
            {{"out", "gamma.flac"},
             {"base", "flac"},
             {"seconds", 1.0},
             {"tags", {{"title", "Gamma"}, {"artist", {"Band"}}, {"album", "Greatest Hits"}}}},
        });
        return zuno::testing::shared_audio_files("metadata-edits", recipes).folder;
    }();
    return folder;
}

// An edit's value travels with its kind, and the kind has to suit the field: text("1999") for the
// year is refused, while number(1999) is accepted.
json text(const std::string& value) {
    return {{"kind", "text"}, {"value", value}};
}
// This always writes a value. An edit that empties the year leaves the "value" key out, so the
// test that needs one spells the object by hand.
json number(std::int64_t value) {
    return {{"kind", "number"}, {"value", value}};
}
// The value must already be a kind and value object, from text() or number() or written out for
// lists and flags; nothing is wrapped here.
json edit(const std::string& field, json value) {
    return {{"field", field}, {"value", std::move(value)}};
}
// For edits that are already a JSON array, the empty one included. It passes them on as they are,
// which lets the checks on an empty or overlong list be reached.
json set_args(const json& ids, const json& edits) {
    return {{"ids", ids}, {"edits", edits}};
}
// A braced list of edits is always a list, even of one.
json set_args(const json& ids, std::initializer_list<json> edits) {
    // Starting from an explicit array and pushing into it avoids the library's brace
    // initialisation, where a single JSON element may be taken as a copy of that element instead
    // of a list holding it.
    json list = json::array();
    for (const auto& e : edits) {
        list.push_back(e);
    }
    return {{"ids", ids}, {"edits", list}};
}

// Reads the whole file into memory and returns its digest as 64 lower-case hex digits. disk() uses
// it to notice a changed byte even where size and time are equal.
std::string sha256_of(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // EVP_MAX_MD_SIZE has room for the largest digest OpenSSL makes. EVP_Digest puts the real
    // length, 32 bytes for SHA-256, into size, and the loop below stops there so the unused rest
    // of the buffer is never read.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: a byte of 0xA7 gives index 10, 'a', then index 7, '7'. The buffer must
        // stay unsigned, as a negative char would shift to a negative index.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// Each test gets a library of its own: three copied files, a scan that stores them, and a headless
// host working on the same store. Tests change things through call() and check the result through
// sql_, which reads library.db directly and so does not depend on the commands' own replies.
class MetadataEditCommands : public ::testing::Test {
  protected:
    // The order matters: the files must be in place before the scan, and the scan must have stored
    // its rows before id_of() can look them up. The state is handed to the host last, before any
    // test can invoke a command.
    MetadataEditCommands() {
        // The folder is not always the album's name: gamma goes into "Hits" while its album tag
        // says "Greatest Hits". Paths in the tests use the folder, album checks use the tag.
        for (const auto& [name, folder] :
             {std::pair{"alpha.flac", "Record"}, std::pair{"beta.mp3", "Record"},
              std::pair{"gamma.flac", "Hits"}}) {
            stdfs::create_directories(rig_.music() / folder);
            stdfs::copy_file(edit_fixtures() / name, rig_.music() / folder / name);
        }
        scan();
        // The ids are looked up by path because the order in which the scan numbers the files is
        // not fixed. No test may assume that alpha has the lowest id.
        alpha = id_of("Record/alpha.flac");
        beta = id_of("Record/beta.mp3");
        gamma = id_of("Hits/gamma.flac");
        register_collection_commands(host_.router());
        auto state = std::make_shared<AppState>();
        // The host's store is built from the rig's, so commands act on the very tracks the scan
        // stored.
        state->store = std::make_shared<const store::Store>(rig_.store());
        host_.app().states().manage(state);
    }

    // Runs one scan of the music folder with a fresh cancellation token that nothing here cancels.
    // The constructor uses it to fill the library; tests call it again after edits, moves or
    // retags so that the catalogue meets the files as they are now.
    void scan() {
        librarysync::ScanProgressReporter progress(rig_.syncer().events, false, rig_.clock());
        librarysync::scan_library_root(rig_.syncer(), rig_.config(), progress,
                                       runtime::CancellationToken(), {});
    }
    // The path is relative to the music folder, with the folder in front, and goes into the SQL as
    // it stands, so file names used here must hold no single quote. The conversion throws if the
    // query's answer does not start with a number.
    std::int64_t id_of(const std::string& rel) {
        return std::stoll(sql_.one("SELECT id FROM tracks WHERE rel_path = '" + rel + "'"));
    }

    // What one command did, in a form that can be compared whole. For set and clear a successful
    // value is the number of tracks changed, and an empty event list is how the tests see that a
    // command stayed quiet.
    struct Answer {
        json value;  // the reply, or the wire error's {code, message}
        bool failed = false;
        std::vector<std::string> events;
    };
    Answer call(const std::string& command, const json& args) {
        // Clearing first makes the collected names belong to this command alone; without it,
        // events of an earlier call in the same test would be counted again.
        host_.clear_events();
        auto outcome = host_.invoke(command, args);
        Answer answer{outcome.value(), !outcome.resolved(), {}};
        // Error objects carry more than these two entries, so they are cut down to code and
        // message and can be matched against a fixed object. An error that is not an object is
        // kept as it came.
        if (answer.failed && answer.value.is_object()) {
            answer.value =
                json{{"code", answer.value["code"]}, {"message", answer.value["message"]}};
        }
        for (const auto& event : host_.events()) {
            answer.events.push_back(event.name);
        }
        return answer;
    }
    // What the catalogue shows of a track.
    std::string shown(std::int64_t id) {
        // The seven columns come back joined by '|', as in "Alpha|-|Band|Record|1999|Rock|1", with
        // '-' standing for NULL. The left join keeps a track that has no album in the result
        // instead of losing its row.
        return sql_.one(
            "SELECT t.title, COALESCE(t.sort_title, '-'), t.artist_text, COALESCE(al.title, '-'), "
            "COALESCE(t.year, '-'), COALESCE(t.genre_text, '-'), COALESCE(t.track_no, '-') "
            "FROM tracks t LEFT JOIN albums al ON al.id = t.album_id WHERE t.id = " +
            std::to_string(id));
    }
    std::vector<std::string> overrides() {
        // The fixed order makes two snapshots comparable with a plain ==. updated_at is not among
        // the columns, so a test that cares about the time has to query it itself.
        return sql_.rows(
            "SELECT track_id, field, value, tag_value, source FROM metadata_overrides "
            "ORDER BY track_id, field");
    }
    // Every file and folder under the music folder: its path, and for a file its size, time and
    // SHA-256.
    std::vector<std::string> disk() {
        std::vector<std::string> out;
        // Directory iteration has no specified order, so the lines are sorted before they are
        // returned; otherwise two equal trees could compare as different.
        for (const auto& entry : stdfs::recursive_directory_iterator(rig_.music())) {
            std::string line = stdfs::relative(entry.path(), rig_.music()).string();
            // A file's time is a tick count that only makes sense against another snapshot. It
            // shows a file that was rewritten with the same bytes, which size and hash alone would
            // not. Folders contribute just their path, enough to show one that was added or
            // removed.
            if (entry.is_regular_file()) {
                line += " " + std::to_string(entry.file_size()) + " " +
                        std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
                        sha256_of(entry.path());
            }
            out.push_back(std::move(line));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Members are built in this order and destroyed in reverse. rig_ has to come first because
    // sql_ takes its path from rig_.folder(), and it outlives both sql_ and the host.
    librarysync::testing::ScanRig rig_{"zuno-metadata-edits"};
    zuno::testing::SqlFile sql_{rig_.folder() / "library.db"};
    HeadlessHost host_;
    std::int64_t alpha = 0, beta = 0, gamma = 0;
};

// One snapshot of the disk is taken at the start and compared once at the end, after a set, a
// scan, a clear and another scan. A write that a later step undid would still show in the
// modification time.
TEST_F(MetadataEditCommands, NoFileIsEverWrittenAndAnUnchangedRescanKeepsEveryEdit) {
    const auto before = disk();
    const json edits = {edit("title", text("Ålpha ")),
                        edit("artists", {{"kind", "list"}, {"value", {"Solo", "Guest"}}}),
                        edit("year", number(2005)),
                        edit("genres", {{"kind", "list"}, {"value", {"Jazz"}}}),
                        edit("trackNo", number(7))};
    // The answer counts tracks, not fields: five edits on two tracks make 2, not 10.
    EXPECT_EQ(call("metadata_override_set", set_args({alpha, beta}, edits)).value, 2);
    const auto edited = shown(alpha);
    EXPECT_EQ(edited, "Ålpha|-|Solo, Guest|Record|2005|Jazz|7") << "the title is stored trimmed";
    scan();
    EXPECT_EQ(shown(alpha), edited) << "an unchanged rescan keeps every edit";
    EXPECT_EQ(shown(beta), "Ålpha|-|Solo, Guest|Record|2005|Jazz|7");
    // With no "fields" entry the clear reverts every edited field, so alpha gets back its title,
    // artist, year, genre and track number from one call.
    EXPECT_EQ(call("metadata_override_clear", json{{"ids", {alpha, beta}}}).value, 2);
    EXPECT_EQ(shown(alpha), "Alpha|-|Band|Record|1999|Rock|1");
    scan();
    EXPECT_EQ(disk(), before) << "set, clear and a rescan leave every file and the listing";
}

// Each row is one refused call, and after each the reply, events, stored edits and shown values
// are checked. Accepted calls at the limits follow the table, so the limits are tested from both
// sides.
TEST_F(MetadataEditCommands, EveryCheckRefusesBeforeAnyWrite) {
    // The ids 1 to 5,000 include the three scanned tracks, and the rest match nothing. The
    // accepted call further down expects 3, so ids without a track are passed over and do not fail
    // the command.
    std::vector<std::int64_t> five_thousand;
    for (std::int64_t i = 1; i <= 5'000; ++i) {
        five_thousand.push_back(i);
    }
    auto five_thousand_one = five_thousand;
    five_thousand_one.push_back(5'001);
    // The 0 sits at index 20, early enough that a check going through the ids one by one would
    // meet it first and answer "id". The expected "too many ids" therefore proves that the count
    // is looked at before the ids.
    std::vector<std::int64_t> fifty_thousand_one(50'001, 1);
    fifty_thousand_one[20] = 0;
    const json title = json::array({edit("title", text("New"))});
    // Nine distinct fields plus a second title. All carry a text, which does not suit the year,
    // yet the expected refusal names "edits" and not an invalid value: the list is judged before
    // the values in it.
    json ten = json::array();
    for (const char* field : {"title", "artists", "album", "albumArtist", "year", "genres",
                              "trackNo", "discNo", "compilation", "title"}) {
        ten.push_back(edit(field, text("x")));
    }
    // i % 3 gives only A0, A1 and A2, so the list has 33 entries but three different names. It is
    // refused by its length as sent, before duplicates could be dropped.
    json artists33 = json::array();
    for (int i = 0; i < 33; ++i) {
        artists33.push_back("A" + std::to_string(i % 3));
    }
    // Refusals come in two forms. A bad value for a field gives this single code and message
    // whichever field it is; a badly formed id, edit or field list gives IPC_INVALID_ARGUMENT with
    // a label saying which argument was wrong.
    const json invalid_edit = {{"code", "METADATA_OVERRIDE_INVALID"},
                               {"message", "invalid metadata edit"}};
    auto invalid = [](const char* label) {
        return json{{"code", "IPC_INVALID_ARGUMENT"},
                    {"message", std::string("Invalid argument: ") + label}};
    };
    struct Row {
        const char* reason;
        const char* command;
        json args;
        json error;
    };
    // Some rows have a trap in their order or content. The overlong title follows a valid year, so
    // storing edits one at a time would leave the year behind on two tracks. The revert list names
    // two different fields but has ten entries, and the entries are what is counted: nine titles
    // and a year are refused.
    const Row rows[] = {
        {"5,001 ids", "metadata_override_set", set_args(five_thousand_one, title), invalid("ids")},
        {"50,001 ids with a 0: the count comes first", "metadata_override_set",
         set_args(fifty_thousand_one, title), invalid("too many ids")},
        {"a 0 among valid ids", "metadata_override_set", set_args({alpha, 0, beta}, title),
         invalid("id")},
        {"no ids", "metadata_override_set", set_args(json::array(), title), invalid("ids")},
        {"no edits", "metadata_override_set", set_args({alpha}, json::array()), invalid("edits")},
        {"ten edits", "metadata_override_set", set_args({alpha}, ten), invalid("edits")},
        {"title twice, even with one value", "metadata_override_set",
         set_args({alpha}, {edit("title", text("A")), edit("title", text("A"))}), invalid("edits")},
        {"a 301-character title", "metadata_override_set",
         set_args({alpha, beta}, {edit("year", number(2000)),
                                  edit("title", text(zuno::testing::repeated_text("é", 301)))}),
         invalid_edit},
        {"33 artists, though duplicates would leave 3", "metadata_override_set",
         set_args({alpha}, {edit("artists", {{"kind", "list"}, {"value", artists33}})}),
         invalid_edit},
        {"a year of 10000", "metadata_override_set",
         set_args({alpha}, {edit("year", number(10'000))}), invalid_edit},
        {"a text for the year", "metadata_override_set",
         set_args({alpha}, {edit("year", text("1999"))}), invalid_edit},
        {"ten fields to revert", "metadata_override_clear",
         json{{"ids", {alpha}},
              {"fields",
               {"title", "title", "title", "title", "title", "title", "title", "title", "title",
                "year"}}},
         invalid("fields")},
        {"a revert checks its ids too", "metadata_override_clear", json{{"ids", {5, 0, 7}}},
         invalid("id")},
    };
    // Beta's edit gives the refused calls something to damage. With an empty table, the comparison
    // below could show a row that was added but not one that was removed or altered.
    ASSERT_EQ(call("metadata_override_set", set_args({beta}, {edit("title", text("Kept"))})).value,
              1);
    const auto kept = overrides();
    const std::vector<std::string> shows{shown(alpha), shown(beta), shown(gamma)};
    for (const auto& row : rows) {
        const auto answer = call(row.command, row.args);
        EXPECT_TRUE(answer.failed) << row.reason;
        EXPECT_EQ(answer.value, row.error) << row.reason;
        EXPECT_TRUE(answer.events.empty()) << row.reason;
        EXPECT_EQ(overrides(), kept) << row.reason;
        EXPECT_EQ((std::vector<std::string>{shown(alpha), shown(beta), shown(gamma)}), shows)
            << row.reason;
    }

    EXPECT_EQ(call("metadata_override_set", set_args(five_thousand, title)).value, 3)
        << "5,000 ids pass; the three tracks change";
    // Every editable field once, in all four kinds. The number without a value and the empty list
    // are valid edits that empty the year and the genres, which is why both show as '-'
    // afterwards. The elements are objects, so the braces make an array here.
    json nine = {edit("title", text("T")),
                 edit("artists", {{"kind", "list"}, {"value", {"A"}}}),
                 edit("album", text("Al")),
                 edit("albumArtist", text("AA")),
                 edit("year", {{"kind", "number"}}),
                 edit("genres", {{"kind", "list"}, {"value", json::array()}}),
                 edit("trackNo", number(3)),
                 edit("discNo", number(1)),
                 edit("compilation", {{"kind", "flag"}, {"value", true}})};
    EXPECT_EQ(call("metadata_override_set", set_args({alpha}, nine)).value, 1)
        << "nine distinct fields pass, a year with no number among them";
    EXPECT_EQ(shown(alpha), "T|-|A|Al|-|-|3");
}

// Album ids are read before the edit and compared after each step, so the test shows that the
// track joins the existing album rows and does not create new ones with the same title.
TEST_F(MetadataEditCommands, AnAlbumWithADiscMarkerJoinsItsAlbumAndARevertMovesItBack) {
    const auto hits = sql_.one("SELECT album_id FROM tracks WHERE id = " + std::to_string(gamma));
    const auto record = sql_.one("SELECT album_id FROM tracks WHERE id = " + std::to_string(alpha));
    // "(Disc 2)" is cut off before the value is stored or matched. Alpha then lands in gamma's
    // album although the two files lie in different folders.
    EXPECT_EQ(call("metadata_override_set",
                   set_args({alpha}, {edit("album", text("Greatest Hits (Disc 2)"))}))
                  .value,
              1);
    // Values are stored as JSON, so the text keeps its quotes in the table: the marker is gone,
    // the quotes are not.
    EXPECT_EQ(
        sql_.one("SELECT value FROM metadata_overrides WHERE track_id = " + std::to_string(alpha)),
        "\"Greatest Hits\"");
    EXPECT_EQ(sql_.one("SELECT album_id FROM tracks WHERE id = " + std::to_string(alpha)), hits);

    // Only the album is named, and one event is expected although the track changes albums. Beta
    // has stayed in "Record" all along, so alpha returns to the same album id it had before.
    const auto reverted =
        call("metadata_override_clear", json{{"ids", {alpha}}, {"fields", {"album"}}});
    EXPECT_EQ(reverted.value, 1);
    EXPECT_EQ(reverted.events, std::vector<std::string>{"library:changed"});
    EXPECT_EQ(sql_.one("SELECT album_id FROM tracks WHERE id = " + std::to_string(alpha)), record);
}

// Three situations are told apart: the file's value on an unedited field does nothing, the file's
// value on an edited field removes the edit, and the value an edit already shows leaves the track
// uncounted.
TEST_F(MetadataEditCommands, NoOpsAreQuietAndTheFilesValueRemovesAnEdit) {
    const auto files_own =
        call("metadata_override_set",
             set_args({alpha, beta}, {edit("title", text("Alpha")), edit("year", number(1999))}));
    EXPECT_EQ(files_own.value, 1) << "beta's title changes to Alpha; alpha already is";
    // Beta's title edit is removed again so that no override is left; the empty table expected
    // after the next call would otherwise fail because of this row.
    ASSERT_EQ(call("metadata_override_clear", json{{"ids", {beta}}}).value, 1);

    const auto same =
        call("metadata_override_set", set_args({alpha, beta}, {edit("year", number(1999))}));
    EXPECT_EQ(same.value, 0) << "the files' own values";
    EXPECT_TRUE(same.events.empty());
    EXPECT_TRUE(overrides().empty());

    ASSERT_EQ(call("metadata_override_set", set_args({alpha}, {edit("title", text("Mine"))})).value,
              1);
    const auto back =
        call("metadata_override_set", set_args({alpha}, {edit("title", text("Alpha"))}));
    EXPECT_EQ(back.value, 1) << "the file's value on an edited field removes the edit";
    EXPECT_EQ(back.events, std::vector<std::string>{"library:changed"});
    EXPECT_TRUE(overrides().empty());
    EXPECT_EQ(shown(alpha), "Alpha|-|Band|Record|1999|Rock|1");

    ASSERT_EQ(call("metadata_override_set", set_args({alpha}, {edit("title", text("Mine"))})).value,
              1);
    // The row now looks like one from an online match, last touched at time 5. That odd time is
    // the marker: a command that rewrote the whole row would replace it, one that only takes over
    // the source keeps it.
    sql_.exec("UPDATE metadata_overrides SET source = 'musicbrainz', updated_at = 5");
    // Alpha is listed twice and its title already reads "Mine", so nothing visible changes and
    // neither mention is counted. The user's confirmation still turns the source into "user", as
    // the next check shows.
    const auto shown_value =
        call("metadata_override_set", set_args({alpha, alpha}, {edit("title", text("Mine"))}));
    EXPECT_EQ(shown_value.value, 0) << "the value shown: not counted";
    EXPECT_TRUE(shown_value.events.empty());
    EXPECT_EQ(sql_.one("SELECT source || ' ' || updated_at FROM metadata_overrides"), "user 5")
        << "only the source changes";
}

// Both tracks are edited, then one file is moved and the other gets a new tag, and a single scan
// has to sort out both. The edits must outlive the change, and a later revert must use the new
// tag.
TEST_F(MetadataEditCommands, EditsFollowRetaggedAndMovedFiles) {
    // The label goes in with the fixed id 1, the id that label_assign adds below.
    sql_.exec(
        "INSERT INTO labels (id, name, color, position, created_at) VALUES (1, 'Keep', "
        "'red', 0, 1)");
    ASSERT_EQ(
        call("label_assign",
             json{{"target", "track"}, {"ids", {alpha}}, {"add", {1}}, {"remove", json::array()}})
            .value,
        1);
    ASSERT_EQ(
        call("metadata_override_set", set_args({alpha, beta}, {edit("title", text("Mine"))})).value,
        2);

    const auto mp3 = rig_.music() / "Record/beta.mp3";
    // The tag is changed outside the program, as another tagger would do it. With easy=True
    // mutagen offers the plain key 'title' for MP3 tags. The path is put in single quotes for the
    // shell, and a non-zero exit status stops the test because the later checks need the new tag.
    const std::string retag =
        "/usr/bin/python3 -c \"import mutagen, sys; f = mutagen.File(sys.argv[1], "
        "easy=True); f['title'] = ['Beta Two']; f.save()\" '" +
        mp3.string() + "'";
    ASSERT_EQ(std::system(retag.c_str()), 0);
    // Two seconds are added to the time the save left, so the file differs from its stored state
    // by time even if the save fell into the same tick or kept the size.
    stdfs::last_write_time(mp3, stdfs::last_write_time(mp3) + std::chrono::seconds(2));
    stdfs::create_directories(rig_.music() / "Moved");
    // A rename leaves the contents alone, so the path is the only thing about alpha that differs
    // when the scan meets it again.
    stdfs::rename(rig_.music() / "Record/alpha.flac", rig_.music() / "Moved/alpha.flac");
    scan();

    // Everything below hangs on the id: overrides and label rows refer to a track by number, so a
    // moved file stored as a new track would come back without either.
    EXPECT_EQ(id_of("Moved/alpha.flac"), alpha) << "the move is recognised";
    EXPECT_EQ(sql_.one("SELECT title FROM tracks WHERE id = " + std::to_string(alpha)), "Mine")
        << "a moved file keeps its edits";
    EXPECT_EQ(
        sql_.one("SELECT COUNT(*) FROM label_tracks WHERE track_id = " + std::to_string(alpha)),
        "1")
        << "and its label";
    EXPECT_EQ(sql_.one("SELECT title FROM tracks WHERE id = " + std::to_string(beta)), "Mine")
        << "a retagged file keeps its edit";
    // Invoked directly and not through call(), so that the full reply can be printed on failure.
    // Entry 0 is the title, the first of the fields in the answer.
    auto state = host_.invoke("metadata_override_state", json{{"ids", {beta}}});
    ASSERT_TRUE(state.resolved()) << state.json;
    EXPECT_EQ(state.value()[0]["tagValue"], text("Beta Two")) << "the file's new tag is known";
    // The revert has to take "Beta Two", learned by the scan while the edit was in place, and not
    // the "Beta" the file held when the edit was made.
    EXPECT_EQ(call("metadata_override_clear", json{{"ids", {beta}}}).value, 1);
    EXPECT_EQ(sql_.one("SELECT title FROM tracks WHERE id = " + std::to_string(beta)), "Beta Two")
        << "a revert puts the new tag back";
}

// The table is one running sequence, not independent cases: each row starts from the edits the
// previous one left, so rows cannot be reordered or removed without adjusting fields_left.
TEST_F(MetadataEditCommands, RevertsByFieldAndSource) {
    const json two = {edit("title", text("Mine")), edit("year", number(2020))};
    ASSERT_EQ(call("metadata_override_set", set_args({alpha, beta}, two)).value, 2);
    // Beta's edits now count as coming from an online match; the third row shows that a revert
    // removes them just like the user's own.
    sql_.exec("UPDATE metadata_overrides SET source = 'musicbrainz' WHERE track_id = " +
              std::to_string(beta));
    struct Row {
        const char* reason;
        json args;
        std::int64_t changed;
        std::vector<std::string> fields_left;  // "track field"
    };
    const auto a = std::to_string(alpha);
    const auto b = std::to_string(beta);
    // From four edits the rows leave 4, 3, 1 and 1. An empty field list means no field, while null
    // means all of them, the same as leaving "fields" out. Naming alpha and the year twice still
    // counts one track.
    const Row rows[] = {
        {"an empty field list reverts nothing",
         json{{"ids", {alpha}}, {"fields", json::array()}},
         0,
         {a + "|title", a + "|year", b + "|title", b + "|year"}},
        {"the year alone leaves the title",
         json{{"ids", {alpha, alpha}}, {"fields", {"year", "year"}}},
         1,
         {a + "|title", b + "|title", b + "|year"}},
        {"every field, of an online match's edits too",
         json{{"ids", {beta}}, {"fields", nullptr}},
         1,
         {a + "|title"}},
        {"tracks without edits: nothing", json{{"ids", {beta, gamma}}}, 0, {a + "|title"}},
    };
    for (const auto& row : rows) {
        const auto answer = call("metadata_override_clear", row.args);
        EXPECT_EQ(answer.value, row.changed) << row.reason;
        // A call that changes something sends a single event however many rows it removed, and a
        // call that changes nothing sends none.
        EXPECT_EQ(answer.events.size(), row.changed > 0 ? 1u : 0u) << row.reason;
        // Which ids the scan gave the two files is not fixed: compare without their order.
        EXPECT_THAT(sql_.rows("SELECT track_id, field FROM metadata_overrides"),
                    ::testing::UnorderedElementsAreArray(row.fields_left))
            << row.reason;
    }
    EXPECT_EQ(shown(alpha), "Mine|-|Band|Record|1999|Rock|1");
    EXPECT_EQ(shown(beta), "Beta|-|Band|Record|1999|-|2") << "the title and year came back";

    // '{' is not complete JSON, so the file's title cannot be read back from the row. The clear
    // then drops the row, counts nothing and leaves the title at "Mine", which from here on is
    // shown without any edit behind it.
    sql_.exec("UPDATE metadata_overrides SET tag_value = '{' WHERE track_id = " + a);
    const auto unreadable = call("metadata_override_clear", json{{"ids", {alpha}}});
    EXPECT_EQ(unreadable.value, 0) << "nothing could be put back";
    EXPECT_TRUE(overrides().empty()) << "the unreadable row is gone";
    EXPECT_EQ(shown(alpha), "Mine|-|Band|Record|1999|Rock|1") << "and the value stays";
}

// The edit is made to fail at one track in the middle of 3,000, and afterwards the overrides,
// titles and years must all be as before.
TEST_F(MetadataEditCommands, AFailureHalfwayLeavesEveryTrackAsItWas) {
    // The recursive query counts from 1 to 2,997, which with the three scanned tracks makes 3,000.
    // The new rows point at paths under /nowhere that need not exist, as an edit works on the
    // catalogue and not on the files.
    sql_.exec(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2997) "
        "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at) "
        "SELECT " +
        std::to_string(rig_.root_id()) + ", '/nowhere/' || i, 'n' || i, 'Bulk ' || i, i, 1 FROM k");
    const auto ids = sql_.rows("SELECT id FROM tracks ORDER BY id");
    ASSERT_EQ(ids.size(), 3'000u);
    // ids[1'500] is the 1,501st id in ascending order, so 1,500 tracks stand before it in the list
    // sent. In SQLite, RAISE(ABORT) undoes just the failing statement; earlier statements stay
    // unless the command rolls back its whole transaction, which is what the checks below depend
    // on.
    sql_.exec(
        "CREATE TRIGGER fail_halfway BEFORE INSERT ON metadata_overrides WHEN NEW.track_id = " +
        ids[1'500] + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    json all = json::array();
    for (const auto& id : ids) {
        all.push_back(std::stoll(id));
    }
    const auto titles = sql_.rows("SELECT id, title, COALESCE(year, '-') FROM tracks ORDER BY id");
    const auto failed = call("metadata_override_set",
                             set_args(all, {edit("title", text("Same")), edit("year", number(1))}));
    // The caller gets the code and a general message; the trigger's own text, 'injected failure',
    // must not appear in it.
    EXPECT_EQ(failed.value,
              (json{{"code", "DB_OVERRIDES_WRITE_FAILED"},
                    {"message", "database operation failed (DB_OVERRIDES_WRITE_FAILED)"}}));
    EXPECT_TRUE(failed.events.empty());
    EXPECT_TRUE(overrides().empty());
    EXPECT_EQ(sql_.rows("SELECT id, title, COALESCE(year, '-') FROM tracks ORDER BY id"), titles);
}

}  // namespace
}  // namespace zuno::core::ipc
