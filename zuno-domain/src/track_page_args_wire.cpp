// The wire declarations of the types in track_page_args.hpp: their descriptions and codecs.
#include "zuno/domain/track_page_args.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// As with the records, the specialization comes before the codec macro for its type; here the
// macro is the one for choices, and the two kinds must match the builder used in get().
template <>
struct Declare<MissingFilterDto> {
    static const auto& get() {
        // A choice lists enumerators with their spelling, and the renaming works on those names
        // too, so Hide is written hide. An enumerator added to the C++ type needs its own line
        // here to get a name.
        static const auto d =
            choice<MissingFilterDto>("MissingFilterDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(MissingFilterDto::Hide, "Hide")
                        .doc({"Only tracks whose file is there."}),
                    variant(MissingFilterDto::Only, "Only")
                        .doc({"Only tracks whose file vanished or whose drive is unplugged."}),
                    variant(MissingFilterDto::Include, "Include"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(MissingFilterDto)

template <>
struct Declare<TrackSortDto> {
    static const auto& get() {
        // Each name is a single word, so camel case merely lowers its first letter: Artist becomes
        // artist. A name of two words would keep its inner capital, as in the field names.
        static const auto d = choice<TrackSortDto>("TrackSortDto", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(TrackSortDto::Artist, "Artist"),
                                      variant(TrackSortDto::Album, "Album"),
                                      variant(TrackSortDto::Title, "Title"),
                                      variant(TrackSortDto::Year, "Year"),
                                      variant(TrackSortDto::Duration, "Duration"),
                                      variant(TrackSortDto::Added, "Added"),
                                      variant(TrackSortDto::Rating, "Rating"),
                                      variant(TrackSortDto::Relevance, "Relevance"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(TrackSortDto)

template <>
struct Declare<SortDirDto> {
    static const auto& get() {
        static const auto d = choice<SortDirDto>("SortDirDto", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(SortDirDto::Asc, "Asc"),
                                      variant(SortDirDto::Desc, "Desc"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(SortDirDto)

template <>
struct Declare<FolderScopeDto> {
    static const auto& get() {
        // The record holds no root of its own: a relative path means something only beside the
        // rootId that TrackFilterDto carries. With relPath `Rock/Live`, recursive false covers the
        // files lying directly in that folder, and true adds those in, say, `Rock/Live/Bonus`.
        // With an empty relPath and recursive true, the whole root is covered.
        static const auto d =
            record<FolderScopeDto>("FolderScopeDto", "zuno_lib::domain")
                .doc({"A folder of the library root named by `rootId`: `relPath` is "
                      "`/`-separated, below the root,",
                      "and empty for the root itself."})
                .rename_all(Rename::CamelCase)
                .fields(field(&FolderScopeDto::rel_path, "rel_path"),
                        field(&FolderScopeDto::recursive, "recursive")
                            .doc({"Include the subfolders; `false` is only the files directly "
                                  "in the folder."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(FolderScopeDto)

template <>
struct Declare<TrackFilterDto> {
    static const auto& get() {
        // The descriptions set rules that the code applying the filter must keep. A folder without
        // root_id has no effect. rating_min counts half stars, so 7 asks for three and a half
        // stars or more. label_ids narrows with each id: given 3 and 8, a track that carries 3
        // itself and gets 8 through its album passes, while one with 3 alone does not.
        static const auto d =
            record<TrackFilterDto>("TrackFilterDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackFilterDto::text, "text")
                            .doc({"Search box text. Understands `artist:`, `album:`, `genre:`, "
                                  "`year:`, `is:liked`,",
                                  "`is:lossless`, `rating:` and `label:`."}),
                        field(&TrackFilterDto::root_id, "root_id"),
                        field(&TrackFilterDto::folder, "folder")
                            .doc({"A folder of `rootId` (ignored without a root)."}),
                        field(&TrackFilterDto::genre, "genre"),
                        field(&TrackFilterDto::year_min, "year_min"),
                        field(&TrackFilterDto::year_max, "year_max"),
                        field(&TrackFilterDto::liked, "liked"),
                        field(&TrackFilterDto::lossless, "lossless"),
                        field(&TrackFilterDto::rating_min, "rating_min")
                            .doc({"Lowest rating in half stars (`0..=10`)."}),
                        field(&TrackFilterDto::label_ids, "label_ids")
                            .doc({"Label ids (the label filter chips): a track must carry every "
                                  "one, itself or through its album."}),
                        field(&TrackFilterDto::missing, "missing"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackFilterDto)

template <>
struct Declare<TrackPageArgs> {
    static const auto& get() {
        // The limit has two ranges, depending on whether rows or only ids are asked for, and both
        // exist here as text. The declaration cannot tell which use is meant, so the code
        // receiving these arguments has to apply the right bound: 5000 fits a list of ids but is
        // too much for a page.
        static const auto d =
            record<TrackPageArgs>("TrackPageArgs", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackPageArgs::filter, "filter"),
                        field(&TrackPageArgs::sort, "sort"), field(&TrackPageArgs::dir, "dir"),
                        field(&TrackPageArgs::offset, "offset"),
                        field(&TrackPageArgs::limit, "limit")
                            .doc({"`1..=500` for a page, `1..=10000` for the ids of a list."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackPageArgs)

}  // namespace zuno::domain::wire
