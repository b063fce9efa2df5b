// Every list, map and held value of a backup document is bounded: exactly the cap is read, one
// more is refused, never cut.
#include <gtest/gtest.h>

#include <functional>

#include "backup_doc_samples.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {
namespace {

using testing::minimal_doc_with;
using Kind = BackupImportError::Kind;

// Joins n copies with commas between them and none at either end, so the result can sit straight
// inside brackets: "0" three times gives 0,0,0, and n of 0 gives an empty text.
std::string repeated(std::string_view element, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            out += ',';
        out += element;
    }
    return out;
}

// Kept tiny so that a document one over a cap needs four elements, not half a million.
constexpr std::size_t kSmallCap = 3;

// Lowers the list and map caps to 3 but leaves held_value_bytes at its default, so the size of a
// value can't be what refuses these small documents.
BackupReadCaps small_caps() {
    BackupReadCaps caps;
    caps.tracks = caps.albums = caps.likes = caps.ratings = caps.overrides = kSmallCap;
    caps.labels = caps.label_tracks = caps.label_albums = kSmallCap;
    caps.folders = caps.playlists = caps.playlist_items = caps.history = kSmallCap;
    caps.settings_groups = caps.themes = kSmallCap;
    return caps;
}

TEST(BackupReadCaps, DefaultsAreTheDocumentsLimits) {
    const BackupReadCaps caps;
    EXPECT_EQ(caps.tracks, 500'000u);
    EXPECT_EQ(caps.albums, 500'000u);
    EXPECT_EQ(caps.likes, 500'000u);
    EXPECT_EQ(caps.ratings, 500'000u);
    EXPECT_EQ(caps.overrides, 500'000u);
    EXPECT_EQ(caps.labels, 5'000u);
    EXPECT_EQ(caps.label_tracks, 500'000u);
    EXPECT_EQ(caps.label_albums, 500'000u);
    EXPECT_EQ(caps.folders, 5'000u);
    EXPECT_EQ(caps.playlists, 5'000u);
    EXPECT_EQ(caps.playlist_items, 500'000u);
    EXPECT_EQ(caps.history, 1'500'000u);
    EXPECT_EQ(caps.settings_groups, 64u);
    EXPECT_EQ(caps.themes, 256u);
    EXPECT_EQ(caps.held_value_bytes, 262'144u);
    // A constant of its own, not a field of the caps, so a caller passing its own caps doesn't
    // change the nesting limit.
    EXPECT_EQ(kBackupMaxNesting, 127u);
}

// One row per bounded list. With an empty `last`, `doc` has to give a document that is valid apart
// from its length, otherwise a refusal would say nothing about the cap.
struct CappedList {
    const char* list;
    // The document holding `n` elements, the last of them `last` when given.
    std::function<std::string(std::size_t n, std::string_view last)> doc;
    const char* malformed;  // an element failing on its own, of the shape kind
};

// Puts n elements between `before` and `after`. A given `last` takes the place of the final
// element and isn't added on top: n = 4 with "0" and "-1" gives 0,0,0,-1, so the bad element is
// exactly the one past a cap of 3.
std::string with_elements(std::string_view before, std::string_view element, std::size_t n,
                          std::string_view last, std::string_view after) {
    std::string body(before);
    // With `last` given, n must be at least 1, because n - 1 on an unsigned zero wraps to a huge
    // count.
    body += repeated(element, last.empty() ? n : n - 1);
    if (!last.empty()) {
        if (n > 1)
            body += ',';
        body += last;
    }
    body += after;
    return minimal_doc_with(body);
}

TEST(ReadBackupDocument, EveryListIsReadAtItsCapAndRefusedOneOver) {
    // One track and one album, so that index 0 in the records below has something to point at. The
    // trailing comma lets the next member follow directly.
    const std::string tracks = R"("tracks":[{}],"albums":[{}],)";
    const CappedList lists[] = {
        {"tracks",
         [](std::size_t n, std::string_view last) {
             return with_elements(R"("tracks":[)", "{}", n, last, "]");
         },
         R"({"path":1})"},
        {"albums",
         [](std::size_t n, std::string_view last) {
             return with_elements(R"("albums":[)", "{}", n, last, "]");
         },
         R"({"year":"x"})"},
        {"likes",
         [&](std::size_t n, std::string_view last) {
             // The same like is repeated, and three of them must still be read: duplicates are no
             // error here and count towards the cap.
             return with_elements(tracks + R"("likes":[)", R"({"kind":"track","track":0,"at":0})",
                                  n, last, "]");
         },
         R"({"kind":"track","track":0})"},
        {"ratings",
         [&](std::size_t n, std::string_view last) {
             return with_elements(tracks + R"("ratings":[)", "[0,1,0]", n, last, "]");
         },
         "[0,1]"},
        {"overrides",
         [&](std::size_t n, std::string_view last) {
             return with_elements(tracks + R"("overrides":[)", R"([0,"title","a","user",0])", n,
                                  last, "]");
         },
         R"([0,"title"])"},
        {"labels",
         [&](std::size_t n, std::string_view last) {
             return with_elements(tracks + R"("labels":[)", R"(["l","red",0])", n, last, "]");
         },
         R"(["l","red"])"},
        {"one label's tracks",
         [&](std::size_t n, std::string_view last) {
             // The list under test is nested in a single label, so the cap on labels themselves
             // isn't reached. The three closing brackets end the track list, the label and the
             // labels.
             return with_elements(tracks + R"("labels":[["l","red",0,[)", "0", n, last, "]]]");
         },
         "-1"},
        {"one label's albums",
         [&](std::size_t n, std::string_view last) {
             // The empty list before it is the label's tracks; albums come second by position. Its
             // malformed element, 0.0, is a number but not written as an integer.
             return with_elements(tracks + R"("labels":[["l","red",0,[],[)", "0", n, last, "]]]");
         },
         "0.0"},
        {"folders",
         [](std::size_t n, std::string_view last) {
             return with_elements(R"("folders":[)", R"([1,"f"])", n, last, "]");
         },
         R"({"id":1})"},
        {"playlists",
         [](std::size_t n, std::string_view last) {
             return with_elements(R"("playlists":[)", R"({"name":"p","createdAt":0,"updatedAt":0})",
                                  n, last, "]");
         },
         R"({"name":"p","createdAt":0})"},
        {"one playlist's items",
         [&](std::size_t n, std::string_view last) {
             return with_elements(
                 tracks + R"("playlists":[{"name":"p","createdAt":0,"updatedAt":0,"items":[)",
                 "[0,0]", n, last, "]}]");
         },
         "[0]"},
        {"history",
         [&](std::size_t n, std::string_view last) {
             return with_elements(tracks + R"("history":[)", "[0,0,0,true,false,true]", n, last,
                                  "]");
         },
         "[0,0,0,true,false]"},
        {"themes",
         [](std::size_t n, std::string_view last) {
             // No malformed element is given, which skips the third check below. The test of the
             // real caps reads both {} and a plain string as themes.
             return with_elements(R"("themes":[)", R"({"id":"t"})", n, last, "]");
         },
         ""},
    };
    const BackupReadCaps caps = small_caps();
    for (const auto& l : lists) {
        const auto at_cap = read_backup_document(l.doc(kSmallCap, ""), caps);
        EXPECT_TRUE(at_cap.has_value())
            << l.list << ": " << (at_cap ? "" : backup_import_error_text(at_cap.error()));
        const auto over = read_backup_document(l.doc(kSmallCap + 1, ""), caps);
        // Must stop the test on failure, since the next line reads error(), which exists only when
        // the read was refused.
        ASSERT_FALSE(over.has_value()) << l.list;
        EXPECT_EQ(over.error().kind, Kind::TooLong) << l.list;
        if (*l.malformed != '\0') {
            // The fourth element is both past the cap and malformed, for example
            // {},{},{},{"path":1} for tracks. Expecting NotADocument fixes which failure wins: a
            // reader that refused on the count before looking at the element would answer TooLong.
            const auto malformed = read_backup_document(l.doc(kSmallCap + 1, l.malformed), caps);
            ASSERT_FALSE(malformed.has_value()) << l.list;
            EXPECT_EQ(malformed.error().kind, Kind::NotADocument)
                << l.list << ": the element past the cap reports its own failure";
        }
    }
}

// Six items in all, twice the cap, yet three in each playlist. A counter that ran on from one
// playlist to the next would refuse the second.
TEST(ReadBackupDocument, TwoPlaylistsAtTheItemCapEachAreRead) {
    const std::string items = repeated("[0,0]", kSmallCap);
    const std::string playlist =
        R"({"name":"p","createdAt":0,"updatedAt":0,"items":[)" + items + "]}";
    const auto read = read_backup_document(
        minimal_doc_with(R"("tracks":[{}],"playlists":[)" + playlist + "," + playlist + "]"),
        small_caps());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->playlists.at(1).items.size(), kSmallCap) << "the cap counts one playlist";
}

// Writes groups g0, g1 and so on, each an empty object, with `last_name` replacing the final name.
// settings_of(65, "g0") therefore has 65 members but 64 different names, which a cap checked
// against the size of the finished map would let through.
std::string settings_of(std::size_t groups, std::string_view last_name) {
    std::string body = R"("settings":{)";
    for (std::size_t i = 0; i < groups; ++i) {
        if (i > 0)
            body += ',';
        body += '"';
        body += (i + 1 == groups && !last_name.empty()) ? std::string(last_name)
                                                        : "g" + std::to_string(i);
        body += "\":{}";
    }
    return minimal_doc_with(body + "}");
}

// `bytes` must be at least 2 for the quotes: 262,144 becomes 262,142 letters and two quotes. The
// spaces inside the brackets lie outside the value; counting them would make it 262,146 and refuse
// the document that has to be read.
std::string theme_of_bytes(std::size_t bytes) {
    // A JSON string of exactly `bytes` bytes, quotes included.
    return minimal_doc_with(R"("themes":[ ")" + std::string(bytes - 2, 'a') + "\" ]");
}

TEST(ReadBackupDocument, CheapCapsOfTheRealTableAtTheirEdge) {
    struct Edge {
        const char* reason;
        std::string text;
        bool read;
    };
    const Edge edges[] = {
        {"64 settings groups", settings_of(64, ""), true},
        {"a 65th settings member", settings_of(65, ""), false},
        {"a 65th member repeating a name already read", settings_of(65, "g0"), false},
        {"256 themes", minimal_doc_with(R"("themes":[)" + repeated("{}", 256) + "]"), true},
        {"257 themes", minimal_doc_with(R"("themes":[)" + repeated("{}", 257) + "]"), false},
        {"a held value of 262,144 bytes (surrounding white space not counted)",
         theme_of_bytes(262'144), true},
        {"a held value of 262,145 bytes", theme_of_bytes(262'145), false},
    };
    for (const auto& e : edges) {
        // No caps are passed, so this runs against the defaults, unlike the tests above.
        const auto read = read_backup_document(e.text);
        EXPECT_EQ(read.has_value(), e.read) << e.reason;
        if (!e.read && !read) {
            EXPECT_EQ(read.error().kind, Kind::TooLong) << e.reason;
        }
    }
}

}  // namespace
}  // namespace zuno::store::backup
