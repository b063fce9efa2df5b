// The wire declaration of the playlist folder: its description and codec.
#include "zuno/domain/playlist_folder_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<PlaylistFolderDto> {
    static const auto& get() {
        // The list is flat, and parentId links a folder to the one around it. A folder with id 7
        // inside folder 3 has parentId 3, and folder 3 at the top level has null. The position
        // used for the ordering is not sent, so the receiver must keep the order in which the
        // folders arrive.
        static const auto d =
            record<PlaylistFolderDto>("PlaylistFolderDto", "zuno_lib::playlists")
                .doc({"A playlist folder as the sidebar shows it. The list comes ordered by "
                      "parent, then",
                      "position; the sidebar builds the tree from `parentId`."})
                .rename_all(Rename::CamelCase)
                .fields(field(&PlaylistFolderDto::id, "id"),
                        field(&PlaylistFolderDto::name, "name"),
                        field(&PlaylistFolderDto::parent_id, "parent_id")
                            .doc({"The folder it sits in (`null`: the top level)."}),
                        field(&PlaylistFolderDto::collapsed, "collapsed")
                            .doc({"Closed in the sidebar."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaylistFolderDto)

}  // namespace zuno::domain::wire
