// The wire declarations of likes: the kind of a like and the counts of the sidebar badge.
#include "zuno/domain/favorites.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

// Maps a kind of like to a table name. The view points at a string literal, so it stays valid for
// the whole program and nobody has to free it.
std::string_view favorite_table(FavoriteKindDto kind) {
    switch (kind) {
        case FavoriteKindDto::Track:
            return "tracks";
        case FavoriteKindDto::Album:
            return "albums";
        case FavoriteKindDto::Artist:
            return "artists";
    }
    // Reached only when `kind` holds a value outside the three enumerators. The switch has no
    // `default` label, so compilers that check enum switches can report an enumerator that was
    // added without a case.
    return "tracks";
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

template <>
struct Declare<FavoriteKindDto> {
    static const auto& get() {
        // The wire names are singular (`track`, `album`, `artist`), unlike the plural names from
        // `favorite_table`, so the two sets are not interchangeable.
        static const auto d = choice<FavoriteKindDto>("FavoriteKindDto", "zuno_lib::favorites")
                                  .doc({"What can be liked."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(FavoriteKindDto::Track, "Track"),
                                      variant(FavoriteKindDto::Album, "Album"),
                                      variant(FavoriteKindDto::Artist, "Artist"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(FavoriteKindDto)

template <>
struct Declare<FavoriteCountsDto> {
    static const auto& get() {
        // Holds one count for each kind above, so a new kind needs a member here too.
        static const auto d = record<FavoriteCountsDto>("FavoriteCountsDto", "zuno_lib::favorites")
                                  .doc({"How many of each kind are liked (the sidebar badge)."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&FavoriteCountsDto::tracks, "tracks"),
                                          field(&FavoriteCountsDto::albums, "albums"),
                                          field(&FavoriteCountsDto::artists, "artists"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(FavoriteCountsDto)

}  // namespace zuno::domain::wire
