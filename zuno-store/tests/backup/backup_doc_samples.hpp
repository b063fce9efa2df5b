/*
 * Builds backup test input in two forms: a filled BackupDoc value and raw JSON text. Records in
 * the value refer to tracks and albums by their position in its own lists, so reordering or
 * removing one of those changes what the likes, ratings, overrides, labels, playlist items and
 * history mean. The text form splices its members in unparsed, which lets a test build documents
 * the reader has to refuse as well as valid ones.
 */
#pragma once
// Documents for the backup tests: a small one holding every record kind, and the text of a
// minimal document with extra top-level members.
#include <string>
#include <string_view>

#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/backup/backup_writer.hpp"

namespace zuno::store::backup::testing {

// Every record kind once or more, escape-heavy, Cyrillic and emoji titles, null optionals.
inline BackupDoc sample_backup_doc() {
    BackupDoc doc;
    doc.created_at_ms = 1'700'000'000'123;
    doc.app_version = "0.1.6";
    doc.settings["playback"] = {{"volume", 0.75}, {"crossfadeMs", 0}, {"gapless", true}};
    doc.settings["appearance"] = {{"theme", "night"}, {"zoom", 1.0}, {"accent", nullptr}};
    domain::Theme theme;  // sets no fonts
    theme.id = "night";
    theme.name = "Night";
    // Walks the token table through member pointers, so a colour token added there is filled in
    // here without a change.
    for (const auto& token : domain::theme_color_tokens())
        theme.colors.*token.member = "#101010";
    theme.layout = {{"library"}, {}};
    doc.themes = serialize_theme_for_backup(std::span<const domain::Theme>(&theme, 1));
    doc.tracks.push_back(
        {"abc123", "/music/a.flac", "Say \"hi\"\\\nnow\x01", "A, B", "First", 215'000});
    doc.tracks.push_back({std::nullopt, "/music/b.mp3", "Звезда", "Кино", "", 0});
    doc.tracks.push_back({"def456", "/music/c.opus", "Fire 🔥", "", "Hot", -1});
    doc.albums.push_back({"First", "A", 1999});
    doc.albums.push_back({"Second", "", std::nullopt});
    // The kind decides which of the next three fields is set: a track position, an album position
    // or an artist's name. The other two stay null.
    doc.likes.push_back({LikeKind::Track, 0, std::nullopt, std::nullopt, 10});
    doc.likes.push_back({LikeKind::Album, std::nullopt, 1, std::nullopt, 11});
    doc.likes.push_back({LikeKind::Artist, std::nullopt, std::nullopt, "Кино", -12});
    doc.ratings.push_back({0, 7, 20});
    doc.overrides.push_back({2, "genres", nlohmann::json::array({"Rock", "Pop"}), "user", 30});
    doc.overrides.push_back({0, "year", nullptr, "musicbrainz", 31});
    doc.labels.push_back({"Road trip", "teal", 0, {0, 2}, {1}});
    doc.folders.push_back({1, "Moods", std::nullopt, false});
    // The largest unsigned 32-bit value, which an id passed through a signed 32-bit type would not
    // survive.
    doc.folders.push_back({4'294'967'295u, "Calm", 1, true});
    // The items name track 2 before track 0, so a round trip that sorted them would show.
    doc.playlists.push_back({"Morning",
                             "Soft start",
                             1,
                             true,
                             false,
                             std::nullopt,
                             std::nullopt,
                             40,
                             41,
                             {{2, 42}, {0, 43}}});
    doc.playlists.push_back({"Empty smart",
                             std::nullopt,
                             std::nullopt,
                             false,
                             true,
                             R"({"match":"all","rules":[]})",
                             R"({"by":"title"})",
                             44,
                             45,
                             {}});
    doc.history.push_back({1, 50, 180'000, true, false, true, "album"});
    doc.history.push_back({2, 51, 3'000, false, true, false, std::nullopt});
    return doc;
}

// {"format":"zuno-data","version":1,"createdAtMs":0[,members]}
inline std::string minimal_doc_with(std::string_view members) {
    std::string text = R"({"format":"zuno-data","version":1,"createdAtMs":0)";
    // The comma is added only when members follow, as JSON allows none before the closing brace.
    // Callers pass members without a leading or trailing comma.
    if (!members.empty()) {
        text += ',';
        text += members;
    }
    text += '}';
    return text;
}

}  // namespace zuno::store::backup::testing
