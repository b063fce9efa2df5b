// The wire declarations of a playlist entry and of a window of entries.
#include "zuno/domain/playlist_items.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<PlaylistItemDto> {
    static const auto& get() {
        // itemId names the entry and not the track, so a track that was added twice gives two
        // entries with different ids, and removing or moving one leaves the other alone. The whole
        // track is nested under "track".
        static const auto d =
            record<PlaylistItemDto>("PlaylistItemDto", "zuno_lib::playlists")
                .doc({"One playlist entry: the item id (for removing and moving) and its track. "
                      "A track whose",
                      "file is gone has `track.unavailable` set: show it as \"File not found\"."})
                .rename_all(Rename::CamelCase)
                .fields(field(&PlaylistItemDto::item_id, "item_id"),
                        field(&PlaylistItemDto::added_at, "added_at").doc({"Unix milliseconds."}),
                        field(&PlaylistItemDto::track, "track"));
        return d;
    }
};

template <>
struct Declare<PlaylistItemsPageDto> {
    static const auto& get() {
        // total is what lets a view size its scroll area before the other rows are loaded: a
        // window of 50 rows from a playlist of 1200 items has 50 rows and total 1200.
        static const auto d =
            record<PlaylistItemsPageDto>("PlaylistItemsPageDto", "zuno_lib::playlists")
                .rename_all(Rename::CamelCase)
                .fields(field(&PlaylistItemsPageDto::rows, "rows"),
                        field(&PlaylistItemsPageDto::total, "total")
                            .doc({"Items the whole playlist has, whatever the window."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaylistItemDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaylistItemsPageDto)

}  // namespace zuno::domain::wire
