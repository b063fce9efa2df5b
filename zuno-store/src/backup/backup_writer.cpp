/*
 * Turns a BackupDoc into one compact JSON text by appending to a single string. The put_ helpers
 * write a key with its comma and then a value, the write_ functions build one entry from them, and
 * write_backup_json strings the sections together through put_array. Commas depend on the caller:
 * the first member of an object has to be put with the first flag set, and the braces are the
 * caller's too. A separate function turns themes into JSON values, the form in which the
 * document's themes are written.
 */
#include "zuno/store/backup/backup_writer.hpp"

#include <string_view>

#include "zuno/domain/wire/json_text.hpp"

namespace zuno::store::backup {
namespace {

namespace wire = domain::wire;

// Appends `"key":` (a leading comma unless it is the first key of its object).
void put_key(std::string& out, std::string_view key, bool first = false) {
    if (!first)
        out += ',';
    out += '"';
    out += key;  // fixed ASCII key names: nothing to escape
    out += "\":";
}

void put_text(std::string& out, std::string_view key, std::string_view text, bool first = false) {
    put_key(out, key, first);
    wire::append_json_string(out, text);
}

// An absent text becomes null, so the key is present in either case; an empty text is still
// written as a string and stays distinct from null.
void put_optional_text(std::string& out, std::string_view key,
                       const std::optional<std::string>& text, bool first = false) {
    put_key(out, key, first);
    if (text)
        wire::append_json_string(out, *text);
    else
        wire::append_json_null(out);
}

template <class T>
void put_number(std::string& out, std::string_view key, T value, bool first = false) {
    put_key(out, key, first);
    wire::append_json_number(out, value);
}

template <class T>
void put_optional_number(std::string& out, std::string_view key, const std::optional<T>& value,
                         bool first = false) {
    put_key(out, key, first);
    if (value)
        wire::append_json_number(out, *value);
    else
        wire::append_json_null(out);
}

void put_bool(std::string& out, std::string_view key, bool value) {
    put_key(out, key);
    wire::append_json_bool(out, value);
}

// Brackets and commas are handled here, so write appends just the bare element. Items 4 and 7
// under the key tracks give ,"tracks":[4,7] and an empty vector gives []. The key is put without
// the first flag, so an array cannot be the opening member of an object.
template <class T, class Write>
void put_array(std::string& out, std::string_view key, const std::vector<T>& items, Write write) {
    put_key(out, key);
    out += '[';
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += ',';
        first = false;
        write(out, item);
    }
    out += ']';
}

void write_track(std::string& out, const TrackRef& t) {
    out += '{';
    put_optional_text(out, "fileKey", t.file_key, true);
    put_text(out, "path", t.path);
    put_text(out, "title", t.title);
    put_text(out, "artists", t.artists);
    put_text(out, "album", t.album);
    put_number(out, "durationMs", t.duration_ms);
    out += '}';
}

void write_album(std::string& out, const AlbumRef& a) {
    out += '{';
    put_text(out, "title", a.title, true);
    put_text(out, "albumArtist", a.album_artist);
    put_optional_number(out, "year", a.year);
    out += '}';
}

// All three targets are written whatever the kind is, with null for the unset ones. A like of
// track 4 starts {"kind":"track","track":4,"album":null,"artist":null and ends with its at value.
void write_like(std::string& out, const LikeEntry& l) {
    out += '{';
    put_text(out, "kind", like_kind_text(l.kind), true);
    put_optional_number(out, "track", l.track);
    put_optional_number(out, "album", l.album);
    put_optional_text(out, "artist", l.artist);
    put_number(out, "at", l.at);
    out += '}';
}

void write_rating(std::string& out, const RatingEntry& r) {
    out += '{';
    put_number(out, "track", r.track, true);
    put_number(out, "halfStars", r.half_stars);
    put_number(out, "at", r.at);
    out += '}';
}

void write_override(std::string& out, const OverrideEntry& o) {
    out += '{';
    put_number(out, "track", o.track, true);
    put_text(out, "field", o.field);
    // The value is free JSON rather than a text or number, so key and value are appended in two
    // calls.
    put_key(out, "value");
    wire::append_json_value(out, o.value);
    put_text(out, "source", o.source);
    put_number(out, "at", o.at);
    out += '}';
}

// Gives put_array a writer with the argument order it calls: the output, then the element.
void write_index(std::string& out, std::uint64_t index) {
    wire::append_json_unsigned(out, index);
}

void write_label(std::string& out, const LabelEntry& l) {
    out += '{';
    put_text(out, "name", l.name, true);
    put_text(out, "color", l.color);
    put_number(out, "position", l.position);
    put_array(out, "tracks", l.tracks, write_index);
    put_array(out, "albums", l.albums, write_index);
    out += '}';
}

void write_folder(std::string& out, const FolderEntry& f) {
    out += '{';
    put_number(out, "id", f.id, true);
    put_text(out, "name", f.name);
    put_optional_number(out, "parent", f.parent);
    put_bool(out, "collapsed", f.collapsed);
    out += '}';
}

void write_item(std::string& out, const PlaylistItemEntry& i) {
    out += '{';
    put_number(out, "track", i.track, true);
    put_number(out, "addedAt", i.added_at);
    out += '}';
}

void write_playlist(std::string& out, const PlaylistEntry& p) {
    out += '{';
    put_text(out, "name", p.name, true);
    put_optional_text(out, "description", p.description);
    put_optional_number(out, "folder", p.folder);
    put_bool(out, "pinned", p.pinned);
    put_bool(out, "smart", p.smart);
    // rulesJson and sortJson go out as escaped strings, not as nested JSON, so their content is
    // carried as text and need not parse for the backup to be well formed.
    put_optional_text(out, "rulesJson", p.rules_json);
    put_optional_text(out, "sortJson", p.sort_json);
    put_number(out, "createdAt", p.created_at);
    put_number(out, "updatedAt", p.updated_at);
    put_array(out, "items", p.items, write_item);
    out += '}';
}

void write_history(std::string& out, const HistoryEntry& h) {
    out += '{';
    put_number(out, "track", h.track, true);
    put_number(out, "startedAt", h.started_at);
    put_number(out, "playedMs", h.played_ms);
    put_bool(out, "completed", h.completed);
    put_bool(out, "skipped", h.skipped);
    put_bool(out, "counted", h.counted);
    put_optional_text(out, "sourceKind", h.source_kind);
    out += '}';
}

void write_free_value(std::string& out, const nlohmann::json& value) {
    wire::append_json_value(out, value);
}

}  // namespace

// These names are the ones like_kind_from_name accepts when a backup is read, so the two have to
// change together.
std::string_view like_kind_text(LikeKind kind) {
    switch (kind) {
        case LikeKind::Track:
            return "track";
        case LikeKind::Album:
            return "album";
        case LikeKind::Artist:
            return "artist";
    }
    // Reached just for a value outside the three enumerators. The switch has no default, which
    // lets a compiler warn when an enumerator is added.
    return "track";
}

std::string write_backup_json(const BackupDoc& doc) {
    std::string out;
    out.reserve(128);
    out += '{';
    put_text(out, "format", doc.format, true);
    put_number(out, "version", doc.version);
    put_number(out, "createdAtMs", doc.created_at_ms);
    put_text(out, "appVersion", doc.app_version);
    put_key(out, "settings");
    out += '{';
    bool first = true;
    // Group names are data, not fixed keys, so they are escaped here instead of going through
    // put_key, and this loop keeps track of its own commas.
    for (const auto& [group, value] : doc.settings) {
        if (!first)
            out += ',';
        first = false;
        wire::append_json_string(out, group);
        out += ':';
        wire::append_json_value(out, value);
    }
    out += '}';
    put_array(out, "themes", doc.themes, write_free_value);
    put_array(out, "tracks", doc.tracks, write_track);
    put_array(out, "albums", doc.albums, write_album);
    put_array(out, "likes", doc.likes, write_like);
    put_array(out, "ratings", doc.ratings, write_rating);
    put_array(out, "overrides", doc.overrides, write_override);
    put_array(out, "labels", doc.labels, write_label);
    put_array(out, "folders", doc.folders, write_folder);
    put_array(out, "playlists", doc.playlists, write_playlist);
    put_array(out, "history", doc.history, write_history);
    out += '}';
    return out;
}

// Each theme is serialized to text and parsed back into a JSON value. A theme whose text does not
// parse is dropped, so the result can be shorter than the input and its positions need not match.
std::vector<nlohmann::json> serialize_theme_for_backup(std::span<const domain::Theme> themes) {
    std::vector<nlohmann::json> out;
    out.reserve(themes.size());
    std::string text;
    for (const auto& theme : themes) {
        // The buffer is shared by all rounds; clearing it keeps one theme's text from standing in
        // front of the next while its capacity is reused.
        text.clear();
        domain::serialize_theme(theme, text);
        // With exceptions off, a parse error yields a discarded value, which the test below
        // filters out.
        auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!value.is_discarded())
            out.push_back(std::move(value));
    }
    return out;
}

}  // namespace zuno::store::backup
