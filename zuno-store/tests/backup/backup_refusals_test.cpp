// What read_backup_document refuses, and with which reason.
#include <gtest/gtest.h>

#include "backup_doc_samples.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {
namespace {

using testing::minimal_doc_with;
using Kind = BackupImportError::Kind;

struct Refusal {
    const char* reason;
    std::string text;
    Kind kind;
    std::string detail = {};  // Json: a part of the message; Dangling: the label
};

std::string header_with(std::string_view format, std::string_view version,
                        std::string_view rest = "") {
    std::string text = "{\"format\":";
    text += format;
    text += ",\"version\":";
    text += version;
    text += rest;
    text += '}';
    return text;
}

TEST(ReadBackupDocument, RefusesWithTheReasonOfEachFault) {
    const std::string bom = "\xEF\xBB\xBF" + minimal_doc_with("");
    const Refusal cases[] = {
        {"empty file", "", Kind::Json, "EOF while parsing a value at line 1 column 0"},
        {"white space only", " \n\t ", Kind::Json, "EOF while parsing a value at line 2"},
        {"a byte order mark is not white space", bom, Kind::Json,
         "expected value at line 1 column 1"},
        {"empty object", "{}", Kind::NotADocument},
        {"top-level array", R"(["zuno-data",1,0])", Kind::NotADocument},
        {"top-level string", R"("zuno-data")", Kind::NotADocument},
        {"top-level array that is broken", R"(["zuno-data",1)", Kind::Json,
         "EOF while parsing a list"},
        {"only format and version", header_with("\"zuno-data\"", "1"), Kind::NotADocument},
        {"format in other case", header_with("\"Zuno-data\"", "1", ",\"createdAtMs\":0"),
         Kind::NotADocument},
        {"format with a trailing space", header_with("\"zuno-data \"", "1", ",\"createdAtMs\":0"),
         Kind::NotADocument},
        {"foreign format with version 7: the format is tested first",
         header_with("\"other\"", "7", ",\"createdAtMs\":0"), Kind::NotADocument},
        {"format missing", R"({"version":1,"createdAtMs":0})", Kind::NotADocument},
        {"version missing", R"({"format":"zuno-data","createdAtMs":0})", Kind::NotADocument},
        {"format twice", header_with("\"zuno-data\"", "1", ",\"format\":\"zuno-data\""),
         Kind::NotADocument},
        {"version 2 is newer", header_with("\"zuno-data\"", "2", ",\"createdAtMs\":0"),
         Kind::NewerFormat},
        {"version 2 with wrong-typed sections is still newer",
         header_with("\"zuno-data\"", "2", R"(,"likes":"x","tracks":null,"settings":[])"),
         Kind::NewerFormat},
        {"version 2 with a syntax error later is not JSON",
         header_with("\"zuno-data\"", "2", R"(,"likes":[1,,2])"), Kind::Json, "expected value"},
        {"version -1", header_with("\"zuno-data\"", "-1", ",\"createdAtMs\":0"),
         Kind::NotADocument},
        {"version 1.5", header_with("\"zuno-data\"", "1.5", ",\"createdAtMs\":0"),
         Kind::NotADocument},
        {"version as a string", header_with("\"zuno-data\"", "\"1\"", ",\"createdAtMs\":0"),
         Kind::NotADocument},
        {"version 4294967296", header_with("\"zuno-data\"", "4294967296", ",\"createdAtMs\":0"),
         Kind::NotADocument},
        {"createdAtMs missing", header_with("\"zuno-data\"", "0", ",\"appVersion\":\"x\""),
         Kind::NotADocument},
        {"createdAtMs 1.0", header_with("\"zuno-data\"", "1", ",\"createdAtMs\":1.0"),
         Kind::NotADocument},
        {"createdAtMs 1e3", header_with("\"zuno-data\"", "1", ",\"createdAtMs\":1e3"),
         Kind::NotADocument},
        {"createdAtMs above i64",
         header_with("\"zuno-data\"", "1", ",\"createdAtMs\":9223372036854775808"),
         Kind::NotADocument},
        {"appVersion null", minimal_doc_with(R"("appVersion":null)"), Kind::NotADocument},
        {"likes null", minimal_doc_with(R"("likes":null)"), Kind::NotADocument},
        {"settings an array", minimal_doc_with(R"("settings":[])"), Kind::NotADocument},
        {"tracks twice at the top level", minimal_doc_with(R"("tracks":[],"tracks":[])"),
         Kind::NotADocument},
        {"a key twice inside a TrackRef", minimal_doc_with(R"("tracks":[{"path":"a","path":"b"}])"),
         Kind::NotADocument},
        {"an unknown key with a malformed value", minimal_doc_with(R"("extra":{"a":tru})"),
         Kind::Json, "expected ident"},
        {"a malformed value under an unknown key of a TrackRef",
         minimal_doc_with(R"("tracks":[{"x":[1 2]}])"), Kind::Json, "expected `,` or `]`"},
        {"text after the closing brace", minimal_doc_with("") + " x", Kind::Json,
         "trailing characters at line 1 column"},
        {"a second document after the first", minimal_doc_with("") + "{}", Kind::Json,
         "trailing characters"},
        {"like kind \"Track\"", minimal_doc_with(R"("likes":[{"kind":"Track","at":0}])"),
         Kind::NotADocument},
        {"like kind a number", minimal_doc_with(R"("likes":[{"kind":1,"at":0}])"), Kind::Json,
         "expected value"},
        {"like kind object with a value",
         minimal_doc_with(R"("likes":[{"kind":{"track":1},"at":0}])"), Kind::NotADocument},
        {"like kind object going on after its null",
         minimal_doc_with(R"("likes":[{"kind":{"track":null,"album":null},"at":0}])"), Kind::Json,
         "expected value"},
        {"like without at",
         minimal_doc_with(R"("tracks":[{}],"likes":[{"kind":"track","track":0}])"),
         Kind::NotADocument},
        {"like with track twice, first null",
         minimal_doc_with(
             R"("tracks":[{}],"likes":[{"kind":"track","track":null,"track":0,"at":0}])"),
         Kind::NotADocument},
        {"an index 3.0", minimal_doc_with(R"("likes":[{"kind":"track","track":3.0,"at":0}])"),
         Kind::NotADocument},
        {"an index -1", minimal_doc_with(R"("likes":[{"kind":"track","track":-1,"at":0}])"),
         Kind::NotADocument},
        {"an index beyond 64 bits",
         minimal_doc_with(R"("ratings":[{"track":18446744073709551616,"halfStars":1,"at":0}])"),
         Kind::NotADocument},
        {"halfStars 256",
         minimal_doc_with(R"("tracks":[{}],"ratings":[{"track":0,"halfStars":256,"at":0}])"),
         Kind::NotADocument},
        {"a rating of two elements", minimal_doc_with(R"("tracks":[{}],"ratings":[[0,1]])"),
         Kind::NotADocument},
        {"a rating of four elements", minimal_doc_with(R"("tracks":[{}],"ratings":[[0,1,2,3]])"),
         Kind::Json, "trailing characters at line 1 column"},
        {"an entry that is a string", minimal_doc_with(R"("ratings":["x"])"), Kind::NotADocument},
        {"an override without value",
         minimal_doc_with(R"("tracks":[{}],"overrides":[{"track":0,"field":"title","at":0}])"),
         Kind::NotADocument},
        {"an override source null",
         minimal_doc_with(
             R"("tracks":[{}],"overrides":[{"track":0,"field":"title","value":"a","source":null,"at":0}])"),
         Kind::NotADocument},
        {"a label tracks null",
         minimal_doc_with(R"("labels":[{"name":"a","color":"red","position":0,"tracks":null}])"),
         Kind::NotADocument},
        {"a label without color", minimal_doc_with(R"("labels":[{"name":"a","position":0}])"),
         Kind::NotADocument},
        {"a folder id -1", minimal_doc_with(R"("folders":[{"id":-1,"name":"a"}])"),
         Kind::NotADocument},
        {"a folder id 4294967296", minimal_doc_with(R"("folders":[{"id":4294967296,"name":"a"}])"),
         Kind::NotADocument},
        {"a folder id 7.0", minimal_doc_with(R"("folders":[{"id":7.0,"name":"a"}])"),
         Kind::NotADocument},
        {"a folder of one element", minimal_doc_with(R"("folders":[[1]])"), Kind::NotADocument},
        {"a playlist without createdAt",
         minimal_doc_with(R"("playlists":[{"name":"p","updatedAt":0}])"), Kind::NotADocument},
        {"a playlist items null",
         minimal_doc_with(R"("playlists":[{"name":"p","createdAt":0,"updatedAt":0,"items":null}])"),
         Kind::NotADocument},
        {"a history entry without counted",
         minimal_doc_with(
             R"("tracks":[{}],"history":[{"track":0,"startedAt":0,"playedMs":0,"completed":true,"skipped":false}])"),
         Kind::NotADocument},
        {"a TrackRef durationMs null", minimal_doc_with(R"("tracks":[{"durationMs":null}])"),
         Kind::NotADocument},
        {"a TrackRef artists as a list", minimal_doc_with(R"("tracks":[{"artists":["a"]}])"),
         Kind::NotADocument},
        {"invalid UTF-8 in a read string", minimal_doc_with("\"appVersion\":\"a\xC3(\""),
         Kind::Json, "invalid UTF-8 in a string"},
        {"invalid UTF-8 in a read key", minimal_doc_with("\"tracks\":[{\"p\xFF\":1}]"), Kind::Json,
         "invalid UTF-8"},
        {"invalid UTF-8 inside a held value",
         minimal_doc_with("\"settings\":{\"general\":{\"a\":\"\xED\xA0\x80\"}}"), Kind::Json,
         "invalid UTF-8 in a JSON value"},
        {"invalid UTF-8 inside an override value",
         minimal_doc_with("\"tracks\":[{}],\"overrides\":[{\"track\":0,\"field\":\"title\","
                          "\"value\":\"\xFF\",\"at\":0}]"),
         Kind::Json, "invalid UTF-8 in a JSON value"},
        {"a lone surrogate escape", minimal_doc_with(R"("appVersion":"\ud800")"), Kind::Json,
         "lone leading surrogate"},
        {"a raw line break inside a string", minimal_doc_with("\"appVersion\":\"a\nb\""),
         Kind::Json, "control character"},
        {"a trailing comma", minimal_doc_with(R"("likes":[],)"), Kind::Json, "trailing comma"},
        {"a rating past the track table",
         minimal_doc_with(
             R"("tracks":[{},{},{},{},{}],"ratings":[{"track":5,"halfStars":1,"at":0}])"),
         Kind::Dangling, "rated track"},
        {"an album like without its album",
         minimal_doc_with(R"("albums":[{}],"likes":[{"kind":"album","at":0}])"), Kind::Dangling,
         "liked item"},
    };
    for (const auto& c : cases) {
        const auto read = read_backup_document(c.text);
        ASSERT_FALSE(read.has_value()) << c.reason;
        EXPECT_EQ(read.error().kind, c.kind) << c.reason << ": " << read.error().detail;
        if (!c.detail.empty()) {
            EXPECT_NE(read.error().detail.find(c.detail), std::string::npos)
                << c.reason << ": " << read.error().detail;
        }
    }
}

TEST(ReadBackupDocument, ReasonTextsAreTheUsersWords) {
    const std::pair<BackupImportError, const char*> cases[] = {
        {{Kind::NotADocument, 0, {}}, "not an zuno-data document"},
        {{Kind::NewerFormat, 2, {}}, "written by a newer Zuno (format version 2)"},
        {{Kind::TooLong, 0, {}}, "a list is longer than Zuno reads"},
        {{Kind::Dangling, 0, "playlist track"},
         "an entry points at a playlist track that does not exist"},
        {{Kind::Json, 0, "trailing characters at line 1 column 9"},
         "not valid JSON: trailing characters at line 1 column 9"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(backup_import_error_text(error), text);
    EXPECT_EQ(read_backup_document(header_with("\"zuno-data\"", "2")).error().version, 2u);
    EXPECT_EQ(read_backup_document("").error().detail,
              "EOF while parsing a value at line 1 column 0");
    EXPECT_EQ(read_backup_document("{\n  \"a\": 1 }x").error().detail,
              "trailing characters at line 2 column 11");
}

TEST(ReadBackupDocument, AcceptsWhatTheReadersAllow) {
    struct Accepted {
        const char* reason;
        std::string text;
        void (*check)(const BackupDoc&);
    };
    const Accepted cases[] = {
        {"the three required keys alone", minimal_doc_with(""),
         [](const BackupDoc& d) {
             EXPECT_EQ(d.app_version, "");
             EXPECT_TRUE(d.settings.empty() && d.themes.empty() && d.tracks.empty());
         }},
        {"version 0, createdAtMs -5", R"({"format":"zuno-data","version":0,"createdAtMs":-5})",
         [](const BackupDoc& d) {
             EXPECT_EQ(d.version, 0u);
             EXPECT_EQ(d.created_at_ms, -5);
         }},
        {"unknown keys at the top and in entries, objects and arrays under them",
         minimal_doc_with(R"("x":{"a":[1,{"b":null}]},"tracks":[{"y":[[]],"title":"t"}])"),
         [](const BackupDoc& d) { EXPECT_EQ(d.tracks.at(0).title, "t"); }},
        {"a TrackRef of only a null fileKey", minimal_doc_with(R"("tracks":[{"fileKey":null}])"),
         [](const BackupDoc& d) { EXPECT_EQ(d.tracks.at(0), TrackRef{}); }},
        {"a short TrackRef array takes defaults", minimal_doc_with(R"("tracks":[["k","/p"]])"),
         [](const BackupDoc& d) {
             EXPECT_EQ(d.tracks.at(0), (TrackRef{"k", "/p", "", "", "", 0}));
         }},
        {"a like kind in object form, entries kept in file order with repeats",
         minimal_doc_with(
             R"("albums":[{}],"likes":[{"kind":{"album":null},"album":0,"at":1},{"kind":"album","album":0,"at":1}])"),
         [](const BackupDoc& d) {
             ASSERT_EQ(d.likes.size(), 2u);
             EXPECT_EQ(d.likes[0], d.likes[1]);
         }},
        {"an artist like with an empty name and no index",
         minimal_doc_with(R"("likes":[{"kind":"artist","artist":"","at":0}])"),
         [](const BackupDoc& d) { EXPECT_EQ(d.likes.at(0).artist, ""); }},
        {"a rating as an array, halfStars 255 read as it stands",
         minimal_doc_with(R"("tracks":[{}],"ratings":[[0,255,-3]])"),
         [](const BackupDoc& d) {
             EXPECT_EQ(d.ratings.at(0), (RatingEntry{0, 255, -3}));
         }},
        {"an override value null, no source; repeated member keeps the last",
         minimal_doc_with(
             R"("tracks":[{}],"overrides":[{"track":0,"field":"x","value":null,"at":0},{"track":0,"field":"y","value":{"a":1,"a":2},"at":0}])"),
         [](const BackupDoc& d) {
             EXPECT_TRUE(d.overrides.at(0).value.is_null());
             EXPECT_EQ(d.overrides.at(0).source, "");
             EXPECT_EQ(d.overrides.at(1).value, nlohmann::json({{"a", 2}}));
         }},
        {"a label without lists, texts held exactly",
         minimal_doc_with(R"("labels":[{"name":" a ","color":"no colour","position":-1}])"),
         [](const BackupDoc& d) {
             EXPECT_EQ(d.labels.at(0), (LabelEntry{" a ", "no colour", -1, {}, {}}));
         }},
        {"folders: only id and name, parent null with an unknown key, a two-element array",
         minimal_doc_with(
             R"("folders":[{"id":1,"name":"a"},{"id":2,"name":"b","parent":null,"z":1},[3,"c"]])"),
         [](const BackupDoc& d) {
             ASSERT_EQ(d.folders.size(), 3u);
             EXPECT_EQ(d.folders[0], (FolderEntry{1, "a", std::nullopt, false}));
             EXPECT_EQ(d.folders[1], (FolderEntry{2, "b", std::nullopt, false}));
             EXPECT_EQ(d.folders[2], (FolderEntry{3, "c", std::nullopt, false}));
         }},
        {"a playlist without items, rules that are not JSON, a folder that names nothing",
         minimal_doc_with(
             R"("playlists":[{"name":"p","folder":9,"rulesJson":"not json","createdAt":0,"updatedAt":0}])"),
         [](const BackupDoc& d) {
             EXPECT_TRUE(d.playlists.at(0).items.empty());
             EXPECT_EQ(d.playlists.at(0).rules_json, "not json");
         }},
        {"a history entry whose sourceKind is null",
         minimal_doc_with(R"("tracks":[{}],"history":[[0,1,2,true,false,true,null]])"),
         [](const BackupDoc& d) { EXPECT_FALSE(d.history.at(0).source_kind.has_value()); }},
        {"a settings group that is a string; two members of one name keep the later",
         minimal_doc_with(R"("settings":{"general":"x","lyrics":{"a":1},"lyrics":{"a":2}})"),
         [](const BackupDoc& d) {
             EXPECT_EQ(d.settings.at("general"), "x");
             EXPECT_EQ(d.settings.at("lyrics"), nlohmann::json({{"a", 2}}));
         }},
        {"escapes resolved in read strings, skipped strings not checked for UTF-8",
         minimal_doc_with("\"appVersion\":\"\\u00e9\\ud83d\\ude00\\n\",\"skip\":\"\xFF\""),
         [](const BackupDoc& d) { EXPECT_EQ(d.app_version, "é😀\n"); }},
    };
    for (const auto& c : cases) {
        const auto read = read_backup_document(c.text);
        ASSERT_TRUE(read.has_value()) << c.reason << ": " << backup_import_error_text(read.error());
        c.check(*read);
    }
}

}  // namespace
}  // namespace zuno::store::backup
