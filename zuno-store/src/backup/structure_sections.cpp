// The readers of `folders`, `playlists` with their items, `history`, the two reference tables,
// `settings`, `themes` and the bounded values the last two hold.
#include "entry_form.hpp"
#include "section_readers.hpp"
#include "value_reads.hpp"

namespace zuno::store::backup {
namespace {

// Gives the item list the signature that the playlist form stores for a member, so a playlist's
// items are read in place while the playlist itself is still being read. `entry.items` is assigned
// only once the whole list has been read; a failure leaves it as it was and is passed up.
PullRead<void> read_playlist_items_field(JsonPullReader& reader, PlaylistEntry& entry,
                                         const BackupReadCaps& caps) {
    auto items = read_playlist_items(reader, caps);
    if (!items)
        return std::unexpected(items.error());
    entry.items = std::move(*items);
    return {};
}

// Each row ties a name in the document to the field it fills, and the two may be spelled
// differently: `addedAt` in the next form goes to `added_at`. The number in the type is the count
// of rows, here 4, so adding or removing a row means changing both.
const EntryForm<FolderEntry, 4> kFolderEntryForm{
    "FolderEntry",
    {{{"id", true, &member_reader<FolderEntry, &FolderEntry::id>},
      {"name", true, &member_reader<FolderEntry, &FolderEntry::name>},
      {"parent", false, &member_reader<FolderEntry, &FolderEntry::parent>},
      {"collapsed", false, &member_reader<FolderEntry, &FolderEntry::collapsed>}}}};

const EntryForm<PlaylistItemEntry, 2> kPlaylistItemEntryForm{
    "PlaylistItemEntry",
    {{{"track", true, &member_reader<PlaylistItemEntry, &PlaylistItemEntry::track>},
      {"addedAt", true, &member_reader<PlaylistItemEntry, &PlaylistItemEntry::added_at>}}}};

// `items` is the one row with a reader of its own, because its value is a list of entries with its
// own form and cap, not a single value.
const EntryForm<PlaylistEntry, 10> kPlaylistEntryForm{
    "PlaylistEntry",
    {{{"name", true, &member_reader<PlaylistEntry, &PlaylistEntry::name>},
      {"description", false, &member_reader<PlaylistEntry, &PlaylistEntry::description>},
      {"folder", false, &member_reader<PlaylistEntry, &PlaylistEntry::folder>},
      {"pinned", false, &member_reader<PlaylistEntry, &PlaylistEntry::pinned>},
      {"smart", false, &member_reader<PlaylistEntry, &PlaylistEntry::smart>},
      {"rulesJson", false, &member_reader<PlaylistEntry, &PlaylistEntry::rules_json>},
      {"sortJson", false, &member_reader<PlaylistEntry, &PlaylistEntry::sort_json>},
      {"createdAt", true, &member_reader<PlaylistEntry, &PlaylistEntry::created_at>},
      {"updatedAt", true, &member_reader<PlaylistEntry, &PlaylistEntry::updated_at>},
      {"items", false, &read_playlist_items_field}}}};

// `sourceKind` is the only row here whose flag is false.
const EntryForm<HistoryEntry, 7> kHistoryEntryForm{
    "HistoryEntry",
    {{{"track", true, &member_reader<HistoryEntry, &HistoryEntry::track>},
      {"startedAt", true, &member_reader<HistoryEntry, &HistoryEntry::started_at>},
      {"playedMs", true, &member_reader<HistoryEntry, &HistoryEntry::played_ms>},
      {"completed", true, &member_reader<HistoryEntry, &HistoryEntry::completed>},
      {"skipped", true, &member_reader<HistoryEntry, &HistoryEntry::skipped>},
      {"counted", true, &member_reader<HistoryEntry, &HistoryEntry::counted>},
      {"sourceKind", false, &member_reader<HistoryEntry, &HistoryEntry::source_kind>}}}};

// No row in this form or the album one below has its flag set to true, unlike the forms above,
// which each have at least two such rows.
const EntryForm<TrackRef, 6> kTrackRefForm{
    "TrackRef",
    {{{"fileKey", false, &member_reader<TrackRef, &TrackRef::file_key>},
      {"path", false, &member_reader<TrackRef, &TrackRef::path>},
      {"title", false, &member_reader<TrackRef, &TrackRef::title>},
      {"artists", false, &member_reader<TrackRef, &TrackRef::artists>},
      {"album", false, &member_reader<TrackRef, &TrackRef::album>},
      {"durationMs", false, &member_reader<TrackRef, &TrackRef::duration_ms>}}}};

const EntryForm<AlbumRef, 3> kAlbumRefForm{
    "AlbumRef",
    {{{"title", false, &member_reader<AlbumRef, &AlbumRef::title>},
      {"albumArtist", false, &member_reader<AlbumRef, &AlbumRef::album_artist>},
      {"year", false, &member_reader<AlbumRef, &AlbumRef::year>}}}};

}  // namespace

PullRead<std::vector<FolderEntry>> read_folders_section(JsonPullReader& reader,
                                                        const BackupReadCaps& caps) {
    return read_entry_list(reader, kFolderEntryForm, caps.folders, caps);
}

// Runs once for each playlist that has `items`, through the field reader above, so
// `caps.playlist_items` is handed over anew for each playlist and is not a total over the section.
PullRead<std::vector<PlaylistItemEntry>> read_playlist_items(JsonPullReader& reader,
                                                             const BackupReadCaps& caps) {
    return read_entry_list(reader, kPlaylistItemEntryForm, caps.playlist_items, caps);
}

PullRead<std::vector<PlaylistEntry>> read_playlists_section(JsonPullReader& reader,
                                                            const BackupReadCaps& caps) {
    return read_entry_list(reader, kPlaylistEntryForm, caps.playlists, caps);
}

PullRead<std::vector<HistoryEntry>> read_history_section(JsonPullReader& reader,
                                                         const BackupReadCaps& caps) {
    return read_entry_list(reader, kHistoryEntryForm, caps.history, caps);
}

PullRead<std::vector<TrackRef>> read_tracks_section(JsonPullReader& reader,
                                                    const BackupReadCaps& caps) {
    return read_entry_list(reader, kTrackRefForm, caps.tracks, caps);
}

PullRead<std::vector<AlbumRef>> read_albums_section(JsonPullReader& reader,
                                                    const BackupReadCaps& caps) {
    return read_entry_list(reader, kAlbumRefForm, caps.albums, caps);
}

// Passes the full `kBackupMaxNesting` on each call, so a group or theme gets the same depth
// however deep the reader already stands when its value begins.
PullRead<nlohmann::json> read_bounded_json_value(JsonPullReader& reader,
                                                 const BackupReadCaps& caps) {
    return read_held_json(reader, kBackupMaxNesting, caps.held_value_bytes);
}

// Walks the object member by member and returns the collected groups when the reader reports no
// further member. The first failure ends the walk and the groups gathered so far are dropped, so a
// caller gets all of the settings or none.
PullRead<BackupSettings> read_settings_section(JsonPullReader& reader, const BackupReadCaps& caps) {
    // The token is checked before the object is opened so that a list or a text here is reported
    // as a wrong type, with the shape that was expected.
    const JsonToken token = reader.peek();
    if (token != JsonToken::ObjectBegin)
        return std::unexpected(reader.type_mismatch(token, "a map of settings groups"));
    if (auto begun = reader.begin_object(); !begun)
        return std::unexpected(begun.error());
    BackupSettings settings;
    std::size_t members = 0;
    // `first` and `key` live outside the loop because `next_member` takes both again on each
    // round.
    bool first = true;
    std::string_view key;
    while (true) {
        auto more = reader.next_member(first, key);
        if (!more)
            return std::unexpected(more.error());
        // An empty object ends here on the first round with no groups, which is accepted even when
        // the cap is 0.
        if (!*more)
            return settings;
        // The name is copied out of the view before the value is read, since reading moves the
        // reader on and the name is needed afterwards as the key.
        std::string name(key);
        // The value is read before the cap is tested, so a malformed value in the member just past
        // the cap is reported as its own failure and not as the cap's.
        auto value = read_bounded_json_value(reader, caps);
        if (!value)
            return std::unexpected(value.error());
        // Every member counts, a repeated name too: at most the cap of members is read.
        if (members >= caps.settings_groups)
            return std::unexpected(reader.cap_failure());
        // Counting members instead of `settings.size()` is what makes repeats count: with a cap of
        // 2, the names a, a, b fail at b, although only one group is held by then.
        ++members;
        // For a repeated name the later value replaces the earlier one.
        settings.insert_or_assign(std::move(name), std::move(*value));
    }
}

PullRead<std::vector<nlohmann::json>> read_themes_section(JsonPullReader& reader,
                                                          const BackupReadCaps& caps) {
    // The byte limit holds for each theme by itself and `caps.themes` for their number: with 3
    // themes and 100 bytes, up to 300 bytes of theme text can be held.
    return read_bounded_list<nlohmann::json>(reader, caps.themes, [&caps](JsonPullReader& r) {
        return read_bounded_json_value(r, caps);
    });
}

}  // namespace zuno::store::backup
