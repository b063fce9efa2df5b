// The wire declarations of the Home types: their descriptions and codecs.
#include "zuno/domain/home_sections.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {
namespace {
// Shared by the three declarations below so that they name the same module, and private to this
// source file through the unnamed namespace.
constexpr std::string_view kHomeModule = "zuno_lib::home";
}  // namespace

template <>
struct Declare<HomeContextDto> {
    static const auto& get() {
        // The value is one of three row types, and the tag `kind` tells a reader which. The tag is
        // internal, so it sits among the row's own members: an album travels as its usual members
        // plus `kind` set to `album`. A row type must therefore not have a member that is itself
        // sent as `kind`.
        static const auto d =
            tagged<HomeContextDto>("HomeContextDto", kHomeModule)
                .doc({"Something Home lets you pick up again: a play source that has a page of "
                      "its own."})
                .rename_all(Rename::CamelCase)
                .internal_tag("kind")
                .alternatives(newtype_alt<AlbumRowDto>("Album"),
                              newtype_alt<ArtistRowDto>("Artist"),
                              newtype_alt<PlaylistDto>("Playlist"));
        return d;
    }
};

// Uses the general codec macro, because a tagged union is neither a record nor a choice.
ZUNO_WIRE_DEFINE_CODEC(HomeContextDto)

template <>
struct Declare<HomeStatsDto> {
    static const auto& get() {
        // `liked_tracks` leaves out liked songs that can no longer be played, so it can be lower
        // than the number of likes.
        static const auto d = record<HomeStatsDto>("HomeStatsDto", kHomeModule)
                                  .doc({"The numbers under \"Library at a glance\"."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&HomeStatsDto::track_count, "track_count"),
                                          field(&HomeStatsDto::album_count, "album_count"),
                                          field(&HomeStatsDto::artist_count, "artist_count"),
                                          field(&HomeStatsDto::duration_ms, "duration_ms"),
                                          field(&HomeStatsDto::root_count, "root_count")
                                              .doc({"Music folders being watched."}),
                                          field(&HomeStatsDto::liked_tracks, "liked_tracks")
                                              .doc({"Liked songs that are still playable."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(HomeStatsDto)

template <>
struct Declare<HomeSectionsDto> {
    static const auto& get() {
        // An empty shelf is part of the answer, and hiding it is left to the screen.
        // `continue_listening` mixes albums, artists and playlists, while the other shelves hold
        // albums. Its entries are distinct, so an album played three times appears there once.
        static const auto d =
            record<HomeSectionsDto>("HomeSectionsDto", kHomeModule)
                .doc({"Every shelf of the Home screen in one answer; an empty shelf is simply "
                      "hidden."})
                .rename_all(Rename::CamelCase)
                .fields(field(&HomeSectionsDto::continue_listening, "continue_listening")
                            .doc({"The last distinct albums, artists and playlists played, "
                                  "newest first."}),
                        field(&HomeSectionsDto::recently_added, "recently_added")
                            .doc({"Albums with the newest songs first."}),
                        field(&HomeSectionsDto::favorites, "favorites")
                            .doc({"Liked albums, newest like first."}),
                        field(&HomeSectionsDto::rediscover, "rediscover")
                            .doc({"Albums played often, but not for a while."}),
                        field(&HomeSectionsDto::on_this_day, "on_this_day")
                            .doc({"Albums played on today's date in earlier years."}),
                        field(&HomeSectionsDto::stats, "stats"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(HomeSectionsDto)

}  // namespace zuno::domain::wire
