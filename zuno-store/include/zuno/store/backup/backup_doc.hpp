/*
 * Holds a backup as plain values that own their data, so a document can be built, compared and
 * passed on without a database connection. Export fills the sections from library rows and the
 * reader fills them from bytes; restoring matches the two reference tables against the current
 * library and then writes the entries. Both directions rest on the tables and the entries staying
 * in step, because an entry carries no track or album details of its own.
 */
#pragma once
// The data-backup document in memory: header fields, settings groups, themes, the two reference
// tables and the seven entry sections. Entries name tracks and albums by their position in
// `tracks` and `albums`; folders are named by their own document number.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuno::store::backup {

// Together with the version, this is what the reader's header pass looks at before the rest of the
// document is built.
inline constexpr std::string_view kBackupFormat = "zuno-data";
inline constexpr std::uint32_t kBackupVersion = 1;

struct TrackRef {
    std::optional<std::string> file_key;
    std::string path;
    std::string title;
    std::string artists;  // the artist credit as one text
    std::string album;
    // Used only when neither file key nor path finds the track: a reference of 200,000 ms accepts
    // a library track of 202,000 ms but not one of 202,001 ms.
    std::int64_t duration_ms = 0;
    bool operator==(const TrackRef&) const = default;
};

struct AlbumRef {
    std::string title;
    std::string album_artist;
    std::optional<std::int64_t> year;
    bool operator==(const AlbumRef&) const = default;
};

enum class LikeKind : std::uint8_t { Track, Album, Artist };

// The kind tells which of the three optional fields names the liked thing. An artist is held by
// name because the document has no artist table to point into.
struct LikeEntry {
    LikeKind kind = LikeKind::Track;
    // Optional because 0 is a valid number here and could not also mean that no track is named.
    std::optional<std::uint64_t> track;
    std::optional<std::uint64_t> album;
    std::optional<std::string> artist;
    std::int64_t at = 0;
    bool operator==(const LikeEntry&) const = default;
};

struct RatingEntry {
    std::uint64_t track = 0;
    std::uint8_t half_stars = 0;
    std::int64_t at = 0;
    bool operator==(const RatingEntry&) const = default;
};

struct OverrideEntry {
    std::uint64_t track = 0;
    std::string field;
    nlohmann::json value;
    std::string source;
    std::int64_t at = 0;
    bool operator==(const OverrideEntry&) const = default;
};

struct LabelEntry {
    std::string name;
    std::string color;
    std::int64_t position = 0;
    std::vector<std::uint64_t> tracks;
    std::vector<std::uint64_t> albums;
    bool operator==(const LabelEntry&) const = default;
};

struct FolderEntry {
    std::uint32_t id = 0;
    std::string name;
    // Holds another folder's `id`, not its place in the `folders` list; empty when the folder has
    // no parent.
    std::optional<std::uint32_t> parent;
    bool collapsed = false;
    bool operator==(const FolderEntry&) const = default;
};

struct PlaylistItemEntry {
    std::uint64_t track = 0;
    std::int64_t added_at = 0;
    bool operator==(const PlaylistItemEntry&) const = default;
};

struct PlaylistEntry {
    std::string name;
    std::optional<std::string> description;
    std::optional<std::uint32_t> folder;
    bool pinned = false;
    bool smart = false;
    std::optional<std::string> rules_json;
    std::optional<std::string> sort_json;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::vector<PlaylistItemEntry> items;
    bool operator==(const PlaylistEntry&) const = default;
};

struct HistoryEntry {
    std::uint64_t track = 0;
    std::int64_t started_at = 0;
    std::int64_t played_ms = 0;
    bool completed = false;
    bool skipped = false;
    bool counted = false;
    std::optional<std::string> source_kind;
    bool operator==(const HistoryEntry&) const = default;
};

// Settings groups by name, in byte order of the name.
using BackupSettings = std::map<std::string, nlohmann::json, std::less<>>;

struct BackupDoc {
    // Braces are needed: the conversion from string_view to string is explicit, so initialising
    // with an equals sign would not compile.
    std::string format{kBackupFormat};
    std::uint32_t version = kBackupVersion;
    std::int64_t created_at_ms = 0;
    std::string app_version;
    BackupSettings settings;
    std::vector<nlohmann::json> themes;
    // Reordering this list or removing from it changes what likes, ratings, overrides, labels,
    // playlist items and history refer to, so their numbers must be rewritten with it.
    std::vector<TrackRef> tracks;
    std::vector<AlbumRef> albums;
    std::vector<LikeEntry> likes;
    std::vector<RatingEntry> ratings;
    std::vector<OverrideEntry> overrides;
    std::vector<LabelEntry> labels;
    std::vector<FolderEntry> folders;
    std::vector<PlaylistEntry> playlists;
    std::vector<HistoryEntry> history;
    bool operator==(const BackupDoc&) const = default;
};

// "track", "album", "artist".
std::string_view like_kind_text(LikeKind kind);

}  // namespace zuno::store::backup
