#include <gtest/gtest.h>

#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {
namespace {

TEST(CheckBackupReferences, FirstFailingEntryInTheFixedOrder) {
    struct Case {
        const char* reason;
        void (*make)(BackupDoc&);
        std::optional<std::string_view> label;
    };
    const Case cases[] = {
        {"every reference in range",
         [](BackupDoc& d) {
             d.likes.push_back({LikeKind::Track, 1, std::nullopt, std::nullopt, 0});
             d.playlists.push_back({"p", {}, 77, false, false, {}, {}, 0, 0, {{1, 0}}});
         },
         std::nullopt},
        {"a playlist item equal to the track count",
         [](BackupDoc& d) {
             d.playlists.push_back({"p", {}, {}, false, false, {}, {}, 0, 0, {{2, 0}}});
         },
         "playlist track"},
        {"a rating and a history entry past the table: ratings come first",
         [](BackupDoc& d) {
             d.history.push_back({5, 0, 0, false, false, false, {}});
             d.ratings.push_back({2, 1, 0});
         },
         "rated track"},
        {"a bad album in the first label and a bad track in the second",
         [](BackupDoc& d) {
             d.labels.push_back({"a", "red", 0, {0}, {1}});
             d.labels.push_back({"b", "red", 1, {9}, {}});
         },
         "labelled album"},
        {"a bad track in a label",
         [](BackupDoc& d) {
             d.labels.push_back({"a", "red", 0, {2}, {}});
         },
         "labelled track"},
        {"a track like without its track",
         [](BackupDoc& d) {
             d.likes.push_back({LikeKind::Track, std::nullopt, 0, std::nullopt, 0});
         },
         "liked item"},
        {"an artist like without a name",
         [](BackupDoc& d) {
             d.likes.push_back({LikeKind::Artist, {}, {}, std::nullopt, 0});
         },
         "liked item"},
        {"an override past the table",
         [](BackupDoc& d) {
             d.overrides.push_back({2, "f", 1, "", 0});
         },
         "edited track"},
        {"a history entry past the table",
         [](BackupDoc& d) {
             d.history.push_back({2, 0, 0, false, false, false, {}});
         },
         "played track"},
        {"folder ids are not tested",
         [](BackupDoc& d) {
             d.folders.push_back({1, "f", 99, false});
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        BackupDoc doc;
        doc.tracks.resize(2);
        doc.albums.resize(1);
        c.make(doc);
        EXPECT_EQ(check_backup_references(doc), c.label) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::store::backup
