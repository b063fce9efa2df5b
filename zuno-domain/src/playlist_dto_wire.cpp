// The wire declaration of the playlist: its description and codec.
#include "zuno/domain/playlist_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Each field pairs a member pointer with a hand-written name, and the compiler does not compare
// the two. Exchanging the names of created_at and updated_at would still build and would swap the
// values on the wire.
template <>
struct Declare<PlaylistDto> {
    static const auto& get() {
        // CamelCase gives names such as "folderId" and "coverHashes". The unavailable items are
        // part of trackCount, not extra to it: a playlist of 10 items with 2 missing files has
        // trackCount 10 and unavailableCount 2, which leaves 8 that can be played. The snapshot
        // flag says something only about a smart playlist, so read it together with smart: smart
        // without snapshot is a live list, and smart with snapshot is a frozen one.
        static const auto d =
            record<PlaylistDto>("PlaylistDto", "zuno_lib::playlists")
                .doc({"A playlist as the sidebar and a playlist header show it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&PlaylistDto::id, "id"), field(&PlaylistDto::name, "name"),
                        field(&PlaylistDto::description, "description"),
                        field(&PlaylistDto::smart, "smart")
                            .doc({"A smart playlist (rules instead of stored items)."}),
                        field(&PlaylistDto::snapshot, "snapshot")
                            .doc({"A smart playlist that keeps the matches found when it was "
                                  "saved or last refreshed",
                                  "(`playlist_smart_refresh` matches it again); a live one "
                                  "follows the library."}),
                        field(&PlaylistDto::folder_id, "folder_id")
                            .doc({"The folder it sits in (`null`: the top level)."}),
                        field(&PlaylistDto::pinned, "pinned")
                            .doc({"Listed in the pinned group at the top of the sidebar."}),
                        field(&PlaylistDto::track_count, "track_count")
                            .doc({"Items, whether or not their file is there."}),
                        field(&PlaylistDto::unavailable_count, "unavailable_count")
                            .doc({"Items whose file is missing or whose drive is unplugged "
                                  "(\"File not found\" rows)."}),
                        field(&PlaylistDto::duration_ms, "duration_ms"),
                        field(&PlaylistDto::cover_hashes, "cover_hashes")
                            .doc({"Up to four distinct cover hashes, from the first items, for "
                                  "the 2×2 mosaic."}),
                        field(&PlaylistDto::created_at, "created_at").doc({"Unix milliseconds."}),
                        field(&PlaylistDto::updated_at, "updated_at"));
        return d;
    }
};

// Adding a member to PlaylistDto does not put it on the wire by itself; it also needs a field
// entry in the list above.
ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaylistDto)

}  // namespace zuno::domain::wire
